// Streaming a log line by line, escaped and in the system code page.
#include "platform/qmLineLog.h"

#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"

namespace lc {

// Keeps one file open for appending and writes each line to it as one block under a lock. Before a
// write, the identity of the file now at the path is compared with the one noted at opening, and a
// difference leads to a fresh open. FId is declared before FFd, so it is already constructed when
// Open fills it here.
TqmLineLog::TqmLineLog(const std::string& path) : FPath(path), FFd(Open(FId)) {}

TqmHandle TqmLineLog::Open(TqmFileId& id) const {
    const TqmHandle fd = FileOps().OpenWrite(FPath, TqmWriteOpen::Append, false, 0666);
    if (fd < 0)
        throw EFileError("Cannot create file \"" + FPath + "\". " + SystemReason(-fd),
                         SystemReason(-fd));
    TqmFileStatus status;
    if (FileOps().Fstat(fd, status) == 0)
        id = status.Id;
    return fd;
}

TqmLineLog::~TqmLineLog() {
    FileOps().Close(FFd);
}

void TqmLineLog::Reopen() {
    const std::lock_guard guard(FLock);
    ReopenLocked();
}

void TqmLineLog::ReopenLocked() {
    TqmFileId id;
    // The new file is opened before the old one is closed: if Open throws, FFd and FId still
    // belong together.
    const TqmHandle fd = Open(id);
    FileOps().Close(FFd);
    FFd = fd;
    FId = id;
}

void TqmLineLog::Append(std::string_view utf8) {
    // Escaping comes before the line end is added, or CR LF would itself become "\x0D\x0A".
    const std::string bytes = Utf8ToSystem(EscapeControls(utf8) + "\r\n");
    const std::lock_guard guard(FLock);
    // Moved away or deleted, the open file would take the lines where nobody looks for them.
    TqmFileStatus status;
    if (FileOps().Stat(FPath, status) != 0 || status.Id != FId)
        ReopenLocked();
    if (const int err = WriteAll(FFd, bytes))
        throw EFileError("Cannot write file \"" + FPath + "\". " + SystemReason(err),
                         SystemReason(err));
}

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // character.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
            continue;
        }
        out += "\\x";
        // A tab, 0x09, gives the digits 0 and 9.
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

} // namespace lc
