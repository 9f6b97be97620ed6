// A log file that receives each line the moment it is known.
#pragma once

#include "platform/qmFileOps.h"

#include <mutex>
#include <string>
#include <string_view>

namespace lc {

// Opened when constructed, so that a log that cannot be written is known before any work is
// done; an existing log is appended to, never emptied, since it may be somebody's document; every
// line is written at once, so a run that is killed leaves each line it had logged. Lines are
// written in the system code page, each ending with CR LF. Safe to use from several threads: lines
// never mix. A log renamed away (rotated) or deleted is opened anew under its name at the next
// line; one emptied in place (copytruncate) is written on at its new end.
class TqmLineLog {
public:
    // Throws EFileError("Cannot create file ...") with the system's reason.
    explicit TqmLineLog(const std::string& path);
    ~TqmLineLog();
    TqmLineLog(const TqmLineLog&) = delete;
    TqmLineLog& operator=(const TqmLineLog&) = delete;

    // Appends `utf8` as one line: control characters in it are written escaped
    // (EscapeControls), so that no name or message can start a line of its own. Throws
    // EFileError when the write fails.
    void Append(std::string_view utf8);
    // Opens the path anew (as after a rotation, on SIGHUP); the file open until now is left
    // as it is. Throws EFileError("Cannot create file ...").
    void Reopen();

private:
    // Opens the path for appending and notes the file it names in `id`; throws as the
    // constructor.
    TqmHandle Open(TqmFileId& id) const;
    void ReopenLocked();

    std::string FPath;
    TqmFileId FId; // the file FFd is open on
    TqmHandle FFd = -1;
    std::mutex FLock;
};

// The text with each control character (below U+0020, and DEL) as "\xHH", so that it stays
// on one line and shows what it holds.
std::string EscapeControls(std::string_view text);

} // namespace lc
