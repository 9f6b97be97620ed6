// Text helpers: case folding by locale, line rules, UTF conversions and path parts.
#include "platform/qmText.h"

#include "platform/qmPaths.h"

#include <cwctype>

namespace lc {

namespace {

// Decodes one UTF-8 sequence at s[i]; advances i. Invalid bytes give U+FFFD and advance by one.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // Read as unsigned, since a plain char may be negative from 0x80 up and the range tests below
    // would go wrong. The caller must ensure i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead byte gives the length and the top bits. For C3 A9, 0xC3 & 0x1F is 3, and the loop
    // below makes (3 << 6) | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text; this must come before the loop, which reads s[i +
    // k] unchecked.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Stepping over the lead byte alone keeps the byte that broke the sequence: C3 41
            // gives U+FFFD, then 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point that needs each length, indexed by len. It refuses overlong forms: C0 AF
    // decodes to 0x2F, below 0x80.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

char32_t Fold(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    // Beyond ASCII the result depends on the C locale in force, so a key made under one locale may
    // not match one made under another.
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

} // namespace

// Compares code point by code point, so texts of different byte lengths can be equal. Invalid
// bytes all decode to U+FFFD and therefore match each other.
bool SameText(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (Fold(NextCodePoint(a, i)) != Fold(NextCodePoint(b, j)))
            return false;
    }
    // Both must be used up, or "ab" would equal "abc".
    return i == a.size() && j == b.size();
}

std::string SameTextKey(std::string_view s) {
    std::string key;
    key.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (const auto c = static_cast<unsigned char>(s[i]); c < 0x80) {
            key.push_back(static_cast<char>(Fold(c)));
            ++i;
        } else {
            // UTF-8 is one-to-one on the code points that folding gives.
            AppendUtf8(key, Fold(NextCodePoint(s, i)));
        }
    }
    return key;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair, so "a\r\n\nb" gives "a", "" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string r;
    for (const auto& l : lines) {
        r += l;
        r += "\r\n";
    }
    return r;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string r;
    r.reserve(text.size());
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(from, pos);
        // An empty `from` is found at every position without moving pos on, so it ends the loop
        // here and the text comes back unchanged.
        if (hit == std::string_view::npos || from.empty())
            break;
        r.append(text.substr(pos, hit - pos));
        r.append(to);
        // The search resumes after the match and never looks into `to`: "aaa" with "aa" replaced
        // by "b" gives "ba".
        pos = hit + from.size();
    }
    r.append(text.substr(pos));
    return r;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string r;
    r.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const char32_t cp = NextCodePoint(s, i);
        // Above U+FFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, giving D83D and
        // DE00. NextCodePoint returns no surrogates, so the other branch writes no lone one.
        if (cp >= 0x10000) {
            r += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            r += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            r += static_cast<char16_t>(cp);
        }
    }
    return r;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Only a high surrogate followed by a low one is joined; a lone one goes on as it is, and
        // AppendUtf8 turns it into U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(r, c);
    }
    return r;
}

namespace {
size_t LastDelimiter(std::string_view path) {
#ifdef _WIN32
    // Windows takes either slash between folders, and a drive's colon ends its part too.
    return path.find_last_of("\\/:");
#else
    return path.find_last_of(kPathDelimiter);
#endif
}
} // namespace

std::string ExtractFileName(std::string_view path) {
    const size_t d = LastDelimiter(path);
    return std::string(d == std::string_view::npos ? path : path.substr(d + 1));
}

// Keeps the delimiter, so this followed by ExtractFileName's result is the whole path again.
std::string ExtractFilePath(std::string_view path) {
    const size_t d = LastDelimiter(path);
    return d == std::string_view::npos ? std::string() : std::string(path.substr(0, d + 1));
}

bool IsPathDelimiter(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == kPathDelimiter;
#endif
}

std::string ExtractFileExt(std::string_view path) {
    const size_t d = LastDelimiter(path);
    const size_t dot = path.rfind('.');
    // A dot before the last delimiter belongs to a folder's name. A name that starts with its only
    // dot counts wholly as extension.
    if (dot == std::string_view::npos || (d != std::string_view::npos && dot < d))
        return {};
    return std::string(path.substr(dot));
}

// `ext` is added as given, so it brings its own dot; an empty one strips the extension.
std::string ChangeFileExt(std::string_view path, std::string_view ext) {
    const std::string old = ExtractFileExt(path);
    std::string r(path.substr(0, path.size() - old.size()));
    r += ext;
    return r;
}

} // namespace lc
