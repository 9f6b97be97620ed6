// Shaping converted text: byte-order mark and line ends before it is encoded.
#include "rtf/qmTextShape.h"

#include "platform/qmCodePage.h"

#include <cstring>

namespace lc::rtf {

// Shapes UTF-8 text on its way to an encoding sink. Write forwards each chunk, turning CR LF into
// LF on request, while FPendingCr and FLast carry state from chunk to chunk, so Finish has to
// follow the last Write.
std::string FormatCharset(const TqmTextFormat& format) {
    if (!format.Charset.empty())
        return format.Charset;
    return SystemIsUtf8() ? std::string() : SystemCharset();
}

TqmShapedSink::TqmShapedSink(ITextSink& out, const TqmTextFormat& format)
    : FOut(out), FLfOnly(format.LfOnly), FFinalLineEnd(format.FinalLineEnd) {
    if (format.ByteOrderMark)
        FOut.Write("\xEF\xBB\xBF");
}

void TqmShapedSink::Write(std::string_view utf8) {
    if (utf8.empty())
        return;
    FLast = utf8.back();
    if (!FLfOnly) {
        FOut.Write(utf8);
        return;
    }
    // A CR that ended the last chunk is dropped when this one starts with its LF.
    if (FPendingCr) {
        FPendingCr = false;
        if (utf8.front() != '\n')
            FOut.Write("\r");
    }
    // Most chunks are all but their line ends plain text: they are searched for CRs at memory
    // speed, and what lies between goes out in one block.
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', utf8.size()));
    if (!cr) {
        FOut.Write(utf8);
        return;
    }
    FBuffer.clear();
    while (cr) {
        FBuffer.append(p, static_cast<size_t>(cr - p));
        p = cr + 1;
        if (p == end) {
            FPendingCr = true;
            break;
        }
        if (*p != '\n')
            FBuffer += '\r';
        cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    }
    if (!FPendingCr)
        FBuffer.append(p, static_cast<size_t>(end - p));
    if (!FBuffer.empty())
        FOut.Write(FBuffer);
}

void TqmShapedSink::Finish() {
    if (FPendingCr) {
        FPendingCr = false;
        FOut.Write("\r");
    }
    if (FFinalLineEnd && FLast != 0 && FLast != '\n') {
        FOut.Write(FLfOnly ? "\n" : "\r\n");
        FLast = '\n';
    }
}

} // namespace lc::rtf
