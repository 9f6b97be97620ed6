// What a lumetra-convert run tells on the terminal: failures as they happen, the progress
// line and the closing summary. Safe to call from converter threads.
#pragma once

#include "run/qmRun.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace lc::cli {

// When the closing summary is printed.
enum class TqmSummary { Never, AfterFailure, Always };

class TqmCliReport : public IRunObserver {
public:
    TqmCliReport(bool progress, TqmSummary summary);

    // One item's end: Status 1 with an empty Message is a skip, 1 otherwise a conversion, 2 a
    // failure with its reason; a source kept against the options is told too. `found` is how
    // many items are known so far.
    void ItemDone(const TqmNode& node, int found) override;
    // Told on standard error where the summary is always given (--verbose).
    void Notice(const std::string& path, const std::string& message) override;
    // Clears the progress line and writes the summary with the run's counts, when it is asked
    // for.
    void Finish(const TqmRunCounts& counts);
    // Also told of every item, after the report; null for none. Set while nothing converts.
    void Also(IRunObserver* also) { FAlso.store(also); }

private:
    void DrawProgress(int found);
    void ClearProgress();

    mutable std::mutex FLock;
    const bool FProgress;
    const TqmSummary FSummary;
    std::atomic<IRunObserver*> FAlso{nullptr};
    int FDone = 0;
    bool FLineShown = false;
    const std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLastDraw{};
};

// "lumetra-convert: WHAT: WHY" on standard error, WHAT quoted as ls quotes names and control
// characters in WHY escaped as the log escapes them, so that neither can forge a line.
// At the journal's error priority; ReportWarning the same at its warning priority.
void ReportError(const std::string& what, const std::string& why);
void ReportWarning(const std::string& what, const std::string& why);

} // namespace lc::cli
