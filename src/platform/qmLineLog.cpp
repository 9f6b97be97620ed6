// Streaming a log line by line, escaped and in the system code page.
#include "platform/qmLineLog.h"

#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"

namespace lc {

TqmLineLog::TqmLineLog(const std::string& path) : FPath(path) {
    FFd = FileOps().OpenWrite(path, TqmWriteOpen::Append, false, 0666);
    if (FFd < 0)
        throw EFileError("Cannot create file \"" + path + "\". " + SystemReason(-FFd),
                         SystemReason(-FFd));
}

TqmLineLog::~TqmLineLog() {
    FileOps().Close(FFd);
}

void TqmLineLog::Append(std::string_view utf8) {
    const std::string bytes = Utf8ToSystem(EscapeControls(utf8) + "\r\n");
    const std::lock_guard guard(FLock);
    if (const int err = WriteAll(FFd, bytes))
        throw EFileError("Cannot write file \"" + FPath + "\". " + SystemReason(err),
                         SystemReason(err));
}

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
            continue;
        }
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

} // namespace lc
