// A run's log lines and the file they go to.
#include "run/qmRunLog.h"

#include "batch/qmBatch.h"
#include "platform/qmFileSystem.h"

namespace lc {

namespace {

// A placed text was logged by TextPlaced before its source was touched.
bool Placed(const TqmNode& node) {
    // Status 1 with an empty message marks a skipped item, which still needs its line from
    // ItemDone.
    return node.Status == 1 && !node.Message.empty();
}

// Every line of the log: "WORD => NAME => WHAT", the word in brackets in the list style.
// Scripts read it by these separators, so each kind of line differs only by its word.
std::string Line(TqmLogStyle style, std::string_view word, std::string_view name,
                 std::string_view what) {
    std::string line;
    if (style == TqmLogStyle::List)
        line += "[";
    line += word;
    if (style == TqmLogStyle::List)
        line += "]";
    line += " => ";
    line += name;
    line += " => ";
    line += what;
    return line;
}

} // namespace

std::string RunLogLine(TqmLogStyle style, int status, std::string_view fileName,
                       std::string_view message) {
    const char* word = status == 1 ? "Success" : status == 2 ? "Failure" : "Running";
    return Line(style, word, fileName, message);
}

std::string RunKeptLine(TqmLogStyle style, std::string_view fileName, std::string_view why) {
    return Line(style, "Kept", fileName, why);
}

std::string RunSkippedLine(TqmLogStyle style, std::string_view path, std::string_view why) {
    return Line(style, "Skipped", path, why);
}

TqmRunLog::TqmRunLog(const std::string& path, TqmLogStyle style)
    : FPath(path), FStyle(style), FFile(path) {}

void TqmRunLog::TextPlaced(const TqmNode& node) {
    {
        // The guard's block closes before Write and Failure are called, because both may lock
        // FLock themselves and a std::mutex must not be locked twice by one thread.
        const std::lock_guard guard(FLock);
        if (!FFailure.empty())
            throw EFileError(FFailure, {});
    }
    if (!Write(RunLogLine(FStyle, node.Status, node.FileName, node.Message)))
        throw EFileError(Failure(), {});
}

void TqmRunLog::ItemDone(const TqmNode& node) {
    // A skip is no conversion: a script that counts Success lines counts texts written.
    if (node.Status == 1 && node.Message.empty()) {
        // A skipped item's warning says why when it was not the rule (another run took it).
        Skipped(node.FileName, node.Warning.empty() ? kSkippedWhy : node.Warning);
        return;
    }
    if (!Placed(node) && !Write(RunLogLine(FStyle, node.Status, node.FileName, node.Message)))
        return;
    if (!node.Kept.empty())
        Write(RunKeptLine(FStyle, node.FileName, node.Kept));
}

void TqmRunLog::Notice(std::string_view path, std::string_view message) {
    Write(Line(FStyle, "Watch", path, message));
}

void TqmRunLog::Reopen() {
    try {
        FFile.Reopen();
    } catch (const std::exception& e) {
        const std::lock_guard guard(FLock);
        if (FFailure.empty())
            FFailure = e.what();
        return;
    }
    Notice(FPath, "the log was opened anew (SIGHUP)");
}

void TqmRunLog::Skipped(std::string_view path, std::string_view why) {
    Write(RunSkippedLine(FStyle, path, why));
}

void TqmRunLog::Kept(std::string_view path, std::string_view why) {
    Write(RunKeptLine(FStyle, path, why));
}

std::string TqmRunLog::Failure() const {
    // The text is copied under the lock, since a converter thread may be setting it in Write.
    const std::lock_guard guard(FLock);
    return FFailure;
}

bool TqmRunLog::Write(const std::string& line) {
    try {
        FFile.Append(line);
        return true;
    } catch (const std::exception& e) {
        const std::lock_guard guard(FLock);
        // Only the first reason is stored and it is never cleared, which is what makes TextPlaced
        // refuse every later item.
        if (FFailure.empty())
            FFailure = e.what();
        return false;
    }
}

} // namespace lc
