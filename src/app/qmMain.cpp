// The console run: one batch converted without a window, with its log file and report.
#include "app/qmMain.h"

#include "batch/qmBatch.h"
#include "project/qmProject.h"
#include "project/qmSourcePath.h"
#include "run/qmRunStart.h"

#include <stdexcept>

namespace lc {

TqmMain* ConsoleRunner = nullptr;

std::string ConsoleTargetDir() {
    std::string target = RunTargetFolder(
        Project->TargetDir(),
        TqmBatch::NormalizePath(SourceWithMask(Project->Source(), Project->SourceMask)));
    if (target.empty())
        throw std::runtime_error(
            "The Target option is empty and the Source option names no folder.");
    return target;
}

void TqmMain::Run() {
    CheckRunOptions();
    const TqmRunPlan plan{SourceWithMask(Project->Source(), Project->SourceMask),
                          {},
                          ConsoleTargetDir(),
                          Project->Subdir()};
    Log = OpenRunLog(Project->GetOption("LogFile"), TqmLogStyle::Console, {plan});
    Core = std::make_unique<TqmRun>(Log.get(), nullptr);
    Core->Convert(plan);
    Report();
    if (const std::string failure = Core->LogFailure(); !failure.empty())
        throw std::runtime_error(failure + " The run was ended; the sources after it were kept.");
}

void TqmMain::Report() {
    Core->Report();
}

} // namespace lc
