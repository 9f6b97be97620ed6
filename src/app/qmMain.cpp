// The console run: one batch converted without a window, with its log file and report.
#include "app/qmMain.h"

#include "batch/qmBatch.h"
#include "info/qmInfo.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "project/qmSourcePath.h"
#include "run/qmRunStart.h"

#include <stdexcept>

namespace lc {

TqmMain* ConsoleRunner = nullptr;

std::string ConsoleTargetDir() {
    std::string target = Project->TargetDir();
    if (!target.empty())
        return target;
    target = ExtractFilePath(
        TqmBatch::NormalizePath(SourceWithMask(Project->Source(), Project->SourceMask)));
    if (target.empty())
        throw std::runtime_error(
            "The Target option is empty and the Source option names no folder.");
    return target;
}

void TqmMain::Run() {
    const TqmProject::TqmRunPin pin(*Project);
    CheckRunOptions();
    const TqmRunPlan plan{SourceWithMask(Project->Source(), Project->SourceMask),
                          {},
                          ConsoleTargetDir(),
                          Project->Subdir()};
    Log = OpenRunLog(Project->GetOption("LogFile"), TqmLogStyle::Console, {plan});
    Core = std::make_unique<TqmRun>(Log.get(), nullptr);
    // Written with the run's own figures by the report, so the store is written once.
    ProductInfo->SetCounter("C", 0, 1);
    Core->Convert(plan);
    Report();
    if (const std::string failure = Core->LogFailure(); !failure.empty())
        throw std::runtime_error(failure + " The run was ended; the sources after it were kept.");
}

void TqmMain::Report() {
    Core->Report();
}

} // namespace lc
