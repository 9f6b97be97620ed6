// The start of a run, the same for every front end: its options checked, its target folder
// named, its log placed and opened.
#include "run/qmRunStart.h"

#include "match/qmFileFilter.h"
#include "match/qmMatchBase.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

namespace lc {

void CheckRunOptions() {
    // A filter that cannot be applied would let every file through, to be converted and,
    // with DeleteSource, deleted.
    const std::string filter = Project->GetOption("RegExt");
    if (const std::string error = ExtraPatternError(Matcher, filter); !error.empty())
        throw EOptionRefused("RegExt", filter, Matcher->PatternError(filter), error);
    const std::string suffix = Project->RenameSource();
    if (const std::string error = RenameSourceError(suffix); !error.empty())
        throw EOptionRefused("RenameSource", suffix, error, error);
}

std::string RunTargetFolder(const std::string& target, const std::string& source) {
    return target.empty() ? ExtractFilePath(source) : target;
}

std::unique_ptr<TqmRunLog> OpenRunLog(const std::string& logPath, TqmLogStyle style,
                                      const std::vector<TqmRunPlan>& plans) {
    if (logPath.empty())
        return nullptr;
    CheckLogPlacement(logPath, plans);
    return std::make_unique<TqmRunLog>(logPath, style);
}

} // namespace lc
