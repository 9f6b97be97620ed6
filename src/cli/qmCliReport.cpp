// Failures, progress line, streamed log and summary of a lumetra-convert run.
#include "cli/qmCliReport.h"

#include "cli/qmCliMessage.h"
#include "cli/qmCliQuote.h"
#include "cli/qmCliSay.h"
#include "platform/qmLineLog.h"

#include <cstdio>

namespace lc::cli {

namespace {

// Redrawing more often than this only costs the terminal time.
constexpr auto kDrawInterval = std::chrono::milliseconds(100);

// One decimal below ten seconds, none from there on: 3.24 gives "3.2 s" and 42.4 gives "42 s".
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, s < 10 ? "%.1f s" : "%.0f s", s);
    return text;
}

} // namespace

void ReportError(const std::string& what, const std::string& why) {
    Say(TqmPriority::Error, QuoteName(what) + ": " + EscapeControls(why));
}

void ReportWarning(const std::string& what, const std::string& why) {
    Say(TqmPriority::Warning, QuoteName(what) + ": " + EscapeControls(why));
}

TqmCliReport::TqmCliReport(bool progress, TqmSummary summary)
    : FProgress(progress), FSummary(summary) {}

void TqmCliReport::ItemDone(const TqmNode& node, int found) {
    {
        // Held from the count to the redraw, so that messages and progress lines of several
        // converter threads do not mix.
        const std::lock_guard guard(FLock);
        ++FDone;
        if (node.Status == 2) {
            ClearProgress();
            Say(TqmPriority::Error, FailureText(node.FileName, node.Message));
        }
        // Independent of the status: a failed item can also have its source kept, and then gives
        // two lines.
        if (!node.Kept.empty()) {
            ClearProgress();
            ReportWarning(node.FileName, "source kept: " + node.Kept);
        }
        DrawProgress(found);
    }
    // Called after FLock is released, so the observer may call back into this report without a
    // deadlock. The pointer is loaded once, so the one tested is the one called even if Also()
    // stores null meanwhile.
    if (IRunObserver* also = FAlso.load())
        also->ItemDone(node, found);
}

void TqmCliReport::Notice(const std::string& path, const std::string& message) {
    if (FSummary != TqmSummary::Always)
        return;
    const std::lock_guard guard(FLock);
    ClearProgress();
    ReportError(path, message);
}

// The caller holds FLock, which guards FDone, FLastDraw and FLineShown.
void TqmCliReport::DrawProgress(int found) {
    if (!FProgress)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - FLastDraw < kDrawInterval)
        return;
    FLastDraw = now;
    const int done = FDone;
    const double elapsed = std::chrono::duration<double>(now - FStart).count();
    // The average since the report was made. With 50 of 200 files done after 5 s the rate is 10,
    // and the line reads "50/200 files, 10.0 files/s, 15 s left".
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

// The caller holds FLock. Without a drawn line nothing is written, which keeps escape sequences
// out of a standard error that shows no progress.
void TqmCliReport::ClearProgress() {
    if (!FLineShown)
        return;
    std::fputs("\r\x1b[K", stderr);
    FLineShown = false;
}

void TqmCliReport::Finish(const TqmRunCounts& counts) {
    const std::lock_guard guard(FLock);
    // Before the summary is decided on, so that a run without one leaves no progress line behind
    // either.
    ClearProgress();
    if (FSummary == TqmSummary::Never ||
        (FSummary == TqmSummary::AfterFailure && counts.Failed == 0 && counts.Kept == 0))
        return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    std::string kept;
    if (counts.Kept > 0)
        kept = ", " + std::to_string(counts.Kept) + " sources kept";
    Say(TqmPriority::Info, std::to_string(counts.Converted) + " converted, " +
                               std::to_string(counts.Skipped) + " skipped, " +
                               std::to_string(counts.Failed) + " failed" + kept + " in " +
                               Seconds(elapsed));
}

} // namespace lc::cli
