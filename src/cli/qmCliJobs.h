// The work of one lumetra-convert run: its PATHs resolved into jobs, and the ways to run them.
#pragma once

#include "cli/qmCliReport.h"
#include "rtf/qmTextShape.h"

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

// Converts the job's items with the project's converter chain and waits until it has ended.
void ConvertJob(const TqmCliJob& job, TqmCliReport& report);

// Writes the text of each source of the job, in order, to standard output.
void JobToStdout(const TqmCliJob& job, const rtf::TqmTextFormat& format, TqmCliReport& report);

// Prints "SOURCE -> TARGET" for each source of the job; converts nothing, creates nothing.
void ListJob(const TqmCliJob& job, bool toStdout);

} // namespace lc::cli
