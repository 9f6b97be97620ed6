// The lumetra-convert command: options layered into the project, then the jobs run in order.
#include "cli/qmCliRun.h"

#include "app/qmProductProfile.h"
#include "app/qmUsage.h"
#include "batch/qmKorvane.h"
#include "cli/qmCliDocs.h"
#include "cli/qmCliJobs.h"
#include "cli/qmCliMessage.h"
#include "cli/qmCliOptions.h"
#include "cli/qmCliQuote.h"
#include "cli/qmCliReport.h"
#include "cli/qmCliSay.h"
#include "cli/qmCliWatch.h"
#include "info/qmInfo.h"
#include "match/qmFileFilter.h"
#include "match/qmMatch.h"
#include "platform/qmCodePage.h"
#include "platform/qmEnvironment.h"
#include "platform/qmFileSystem.h"
#include "platform/qmLineLog.h"
#include "project/qmOptionTable.h"
#include "project/qmProject.h"
#include "run/qmRunLog.h"
#include "run/qmRunStart.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <thread>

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

// A project is read as the window program reads it, which passes over what it does not know;
// the user still learns, once for each, of a name no option has and of a value that will be
// read as the option's default.
void WarnOfProjectLines(const TqmProject& project, const std::string& file) {
    std::set<std::string> told;
    for (const std::string& line : project.OptionLines()) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        const std::string name = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        const TqmOptionInfo* option = FindOption(name);
        std::string warning;
        if (!option)
            warning = "no option '" + name + "'; the line is passed over";
        else if (!ValueReadsAsType(*option, value))
            warning = "'" + value + "' is no " + std::string(OptionTypeName(option->Type)) +
                      " value for " + std::string(option->Name) + "; its default is used";
        if (!warning.empty() && told.insert(warning).second)
            ReportWarning(file, warning);
    }
}

// Defaults of the command, then the project file, then --set, then the explicit flags.
void LayerOptions(TqmProject& project, const TqmCliOptions& o) {
    if (!o.ProjectFile.empty()) {
        try {
            project.SetOptionsText(ReadTextFile(o.ProjectFile, kProjectFileLimit));
        } catch (const std::exception& e) {
            throw ERunError(FailureText(o.ProjectFile, e.what()));
        }
        WarnOfProjectLines(project, o.ProjectFile);
    }
    if (project.GetOption("ThreadsCount").empty())
        project.SetOption("ThreadsCount",
                          std::to_string(std::max(1u, std::thread::hardware_concurrency())));
    for (const auto& [name, value] : o.Sets)
        project.SetOption(name, value);
    for (const auto& [name, value] : o.Flags)
        project.SetOption(name, value);
}

// The progress line is for a person at a terminal that can redraw a line.
bool ShowsProgress(TqmProgressMode mode) {
    if (mode != TqmProgressMode::Auto)
        return mode == TqmProgressMode::On;
    return IsTerminal(kStandardError) && EnvironmentValue("TERM") != "dumb";
}

// Quiet when all went well, as cp is, unless a person is watching or asked.
TqmSummary SummaryOf(const TqmCliOptions& o) {
    if (o.Quiet)
        return TqmSummary::Never;
    return o.Verbose || IsTerminal(kStandardError) ? TqmSummary::Always : TqmSummary::AfterFailure;
}

// Where to report bugs and find the product, as GNU programs end their --help; the same
// addresses as the window's links.
std::string ReportBugsText() {
    const TqmInfoSettings settings = TqmInfoSettings::FromEnvironment();
    return "\nReport bugs to: " + settings.SupportMail + "\nLumetra Converter home page: <" +
           settings.SiteAddress + ">\n";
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
    // Refused before anything is listed or planned, also for --dry-run, as any bad value is.
    try {
        CheckRunOptions();
    } catch (const EOptionRefused& refused) {
        // The command's own wording of a bad --filter, which scripts may look for.
        if (refused.Option == "RegExt")
            throw EUsage("invalid filter '" + PatternForMessage(refused.Value) +
                         "': " + refused.Reason);
        throw EUsage(refused.what());
    }
    if (o.Parents && !o.ToStdout && project.Target().empty())
        throw EUsage("--parents needs a target folder (-o DIR)");
    // An empty list means nothing to convert, not the project's own source.
    const std::vector<std::string> paths = WithListedPaths(o.Paths, o.PathLists);
    const std::vector<TqmCliJob> jobs = paths.empty() && !o.PathLists.empty()
                                            ? std::vector<TqmCliJob>()
                                            : PlanJobs(paths, o.Parents);
    if (o.Watch)
        CheckWatchJobs(jobs);
    if (o.DryRun) {
        bool allWell = true;
        for (const TqmCliJob& job : jobs)
            allWell = ListJob(job, o.ToStdout, o.Update) && allWell;
        return allWell ? 0 : 1;
    }
    std::unique_ptr<TqmRunLog> log;
    if (const std::string logFile = project.GetOption("LogFile"); !logFile.empty()) {
        std::vector<TqmRunPlan> plans;
        for (const TqmCliJob& job : jobs)
            if (job.Kind == TqmCliJob::TKind::Folder || job.Kind == TqmCliJob::TKind::Files)
                plans.push_back(PlanOf(job, o.Update));
        try {
            log = OpenRunLog(logFile, TqmLogStyle::Console, plans);
        } catch (const std::exception& e) {
            throw ERunError(FailureText(logFile, e.what()));
        }
    }
    // A watch has no end to count down to.
    TqmCliReport report(!o.Watch && ShowsProgress(o.Progress), SummaryOf(o));
    TqmRun run(log.get(), &report);
    const int watched = o.Watch ? WatchFolders(jobs, o.SettleMs, run, report, log.get()) : -1;
    for (const TqmCliJob& job : jobs) {
        if (run.Stopped() || o.Watch)
            break;
        if (job.Kind == TqmCliJob::TKind::Missing)
            run.Record(MissingItem(job), 0);
        else if (o.ToStdout || job.Kind == TqmCliJob::TKind::StdIn)
            JobToStdout(job, format, run);
        else
            run.Convert(PlanOf(job, o.Update));
    }
    const TqmRunCounts counts = run.Counts();
    report.Finish(counts);
    if (const std::string failure = run.LogFailure(); !failure.empty()) {
        Say(TqmPriority::Error, FailureText(project.GetOption("LogFile"), failure) +
                                    "; the run was ended and the sources after it were kept");
        return 2;
    }
    if (o.Watch)
        return watched;
    return counts.Failed > 0 || counts.Kept > 0 ? 1 : 0;
}

} // namespace

int RunCli(int argc, char** argv) {
    InitSystemLocale();
    try {
        const TqmCliOptions o = ParseCliOptions(argc, argv);
        if (o.Help) {
            std::cout << CliHelpText() << ReportBugsText();
            return 0;
        }
        if (o.Version) {
            std::cout << VersionText("lumetra-convert");
            return 0;
        }
        return Run(o);
    } catch (const EUsage& e) {
        Say(TqmPriority::Error, e.what());
        SayLine(TqmPriority::Info, "Try 'lumetra-convert --help' for more information.");
        return 2;
    } catch (const ERunError& e) {
        Say(TqmPriority::Error, e.what());
        return 2;
    } catch (const std::exception& e) {
        Say(TqmPriority::Error, EscapeControls(e.what()));
        return 2;
    }
}

} // namespace lc::cli
