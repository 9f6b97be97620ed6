// Failures, progress line, streamed log and summary of a lumetra-convert run.
#include "cli/qmCliReport.h"

#include "app/qmMain.h"

#include <cstdio>

namespace lc::cli {

namespace {

// Redrawing more often than this only costs the terminal time.
constexpr auto kDrawInterval = std::chrono::milliseconds(100);

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, s < 10 ? "%.1f s" : "%.0f s", s);
    return text;
}

bool Placed(const TqmNode& node) {
    return node.Status == 1 && !node.Message.empty();
}

} // namespace

void ReportError(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "lumetra-convert: %s: %s\n", what.c_str(), why.c_str());
}

TqmCliReport::TqmCliReport(bool progress, bool quiet, const std::string& logFile)
    : FProgress(progress), FQuiet(quiet) {
    if (!logFile.empty())
        FLog = std::make_unique<TqmLineLog>(logFile);
}

void TqmCliReport::TextPlaced(const TqmNode& node) {
    if (FLog)
        FLog->Append(ConsoleLogLine(node.Status, node.FileName, node.Message));
}

void TqmCliReport::ItemDone(const TqmNode& node, int found) {
    // A placed text was logged before its source was touched.
    if (FLog && !Placed(node))
        FLog->Append(ConsoleLogLine(node.Status, node.FileName, node.Message));
    if (FLog && !node.Kept.empty())
        FLog->Append(ConsoleKeptLine(node.FileName, node.Kept));
    const std::lock_guard guard(FLock);
    if (node.Status == 2) {
        ++FFailed;
        ClearProgress();
        ReportError(node.FileName, node.Message);
    } else if (node.Message.empty()) {
        ++FSkipped;
    } else {
        ++FConverted;
    }
    if (!node.Kept.empty()) {
        ++FKept;
        ClearProgress();
        ReportError(node.FileName, "source kept: " + node.Kept);
    }
    DrawProgress(found);
}

void TqmCliReport::DrawProgress(int found) {
    if (!FProgress)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - FLastDraw < kDrawInterval)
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
    if (FQuiet)
        return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    std::string kept;
    if (FKept > 0)
        kept = ", " + std::to_string(FKept) + " sources kept";
    std::fprintf(stderr, "lumetra-convert: %d converted, %d skipped, %d failed%s in %s\n",
                 FConverted, FSkipped, FFailed, kept.c_str(), Seconds(elapsed).c_str());
}

bool TqmCliReport::AnyFailed() const {
    const std::lock_guard guard(FLock);
    return FFailed > 0 || FKept > 0;
}

} // namespace lc::cli
