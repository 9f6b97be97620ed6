// A run's log: the one home of its line formats, and a log file whose failure ends the run.
#pragma once

#include "platform/qmLineLog.h"

#include <mutex>
#include <string>
#include <string_view>

namespace lc {

class TqmNode;

// The console run's and lumetra-convert's lines ("Success => file => target"), or the
// window's list lines ("[Success] => file => target").
enum class TqmLogStyle { Console, List };

// "<status> => <file> => <message>", the status word "Success" for Status 1, "Failure" for 2
// and "Running" otherwise, in brackets for the list style.
std::string RunLogLine(TqmLogStyle style, int status, std::string_view fileName,
                       std::string_view message);
// The line that follows an item's Success line when its source was kept against the options.
std::string RunKeptLine(TqmLogStyle style, std::string_view fileName, std::string_view why);
// "Skipped => <path> => <why>": a document not converted by rule (its text is there and
// stays), or documents a search passed over; never counted as a conversion.
std::string RunSkippedLine(TqmLogStyle style, std::string_view path, std::string_view why);

// Why an item that a run skipped by rule was not converted.
inline constexpr std::string_view kSkippedWhy = "its text is there already and stays";

// The log file of one run, written line by line as items finish. Safe to use from the
// converter threads.
class TqmRunLog {
public:
    // Opens the file for appending, creating it when missing; an existing log is never
    // emptied. Throws EFileError when it cannot be opened.
    TqmRunLog(const std::string& path, TqmLogStyle style);

    // An item's text is in place and its source not yet touched: its line is written first,
    // so that no source goes without its record. Throws when the line cannot be written, and
    // from then on for every item, so that nothing more is deleted or renamed.
    void TextPlaced(const TqmNode& node);
    // An item's end: its line, unless TextPlaced wrote it, and a Kept line for a source kept
    // against the options; a Skipped line for an item skipped by rule (Status 1, no target).
    // Never throws; a failed write is kept for Failure.
    void ItemDone(const TqmNode& node);
    // A line about the watched folders themselves ("Watch => <path> => <message>"): events
    // lost, a folder no longer watched. Never throws; a failed write is kept for Failure.
    void Notice(std::string_view path, std::string_view message);
    // Opens the log file anew under its name (SIGHUP, after a rotation) and says so in it.
    // Never throws; a failure is kept for Failure.
    void Reopen();
    // A Skipped line for `path`. Never throws; a failed write is kept for Failure.
    void Skipped(std::string_view path, std::string_view why);
    // A Kept line for a source that is no item (moved aside by a killed run, and kept). Never
    // throws; a failed write is kept for Failure.
    void Kept(std::string_view path, std::string_view why);
    // Empty while every line was written; otherwise why the first write failed.
    std::string Failure() const;

    const std::string& Path() const { return FPath; }

private:
    // Appends one line; on failure remembers why and returns false.
    bool Write(const std::string& line);

    const std::string FPath;
    const TqmLogStyle FStyle;
    TqmLineLog FFile;
    mutable std::mutex FLock;
    std::string FFailure;
};

} // namespace lc
