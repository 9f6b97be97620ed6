// Failures, progress line, streamed log and summary of a lumetra-convert run.
#include "cli/qmCliReport.h"

#include "app/qmMain.h"
#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace lc::cli {

namespace {

// Redrawing more often than this only costs the terminal time.
constexpr auto kDrawInterval = std::chrono::milliseconds(100);

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, s < 10 ? "%.1f s" : "%.0f s", s);
    return text;
}

} // namespace

void ReportError(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "lumetra-convert: %s: %s\n", what.c_str(), why.c_str());
}

TqmCliReport::TqmCliReport(bool progress, bool quiet, const std::string& logFile)
    : FProgress(progress), FQuiet(quiet) {
    if (logFile.empty())
        return;
    FLog = std::fopen(logFile.c_str(), "wbe");
    if (!FLog)
        throw std::runtime_error("cannot create log file '" + logFile +
                                 "': " + SystemReason(errno));
}

TqmCliReport::~TqmCliReport() {
    if (FLog)
        std::fclose(FLog);
}

void TqmCliReport::ItemDone(int status, const std::string& fileName, const std::string& message,
                            int found) {
    const std::lock_guard guard(FLock);
    if (status == 2) {
        ++FFailed;
        ClearProgress();
        ReportError(fileName, message);
    } else if (message.empty()) {
        ++FSkipped;
    } else {
        ++FConverted;
    }
    if (FLog) {
        // Each line is on disk as soon as its item is done, so that a run cut short still
        // leaves the log of what it did.
        const std::string line = Utf8ToSystem(ConsoleLogLine(status, fileName, message)) + "\r\n";
        std::fwrite(line.data(), 1, line.size(), FLog);
        std::fflush(FLog);
    }
    DrawProgress(found, false);
}

void TqmCliReport::DrawProgress(int found, bool force) {
    if (!FProgress)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - FLastDraw < kDrawInterval)
        return;
    FLastDraw = now;
    const int done = FConverted + FSkipped + FFailed;
    const double elapsed = std::chrono::duration<double>(now - FStart).count();
    const double rate = elapsed > 0 ? done / elapsed : 0;
    std::string line = std::to_string(done) + "/" + std::to_string(found) + " files";
    if (rate > 0) {
        char text[32];
        std::snprintf(text, sizeof text, ", %.1f files/s", rate);
        line += text;
        line += ", " + Seconds((found - done) / rate) + " left";
    }
    // Carriage return and erase-to-end keep it one line, rewritten in place.
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    std::fflush(stderr);
    FLineShown = true;
}

void TqmCliReport::ClearProgress() {
    if (!FLineShown)
        return;
    std::fputs("\r\x1b[K", stderr);
    FLineShown = false;
}

void TqmCliReport::Finish() {
    const std::lock_guard guard(FLock);
    ClearProgress();
    if (FLog && std::fflush(FLog) != 0)
        ReportError("log file", SystemReason(errno));
    if (FQuiet)
        return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    std::fprintf(stderr, "lumetra-convert: %d converted, %d skipped, %d failed in %s\n", FConverted,
                 FSkipped, FFailed, Seconds(elapsed).c_str());
}

int TqmCliReport::Failed() const {
    const std::lock_guard guard(FLock);
    return FFailed;
}

} // namespace lc::cli
