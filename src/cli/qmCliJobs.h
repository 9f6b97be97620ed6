// The work of one lumetra-convert run: its PATHs resolved into jobs, and the ways to run them.
#pragma once

#include "rtf/qmTextShape.h"
#include "run/qmRun.h"

#include <functional>
#include <string>
#include <vector>

namespace lc::cli {

// One folder searched, a group of files given by name, or standard input.
struct TqmCliJob {
    enum class TKind { StdIn, Folder, Files };
    TKind Kind = TKind::Files;
    std::string Source;             // Folder: "<folder>/<mask>"
    std::vector<std::string> Files; // Files: in the order given
    std::string Target;             // the target folder, ending with the delimiter
};

// Jobs in the order of `paths`; files next to each other that share a target folder form one
// job. Without PATHs, the project's Source option is searched. Reads the global Project.
std::vector<TqmCliJob> PlanJobs(const std::vector<std::string>& paths);

// Calls `each` with every source of the job in list order (the folder searched as a batch
// would). `sourceFolder` is the folder whose subfolders a target keeps (empty for files).
void ForEachSource(
    const TqmCliJob& job,
    const std::function<void(const std::string& file, const std::string& sourceFolder)>& each);

// What the run core converts for a job that writes files (none for standard input).
TqmRunPlan PlanOf(const TqmCliJob& job);

// Writes the text of each source of the job, in order, to standard output, and records each
// in the run.
void JobToStdout(const TqmCliJob& job, const rtf::TqmTextFormat& format, TqmRun& run);

// Prints "SOURCE -> TARGET" for each source of the job; converts nothing, creates nothing.
void ListJob(const TqmCliJob& job, bool toStdout);

} // namespace lc::cli
