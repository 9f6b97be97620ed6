// How converted text is laid out in bytes: character set, byte-order mark and line ends.
#pragma once

#include "rtf/qmRtfConvert.h"

#include <string>
#include <string_view>

namespace lc::rtf {

// The default is the window program's: the system code page, no byte-order mark, CR LF line ends.
struct TqmTextFormat {
    std::string Charset; // an iconv name; empty: the system code page
    bool ByteOrderMark = false;
    bool LfOnly = false; // CR LF line ends become LF
    // A text that is not empty ends with a line end: one is added unless it ends with LF.
    bool FinalLineEnd = false;
};

// The charset to hand to an encoding sink: `format.Charset`, or the system code page.
std::string FormatCharset(const TqmTextFormat& format);

// Passes text on to another sink shaped by a format: a byte-order mark (U+FEFF, which the
// encoding sink turns into the charset's own mark) before the first text, and CR LF as LF
// when asked. A CR at the end of one chunk waits for the next so that a pair split between
// chunks is still seen; Finish() passes on what waits, and the closing line end when asked.
class TqmShapedSink : public ITextSink {
public:
    // Writes the byte-order mark at once, so that an empty document still carries it.
    TqmShapedSink(ITextSink& out, const TqmTextFormat& format);
    void Write(std::string_view utf8) override;
    void Finish();

private:
    ITextSink& FOut;
    bool FLfOnly;
    bool FFinalLineEnd;
    bool FPendingCr = false;
    char FLast = 0; // the last character of the text so far; 0 before any
    std::string FBuffer;
};

} // namespace lc::rtf
