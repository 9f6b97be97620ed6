// Quoting names the way ls does before they reach a terminal or standard error.
#include "cli/qmCliQuote.h"

#include "platform/qmPaths.h"

#include <cstdio>

namespace lc::cli {

namespace {

// The system's path delimiter is plain: a Windows path is not quoted for its backslashes, which
// no Windows shell reads as escapes.
bool Safe(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == kPathDelimiter ||
           std::string_view("%+,-./:=@_^").find(static_cast<char>(c)) != std::string_view::npos;
}

// The length of the printable UTF-8 character at `at`, or 0 for a control character, a C1
// control or a byte that starts no valid sequence.
size_t PrintableLength(std::string_view s, size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80)
        return c >= 0x20 && c != 0x7F ? 1 : 0;
    const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // Keeps the reads below inside the string. A sequence cut short by the end of the name counts
    // as unprintable, and so does each continuation byte left after it.
    if (n == 0 || at + n > s.size())
        return 0;
    // Drops the length marker of the lead byte: the mask is 0x1F, 0x0F or 0x07 for two, three or
    // four bytes. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t cp = c & (0x3F >> (n - 1));
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Two-byte forms need no test, as leads C0 and C1 were refused above. E0 80 AF would otherwise
    // pass as a long spelling of the slash, 0x2F.
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool bad =
        overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x80 && cp < 0xA0);
    return bad ? 0 : n;
}

std::string Escaped(unsigned char c) {
    switch (c) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default:
        break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\%03o", c);
    return text;
}

// Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped one
// and opens it again: a'b becomes 'a'\''b'.
std::string SingleQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::string QuoteName(std::string_view name) {
    // Tilde and hash are special to a shell only at the start of a word. An empty name is not
    // plain either, and comes out as '' instead of vanishing.
    bool plain = !name.empty() && name[0] != '~' && name[0] != '#';
    bool printable = true;
    for (size_t at = 0; at < name.size();) {
        const size_t n = PrintableLength(name, at);
        if (n == 0) {
            printable = false;
            break;
        }
        // Only one-byte characters can cost the bare form; an accented letter alone needs no
        // quotes.
        if (n == 1 && !Safe(static_cast<unsigned char>(name[at])))
            plain = false;
        at += n;
    }
    if (plain && printable)
        return std::string(name);
    if (printable) {
        if (name.find('\'') != std::string_view::npos &&
            name.find_first_of("\"$`\\!") == std::string_view::npos)
            return "\"" + std::string(name) + "\"";
        return SingleQuoted(name);
    }
    // Printable runs in single quotes, the others as $'...' escapes, side by side as a shell
    // joins them.
    std::string out;
    // A name of a, line feed, b becomes 'a'$'\n''b'.
    for (size_t at = 0; at < name.size();) {
        const size_t start = at;
        while (at < name.size() && PrintableLength(name, at) > 0)
            at += PrintableLength(name, at);
        if (at > start)
            out += SingleQuoted(name.substr(start, at - start));
        if (at == name.size())
            break;
        out += "$'";
        while (at < name.size() && PrintableLength(name, at) == 0)
            out += Escaped(static_cast<unsigned char>(name[at++]));
        out += "'";
    }
    return out;
}

} // namespace lc::cli
