// What a lumetra-convert run tells: failures as they happen, the progress line, the log file
// and the closing summary. Safe to call from converter threads.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace lc::cli {

class TqmCliReport {
public:
    // Opens the log file (when `logFile` is not empty) anew; throws std::runtime_error when it
    // cannot be created.
    TqmCliReport(bool progress, bool quiet, const std::string& logFile);
    ~TqmCliReport();
    TqmCliReport(const TqmCliReport&) = delete;
    TqmCliReport& operator=(const TqmCliReport&) = delete;

    // One item's end: status 1 with an empty message is a skip, 1 otherwise a conversion, 2 a
    // failure with its reason. `found` is how many items are known so far.
    void ItemDone(int status, const std::string& fileName, const std::string& message, int found);
    // Clears the progress line and writes the summary (unless quiet).
    void Finish();

    int Failed() const;

private:
    void DrawProgress(int found, bool force);
    void ClearProgress();

    mutable std::mutex FLock;
    const bool FProgress;
    const bool FQuiet;
    std::FILE* FLog = nullptr;
    int FConverted = 0;
    int FSkipped = 0;
    int FFailed = 0;
    bool FLineShown = false;
    const std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLastDraw{};
};

// "lumetra-convert: WHAT: WHY" on standard error.
void ReportError(const std::string& what, const std::string& why);

} // namespace lc::cli
