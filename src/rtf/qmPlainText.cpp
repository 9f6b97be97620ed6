// Decoding of plain-text documents in chunks, with line ends made CR LF.
#include "rtf/qmPlainText.h"

#include "platform/qmCodePage.h"
#include "platform/qmIconv.h"
#include "platform/qmText.h"
#include "rtf/qmUtf8Tail.h"

namespace lc::rtf {

namespace {
// A threshold rather than a cap: Put tests it after a whole piece is appended, so a block handed
// to the sink may be larger.
constexpr size_t kBlockSize = 64 * 1024;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

} // namespace

TqmPlainTextDecoder::TqmPlainTextDecoder(ITextSink& sink, std::string charset)
    : FSink(sink), FCharset(std::move(charset)) {
    if (FCharset.empty())
        FCharset = SystemCharset();
}

// Defined here because the header only forward-declares TqmIconv, and unique_ptr needs the
// complete type to delete it.
TqmPlainTextDecoder::~TqmPlainTextDecoder() = default;

void TqmPlainTextDecoder::Feed(std::string_view chunk) {
    if (FEncoding != EEncoding::Unknown) {
        Decode(chunk, false);
        return;
    }
    // The mark is at most three bytes; wait until they are here.
    FCarry.append(chunk);
    // A text of one or two bytes never gets here; Finish decides for it.
    if (FCarry.size() >= 3)
        DecideEncoding();
}

void TqmPlainTextDecoder::Finish() {
    if (FEncoding == EEncoding::Unknown)
        DecideEncoding();
    // Needed even right after DecideEncoding, which decodes with `last` false and may leave a cut
    // character in FCarry.
    Decode({}, true);
    if (!FOut.empty())
        FSink.Write(FOut);
    FOut.clear();
}

void TqmPlainTextDecoder::DecideEncoding() {
    std::string head;
    // FCarry has to be empty before decoding, as the decoders append their input to it; otherwise
    // the head would be decoded twice, mark included.
    head.swap(FCarry);
    std::string_view b = head;
    if (b.starts_with("\xFF\xFE")) {
        FEncoding = EEncoding::Utf16Le;
        b.remove_prefix(2);
    } else if (b.starts_with("\xFE\xFF")) {
        FEncoding = EEncoding::Utf16Be;
        b.remove_prefix(2);
    } else if (b.starts_with("\xEF\xBB\xBF")) {
        FEncoding = EEncoding::Utf8;
        b.remove_prefix(3);
    } else {
        FEncoding = IsUtf8Charset(FCharset) ? EEncoding::Utf8 : EEncoding::Charset;
    }
    Decode(b, false);
}

void TqmPlainTextDecoder::Decode(std::string_view bytes, bool last) {
    switch (FEncoding) {
    case EEncoding::Utf16Le:
    case EEncoding::Utf16Be:
        DecodeUtf16(bytes, last);
        break;
    case EEncoding::Utf8:
        DecodeUtf8(bytes, last);
        break;
    case EEncoding::Charset:
        DecodeCharset(bytes, last);
        break;
    case EEncoding::Unknown:
        break;
    }
}

void TqmPlainTextDecoder::DecodeUtf16(std::string_view bytes, bool last) {
    FCarry.append(bytes);
    const bool le = FEncoding == EEncoding::Utf16Le;
    std::string out;
    size_t i = 0;
    // Stops before an odd last byte: with 5 bytes held, i ends at 4 and one byte stays for the
    // next chunk.
    for (; i + 1 < FCarry.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(FCarry[le ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(FCarry[le ? i + 1 : i]);
        const auto unit = static_cast<char16_t>(lo | (hi << 8));
        // FHigh outlives the call, so a pair may be split between chunks. D83D then DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (FHigh && unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(out,
                       0x10000 + ((static_cast<char32_t>(FHigh) - 0xD800) << 10) + (unit - 0xDC00));
            FHigh = 0;
            continue;
        }
        // The high half was left alone. Only it is replaced; the current unit is still handled
        // below, so D83D 0041 gives U+FFFD and "A".
        if (FHigh) {
            out += kReplacement;
            FLossy = true;
            FHigh = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            FHigh = unit;
        } else {
            FLossy = FLossy || (unit >= 0xDC00 && unit <= 0xDFFF);
            AppendUtf8(out, unit); // a lone low surrogate becomes U+FFFD there
        }
    }
    FCarry.erase(0, i);
    if (last) {
        // A waiting high half and an odd byte together give one U+FFFD.
        if (FHigh || !FCarry.empty()) {
            out += kReplacement;
            FLossy = true;
        }
        FHigh = 0;
        FCarry.clear();
    }
    Put(out);
}

void TqmPlainTextDecoder::DecodeUtf8(std::string_view bytes, bool last) {
    FCarry.append(bytes);
    // At the end nothing is kept back, so a cut sequence goes through the conversion as invalid
    // text.
    const size_t keep = last ? 0 : IncompleteUtf8Tail(FCarry);
    const std::string_view whole = std::string_view(FCarry).substr(0, FCarry.size() - keep);
    // The round trip leaves valid text unchanged, so any difference means a loss; a U+FFFD already
    // in the input compares equal and does not count.
    const std::string valid = Utf16ToUtf8(Utf8ToUtf16(whole));
    // Invalid sequences came back as U+FFFD.
    FLossy = FLossy || valid != whole;
    Put(valid);
    // `whole` points into FCarry, so this erase must follow its last use.
    FCarry.erase(0, FCarry.size() - keep);
}

void TqmPlainTextDecoder::DecodeCharset(std::string_view bytes, bool last) {
    if (!FIconv)
        FIconv = std::make_unique<TqmIconv>("UTF-8", FCharset.c_str());
    FCarry.append(bytes);
    if (!FIconv->Valid()) {
        // A locale iconv cannot convert from: its bytes pass as far as they are UTF-8.
        DecodeUtf8({}, last);
        return;
    }
    std::string out;
    bool replaced = false;
    // Only the returned count of bytes leaves FCarry; the rest is put before the next chunk.
    FCarry.erase(0, ConvertAppending(*FIconv, FCarry, out, kReplacement, !last, replaced));
    FLossy = FLossy || replaced;
    Put(out);
}

void TqmPlainTextDecoder::Put(std::string_view utf8) {
    for (const char c : utf8) {
        if (c == '\n') {
            // The CR already wrote the full line end, so its LF adds nothing. FAfterCr is a
            // member, so this holds when CR and LF arrive in separate calls.
            if (!FAfterCr)
                FOut += "\r\n";
            FAfterCr = false;
        } else if (c == '\r') {
            FOut += "\r\n";
            FAfterCr = true;
        } else {
            FAfterCr = false;
            const auto byte = static_cast<unsigned char>(c);
            // Control characters set the flag but are still written, except NUL.
            if ((byte < 0x20 && c != '\t' && c != '\f') || byte == 0x7F)
                FLossy = true;
            if (c != '\0')
                FOut += c;
        }
    }
    if (FOut.size() >= kBlockSize) {
        FSink.Write(FOut);
        FOut.clear();
    }
}

} // namespace lc::rtf
