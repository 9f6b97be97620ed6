// What a lumetra-convert run tells: failures as they happen, the progress line, the log file
// and the closing summary. Safe to call from converter threads.
#pragma once

#include "batch/qmBatch.h"
#include "platform/qmLineLog.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace lc::cli {

class TqmCliReport {
public:
    // Creates the log file (when `logFile` is not empty) anew; throws lc::EFileError when it
    // cannot be created.
    TqmCliReport(bool progress, bool quiet, const std::string& logFile);

    // An item's text is in place and its source not yet touched: its log line is written
    // now, so that a source is never deleted or renamed without its record. Throws when the
    // log cannot be written, which fails the item and keeps its source.
    void TextPlaced(const TqmNode& node);
    // One item's end: Status 1 with an empty Message is a skip, 1 otherwise a conversion, 2 a
    // failure with its reason; a source kept against the options is told too. `found` is how
    // many items are known so far.
    void ItemDone(const TqmNode& node, int found);
    // Clears the progress line and writes the summary (unless quiet).
    void Finish();

    // Whether any item failed or kept its source against the options.
    bool AnyFailed() const;

private:
    void DrawProgress(int found);
    void ClearProgress();

    mutable std::mutex FLock;
    const bool FProgress;
    const bool FQuiet;
    std::unique_ptr<TqmLineLog> FLog;
    int FConverted = 0;
    int FSkipped = 0;
    int FFailed = 0;
    int FKept = 0;
    bool FLineShown = false;
    const std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLastDraw{};
};

// "lumetra-convert: WHAT: WHY" on standard error.
void ReportError(const std::string& what, const std::string& why);

} // namespace lc::cli
