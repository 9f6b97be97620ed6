// lumetra-convert --watch: a hot folder that converts each document once its writer is done.
#pragma once

#include "cli/qmCliJobs.h"

#include <vector>

namespace lc {
class TqmRunLog;
}

namespace lc::cli {

class TqmCliReport;

// Throws EUsage unless every job is a folder: a watch needs folders.
void CheckWatchJobs(const std::vector<TqmCliJob>& jobs);

// Converts what the folders of `jobs` hold (as --update), then every file written or moved
// into them once it has had no event for `settleMs`, with the run's options, until SIGINT or
// SIGTERM; the documents in hand are finished first. Returns the exit status: 0 ended by a
// signal, 1 a watched folder given on the command line went away, 2 the log failed. Throws
// EUsage when there is nothing to watch, EFileError when watching cannot start. `report` is
// the observer of `run`: through it the watch learns which files the run wrote itself.
int WatchFolders(const std::vector<TqmCliJob>& jobs, int settleMs, TqmRun& run,
                 TqmCliReport& report, TqmRunLog* log);

} // namespace lc::cli
