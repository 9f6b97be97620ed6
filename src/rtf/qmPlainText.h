// Plain-text fallback: decodes text by its byte-order mark or in the system code page.
#pragma once

#include "rtf/qmRtfConvert.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lc {
class TqmIconv;
}

namespace lc::rtf {

// Streams bytes that are not RTF into UTF-8 text with CR LF line ends (CR, LF and CR LF in
// the input all count as one line end). The mark decides the decoding: FF FE UTF-16 LE,
// FE FF UTF-16 BE, EF BB BF UTF-8; without one `charset` (an iconv name; empty: the system
// code page). Invalid sequences become U+FFFD; NUL characters are dropped. Chunks may split
// characters anywhere.
class TqmPlainTextDecoder {
public:
    explicit TqmPlainTextDecoder(ITextSink& sink, std::string charset = {});
    ~TqmPlainTextDecoder();

    void Feed(std::string_view chunk);
    void Finish();
    // Whether some bytes could not be carried into the text: an invalid sequence, a NUL, or
    // a control character other than TAB, CR, LF and FF.
    bool Lossy() const { return FLossy; }

private:
    enum class EEncoding : uint8_t { Unknown, Utf16Le, Utf16Be, Utf8, Charset };

    void DecideEncoding();
    void Decode(std::string_view bytes, bool last);
    void DecodeUtf16(std::string_view bytes, bool last);
    void DecodeUtf8(std::string_view bytes, bool last);
    void DecodeCharset(std::string_view bytes, bool last);
    void Put(std::string_view utf8);

    ITextSink& FSink;
    std::string FCharset; // of text without a mark; UTF-8 ones are decoded without iconv
    EEncoding FEncoding = EEncoding::Unknown;
    std::string FCarry; // bytes of a character cut by a chunk end (or of a possible mark)
    char16_t FHigh = 0; // a UTF-16 high surrogate waiting for its low half
    bool FAfterCr = false;
    bool FLossy = false;
    std::string FOut;
    std::unique_ptr<TqmIconv> FIconv; // from FCharset, opened at first need
};

} // namespace lc::rtf
