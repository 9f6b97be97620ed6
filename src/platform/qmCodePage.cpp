// System code page conversions over the code-page converter, with one converter per thread and
// direction.
#include "platform/qmCodePage.h"

#include "platform/qmIconv.h"
#include "platform/qmLocale.h"
#include "platform/qmText.h"
#include "platform/qmThreadOwn.h"

#include <map>
#include <memory>

namespace lc {

namespace {

std::string& CharsetStore() {
    static std::string charset = "UTF-8";
    return charset;
}

// iconv descriptors are not thread-safe and costly to open, so each thread keeps its own.
struct TqmConverters {
    std::map<std::pair<std::string, std::string>, std::unique_ptr<TqmIconv>> Open;
};

TqmIconv& Converter(const std::string& to, const std::string& from) {
    auto& slot = ThreadOwn<TqmConverters>().Open[{to, from}];
    if (!slot)
        slot = std::make_unique<TqmIconv>(to.c_str(), from.c_str());
    slot->Reset();
    return *slot;
}

// Runs the converter over the whole input, putting `replacement` for every byte it cannot
// take.
bool Convert(TqmIconv& cd, std::string_view in, std::string& out, std::string_view replacement) {
    if (!cd.Valid())
        return false;
    out.clear();
    out.reserve(in.size() * 2);
    bool replaced = false;
    ConvertAppending(cd, in, out, replacement, false, replaced);
    return true;
}

} // namespace

size_t ConvertAppending(TqmIconv& cd, std::string_view in, std::string& out,
                        std::string_view replacement, bool more, bool& replaced) {
    const char* src = in.data();
    size_t srcLeft = in.size();
    char buf[4096];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const TqmIconv::TResult rc = cd.Convert(src, srcLeft, dst, dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (rc == TqmIconv::TResult::Done || rc == TqmIconv::TResult::Full)
            continue;
        if (rc == TqmIconv::TResult::Incomplete && more)
            break; // a character cut by the end: its rest comes with the next call
        // A byte that is no character, or a character cut by the very end: skip it and mark it.
        out.append(replacement);
        replaced = true;
        ++src;
        --srcLeft;
    }
    if (!more) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        cd.Flush(dst, dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
    }
    return in.size() - srcLeft;
}

bool IsUtf8Charset(std::string_view n) {
    return SameText(n, "UTF-8") || SameText(n, "UTF8") || SameText(n, "ANSI_X3.4-1968") ||
           SameText(n, "ASCII") || SameText(n, "US-ASCII");
}

void InitSystemLocale() {
    const std::string cs = LocaleCharset();
    CharsetStore() = !cs.empty() && !IsUtf8Charset(cs) ? cs : std::string("UTF-8");
}

const std::string& SystemCharset() {
    return CharsetStore();
}

bool SystemIsUtf8() {
    return SystemCharset() == "UTF-8";
}

bool DecodeCharset(std::string_view charset, std::string_view bytes, std::string& utf8) {
    return Convert(Converter("UTF-8", std::string(charset)), bytes, utf8, "\xEF\xBF\xBD");
}

bool EncodeCharset(std::string_view charset, std::string_view utf8, std::string& bytes) {
    // Validate first so that invalid UTF-8 turns into U+FFFD, which then encodes as "?".
    const std::string clean = Utf16ToUtf8(Utf8ToUtf16(utf8));
    return Convert(Converter(std::string(charset) + "//TRANSLIT", "UTF-8"), clean, bytes, "?");
}

std::string Utf8ToSystem(std::string_view utf8) {
    if (SystemIsUtf8())
        return Utf16ToUtf8(Utf8ToUtf16(utf8));
    std::string out;
    if (!EncodeCharset(SystemCharset(), utf8, out))
        return std::string(utf8);
    return out;
}

std::string SystemToUtf8(std::string_view bytes) {
    if (SystemIsUtf8())
        return Utf16ToUtf8(Utf8ToUtf16(bytes));
    std::string out;
    if (!DecodeCharset(SystemCharset(), bytes, out))
        return std::string(bytes);
    return out;
}

std::string DecodeTextFile(std::string_view b) {
    auto starts = [&](std::string_view mark) { return b.substr(0, mark.size()) == mark; };
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        const bool le = b[0] == '\xFF';
        std::u16string u;
        u.reserve(b.size() / 2);
        for (size_t i = 2; i + 1 < b.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(b[le ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(b[le ? i + 1 : i]);
            u += static_cast<char16_t>(lo | (hi << 8));
        }
        return Utf16ToUtf8(u);
    }
    if (starts("\xEF\xBB\xBF"))
        return Utf16ToUtf8(Utf8ToUtf16(b.substr(3)));
    return SystemToUtf8(b);
}

} // namespace lc
