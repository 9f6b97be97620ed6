// The code-page converter over Windows' own conversion, MultiByteToWideChar and
// WideCharToMultiByte, taken one character at a time so that a character cut by the end of
// the input, a full output and an undecodable byte are told as the C library's converter
// tells them.
#include "platform/qmIconv.h"

#include <cstring>
#include <string>
#include <windows.h>

namespace lc {

namespace {

struct TCodePages {
    UINT From = 0;
    UINT To = 0;
    bool Transliterate = false; // unencodable characters become the code page's nearest or "?"
};

// Windows' numbers for the Unicode forms its byte conversion has no table for: only written,
// by this converter itself.
constexpr UINT kUtf16Le = 1200;
constexpr UINT kUtf32Le = 12000;

TCodePages* Pages(void* cd) {
    return static_cast<TCodePages*>(cd);
}

// The Windows code page of a converter name ("UTF-8", "CP1252", "ISO-8859-6", ...); 0 when
// there is none.
UINT CodePageOf(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const auto number = [](const std::string& digits) -> UINT {
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return static_cast<UINT>(std::stoul(digits));
    };
    if (name == "UTF-8" || name == "UTF8")
        return CP_UTF8;
    if (name == "UTF-16LE")
        return kUtf16Le;
    if (name == "UTF-32LE")
        return kUtf32Le;
    if (name == "ASCII" || name == "US-ASCII" || name == "ANSI_X3.4-1968")
        return 20127;
    if (name.starts_with("CP"))
        return number(name.substr(2));
    if (name.starts_with("WINDOWS-"))
        return number(name.substr(8));
    if (name.starts_with("ISO-8859-")) {
        const UINT part = number(name.substr(9));
        return part >= 1 && part <= 9 ? 28590 + part : part == 13 ? 28603 : part == 15 ? 28605 : 0;
    }
    if (name == "MACINTOSH" || name == "MAC")
        return 10000;
    if (name == "SHIFT_JIS" || name == "SJIS")
        return 932;
    if (name == "GBK" || name == "GB2312")
        return 936;
    if (name == "BIG5")
        return 950;
    if (name == "EUC-KR")
        return 949;
    if (name == "KOI8-R")
        return 20866;
    if (name == "KOI8-U")
        return 21866;
    return 0;
}

bool Known(UINT page) {
    CPINFO info;
    return page != 0 && (page == CP_UTF8 || ::GetCPInfo(page, &info) != 0);
}

// The UTF-16 units of one character as UTF-32LE or UTF-16LE bytes; their count.
int WriteUnicode(UINT page, const wchar_t* wide, int units, char* bytes) {
    if (page == kUtf16Le) {
        for (int i = 0; i < units; ++i) {
            bytes[2 * i] = static_cast<char>(wide[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<char>(wide[i] >> 8 & 0xFF);
        }
        return 2 * units;
    }
    int written = 0;
    for (int i = 0; i < units; ++i) {
        char32_t cp = static_cast<char16_t>(wide[i]);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(wide[i + 1]) - 0xDC00);
            ++i;
        }
        for (int shift = 0; shift < 32; shift += 8)
            bytes[written++] = static_cast<char>(cp >> shift & 0xFF);
    }
    return written;
}

// How many bytes the character at `in` takes: 0 when the input ends inside it, -1 when it is
// no character's start.
int CharLength(UINT page, const unsigned char* in, size_t left) {
    if (page == CP_UTF8) {
        const unsigned char b = in[0];
        const int length = b < 0x80                 ? 1
                           : b >= 0xC2 && b <= 0xDF ? 2
                           : b >= 0xE0 && b <= 0xEF ? 3
                           : b >= 0xF0 && b <= 0xF4 ? 4
                                                    : -1;
        for (int i = 1; i > 0 && i < length; ++i) {
            if (static_cast<size_t>(i) >= left)
                return 0;
            if ((in[i] & 0xC0) != 0x80)
                return -1;
        }
        return length;
    }
    if (::IsDBCSLeadByteEx(page, in[0]))
        return left < 2 ? 0 : 2;
    return 1;
}

// Windows decodes a byte its ANSI or OEM table leaves undefined (0x81 of code page 1252,
// 0x98 of 1251) as the C1 control of the same value, where the C library's tables refuse it;
// refused here too, so that both builds give the same text. ISO-8859 pages do define them.
bool UndefinedByte(UINT page, const char* in, int length, wchar_t decoded) {
    const auto b = static_cast<unsigned char>(in[0]);
    const bool iso = page >= 28591 && page <= 28605;
    return length == 1 && !iso && page != CP_UTF8 && b >= 0x80 && b <= 0x9F && decoded == b;
}

} // namespace

TqmIconv::TqmIconv(const char* to, const char* from) : FCd(nullptr), FValid(false) {
    std::string target = to;
    const size_t suffix = target.find("//");
    const bool transliterate = suffix != std::string::npos;
    if (transliterate)
        target.erase(suffix);
    auto* pages = new TCodePages{CodePageOf(from), CodePageOf(target), transliterate};
    FCd = pages;
    FValid = Known(pages->From) && pages->From != kUtf16Le && pages->From != kUtf32Le &&
             (Known(pages->To) || pages->To == kUtf16Le || pages->To == kUtf32Le);
}

TqmIconv::~TqmIconv() {
    delete Pages(FCd);
}

TqmIconv::TResult TqmIconv::Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    if (!FValid)
        return TResult::Invalid;
    const TCodePages& pages = *Pages(FCd);
    while (inLeft > 0) {
        const int length =
            CharLength(pages.From, reinterpret_cast<const unsigned char*>(in), inLeft);
        if (length == 0)
            return TResult::Incomplete;
        if (length < 0)
            return TResult::Invalid;
        wchar_t wide[4];
        const int units =
            ::MultiByteToWideChar(pages.From, MB_ERR_INVALID_CHARS, in, length, wide, 4);
        if (units <= 0 || UndefinedByte(pages.From, in, length, wide[0]))
            return TResult::Invalid;
        char bytes[16];
        int written = 0;
        if (pages.To == kUtf16Le || pages.To == kUtf32Le) {
            written = WriteUnicode(pages.To, wide, units, bytes);
        } else if (pages.To == CP_UTF8) {
            written = ::WideCharToMultiByte(CP_UTF8, 0, wide, units, bytes, sizeof bytes, nullptr,
                                            nullptr);
        } else {
            BOOL replaced = FALSE;
            written =
                ::WideCharToMultiByte(pages.To, pages.Transliterate ? 0 : WC_NO_BEST_FIT_CHARS,
                                      wide, units, bytes, sizeof bytes, nullptr, &replaced);
            if (replaced && !pages.Transliterate)
                return TResult::Invalid;
        }
        if (written <= 0)
            return TResult::Invalid;
        if (static_cast<size_t>(written) > outLeft)
            return TResult::Full;
        std::memcpy(out, bytes, static_cast<size_t>(written));
        out += written;
        outLeft -= static_cast<size_t>(written);
        in += length;
        inLeft -= static_cast<size_t>(length);
    }
    return TResult::Done;
}

// Windows' conversion keeps no state between characters: nothing is held back.
void TqmIconv::Flush(char*&, size_t&) {}

void TqmIconv::Reset() {}

} // namespace lc
