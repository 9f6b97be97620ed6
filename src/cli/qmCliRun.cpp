// The lumetra-convert command: options layered into the project, then the jobs run in order.
#include "cli/qmCliRun.h"

#include "app/qmProductProfile.h"
#include "app/qmVersion.h"
#include "batch/qmKorvane.h"
#include "cli/qmCliJobs.h"
#include "cli/qmCliOptions.h"
#include "cli/qmCliReport.h"
#include "match/qmFileFilter.h"
#include "match/qmMatch.h"
#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"
#include "project/qmProject.h"
#include "run/qmLogPlacement.h"
#include "run/qmRunLog.h"

#include <cstdio>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace lc::cli {

namespace {

// Sets a global pointer for as long as this lives.
template <class T> class TqmGlobalSlot {
public:
    TqmGlobalSlot(T*& slot, T* object) : FSlot(slot) { FSlot = object; }
    ~TqmGlobalSlot() { FSlot = nullptr; }
    TqmGlobalSlot(const TqmGlobalSlot&) = delete;
    TqmGlobalSlot& operator=(const TqmGlobalSlot&) = delete;

private:
    T*& FSlot;
};

// Defaults of the command, then the project file, then --set, then the explicit flags.
void LayerOptions(TqmProject& project, const TqmCliOptions& o) {
    if (!o.ProjectFile.empty()) {
        try {
            project.SetOptionsText(ReadTextFile(o.ProjectFile));
        } catch (const std::exception& e) {
            throw EUsage(e.what());
        }
    }
    if (project.GetOption("ThreadsCount").empty())
        project.SetOption("ThreadsCount",
                          std::to_string(std::max(1u, std::thread::hardware_concurrency())));
    for (const auto& [name, value] : o.Sets)
        project.SetOption(name, value);
    for (const auto& [name, value] : o.Flags)
        project.SetOption(name, value);
}

int Run(const TqmCliOptions& o) {
    // No program path: the command keeps no recent list and reads no default project.
    TqmProject project{std::string()};
    ApplyProductProfile(project);
    const rtf::TqmTextFormat format = o.Format;
    project.ConverterClass = [format] {
        auto member = std::make_unique<TqmKorvane>();
        member->Format = format;
        return member;
    };
    TqmMatch matcher;
    const TqmGlobalSlot<TqmProject> projectSlot(Project, &project);
    const TqmGlobalSlot<TqmMatchBase> matcherSlot(Matcher, &matcher);

    LayerOptions(project, o);
    // In the batch a bad pattern would quietly let every path through.
    const std::string filter = project.GetOption("RegExt");
    if (const std::string error = ExtraPatternError(&matcher, filter); !error.empty())
        throw EUsage("invalid filter '" + filter + "': " + error);
    const std::vector<TqmCliJob> jobs = PlanJobs(o.Paths);
    if (o.DryRun) {
        for (const TqmCliJob& job : jobs)
            ListJob(job, o.ToStdout);
        return 0;
    }
    const bool progress = o.Progress == TqmProgressMode::On ||
                          (o.Progress == TqmProgressMode::Auto && ::isatty(STDERR_FILENO));
    const TqmProject::TqmRunPin pin(project);
    std::unique_ptr<TqmRunLog> log;
    if (const std::string logFile = project.GetOption("LogFile"); !logFile.empty()) {
        std::vector<TqmRunPlan> plans;
        for (const TqmCliJob& job : jobs)
            if (job.Kind != TqmCliJob::TKind::StdIn)
                plans.push_back(PlanOf(job));
        try {
            CheckLogPlacement(logFile, plans);
            log = std::make_unique<TqmRunLog>(logFile, TqmLogStyle::Console);
        } catch (const std::exception& e) {
            throw EUsage(e.what());
        }
    }
    TqmCliReport report(progress, o.Quiet);
    TqmRun run(log.get(), &report);
    for (const TqmCliJob& job : jobs) {
        if (run.Stopped())
            break;
        if (o.ToStdout || job.Kind == TqmCliJob::TKind::StdIn)
            JobToStdout(job, format, run);
        else
            run.Convert(PlanOf(job));
    }
    const TqmRunCounts counts = run.Counts();
    report.Finish(counts);
    if (const std::string failure = run.LogFailure(); !failure.empty()) {
        ReportError("log", failure + " The run was ended; the sources after it were kept.");
        return 2;
    }
    return counts.Failed > 0 || counts.Kept > 0 ? 1 : 0;
}

} // namespace

int RunCli(int argc, char** argv) {
    InitSystemLocale();
    try {
        const TqmCliOptions o = ParseCliOptions(argc, argv);
        if (o.Help) {
            std::cout << CliHelpText();
            return 0;
        }
        if (o.Version) {
            std::cout << "lumetra-convert (" << kLcProductName << ") " << kLcVersion << '\n';
            return 0;
        }
        return Run(o);
    } catch (const EUsage& e) {
        std::fprintf(stderr,
                     "lumetra-convert: %s\nTry 'lumetra-convert --help' for more information.\n",
                     e.what());
        return 2;
    } catch (const std::exception& e) {
        ReportError("error", e.what());
        return 2;
    }
}

} // namespace lc::cli
