// Diagnostics on standard error, with journal priorities under systemd.
#include "cli/qmCliSay.h"

#include "platform/qmEnvironment.h"
#include "platform/qmFileOps.h"

#include <charconv>
#include <cstdio>

namespace lc::cli {

namespace {

// JOURNAL_STREAM is "DEVICE:INODE" of the stream systemd connected; a child whose standard
// error was redirected elsewhere inherits the variable, so only a match counts.
bool JournalStream() {
    const std::string value = EnvironmentValue("JOURNAL_STREAM");
    const size_t colon = value.find(':');
    if (colon == std::string::npos)
        return false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    const char* const text = value.data();
    const auto [deviceEnd, deviceError] = std::from_chars(text, text + colon, device);
    const auto [inodeEnd, inodeError] =
        std::from_chars(text + colon + 1, text + value.size(), inode);
    if (deviceError != std::errc() || deviceEnd != text + colon || inodeError != std::errc() ||
        inodeEnd != text + value.size())
        return false;
    TqmFileStatus st;
    return FileOps().Fstat(kStandardError, st) == 0 && st.Id.Volume == device &&
           st.Id.Index == inode;
}

} // namespace

bool StderrIsJournal() {
    static const bool journal = JournalStream();
    return journal;
}

void Say(TqmPriority priority, const std::string& text) {
    SayLine(priority, "lumetra-convert: " + text);
}

void SayLine(TqmPriority priority, const std::string& line) {
    std::string out;
    if (StderrIsJournal())
        out = "<" + std::to_string(static_cast<int>(priority)) + ">";
    out += line + "\n";
    std::fwrite(out.data(), 1, out.size(), stderr);
    // Windows' C runtime buffers standard error when it is a file or a pipe: a watch's lines
    // would reach a log or a service's journal only when the buffer fills.
    std::fflush(stderr);
}

} // namespace lc::cli
