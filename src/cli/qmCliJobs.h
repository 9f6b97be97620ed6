// The work of one lumetra-convert run: its PATHs resolved into jobs, and the ways to run them.
#pragma once

#include "cli/qmCliOptions.h"
#include "rtf/qmTextShape.h"
#include "run/qmRun.h"

#include <functional>
#include <string>
#include <vector>

namespace lc::cli {

// One folder searched, a group of files given by name, standard input, or a PATH that names
// nothing (it fails, and nothing is made for it).
struct TqmCliJob {
    enum class TKind { StdIn, Folder, Files, Missing };
    TKind Kind = TKind::Files;
    std::string Source;             // Folder: "<folder>/<mask>"; Missing: the PATH
    std::vector<std::string> Files; // Files: in the order given
    std::string Target;             // the target folder, ending with the delimiter
    std::string Failure;            // Missing: the system's reason
};

// `paths` followed by the paths of each list, in order. A listed "-" is a file of that name.
// Throws EUsage when standard input would be read twice, ERunError when a list
// cannot be read.
std::vector<std::string> WithListedPaths(std::vector<std::string> paths,
                                         const std::vector<TqmPathList>& lists);

// Jobs in the order of `paths`; files next to each other that share a target folder form one
// job. Without PATHs, the project's Source option is searched. Reads the global Project.
// `parents` (with a target folder): each PATH's folders, as given, are kept below it (see
// --parents); a PATH whose ".." would leave it fails.
std::vector<TqmCliJob> PlanJobs(const std::vector<std::string>& paths, bool parents);

// Calls `each` with every item of the job in list order, each filtered and searched as the run
// takes it (the same batch code): an item may have failed already (Status 2). `batch` is the
// one holding the item; null for standard input. Creates nothing.
void ForEachSource(const TqmCliJob& job,
                   const std::function<void(TqmBatch* batch, TqmNode& node)>& each);

// The failed item that stands for a Missing job.
TqmNode MissingItem(const TqmCliJob& job);

// What the run core converts for a job that writes files (none for standard input);
// `update`: only sources whose text is missing or older.
TqmRunPlan PlanOf(const TqmCliJob& job, bool update);

// Writes the text of each source of the job, in order, to standard output, and records each
// in the run.
void JobToStdout(const TqmCliJob& job, const rtf::TqmTextFormat& format, TqmRun& run);

// Prints "SOURCE -> TARGET" for each source of the job, the target as the run would name it;
// converts nothing, creates nothing. `update`: as a run that does only new work would name
// them. Returns false when an item would fail.
bool ListJob(const TqmCliJob& job, bool toStdout, bool update);

} // namespace lc::cli
