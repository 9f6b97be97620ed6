// Text helpers shared by every subsystem: case-insensitive comparison, line splitting,
// UTF-8/UTF-16.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lc {

// Equal without regard to case, by the user's locale (Unicode letters included).
bool SameText(std::string_view a, std::string_view b);
// The text case-folded exactly as SameText folds it (as UTF-8): two texts are SameText exactly
// when their keys are equal, so the key can index a hash set.
std::string SameTextKey(std::string_view s);

// Splits at CR, LF or CR LF; a NUL ends the text; a final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// Each line followed by CR LF (the last one too).
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Replaces every occurrence of `from` (non-empty) by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// UTF-8 <-> UTF-16. Invalid sequences become U+FFFD; nothing throws.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
// Appends the UTF-8 form of one code point (invalid ones and lone surrogates give U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// 0 to 15 for a hex digit of either case, -1 for anything else. Inline: the RTF reader calls
// it for every byte of an escape.
constexpr int HexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f')
        return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F')
        return static_cast<int>(c - U'A') + 10;
    return -1;
}

// Path parts as the product defines them: the name is everything after the last delimiter
// (the platform's, or ':' on Windows), the folder everything up to and including it.
std::string ExtractFileName(std::string_view path);
std::string ExtractFilePath(std::string_view path);
// Whether `c` separates folders: either slash on Windows, which takes both.
bool IsPathDelimiter(char c);
// Text from the last '.' of the name part on, or empty.
std::string ExtractFileExt(std::string_view path);
// Replaces the extension (appends when there is none).
std::string ChangeFileExt(std::string_view path, std::string_view ext);

} // namespace lc
