// Shaping converted text: byte-order mark and line ends before it is encoded.
#include "rtf/qmTextShape.h"

#include "platform/qmCodePage.h"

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
    if (!utf8.empty())
        FLast = utf8.back();
    if (!FLfOnly) {
        FOut.Write(utf8);
        return;
    }
    FBuffer.clear();
    for (const char c : utf8) {
        // A held CR is written only when something other than LF follows, so "a\r\r\n" comes out
        // as "a\r\n".
        if (FPendingCr && c != '\n')
            FBuffer += '\r';
        FPendingCr = c == '\r';
        if (!FPendingCr)
            FBuffer += c;
    }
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
