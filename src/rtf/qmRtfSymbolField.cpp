// Parsing of SYMBOL field instructions.
#include "rtf/qmRtfSymbolField.h"

#include "rtf/qmRtfCodePage.h"
#include "rtf/qmRtfSymbol.h"

#include <cstdint>

namespace lc::rtf {

namespace {

// Finds the one character a SYMBOL field stands for by cutting its instruction into words and
// reading them once, left to right. The first word must be the field's name and the second its
// code; later words only choose the font or the Unicode reading, so the code is interpreted after
// all of them have been seen. An empty result means another field, while a SYMBOL field that
// yields no character gives TqmCodePage::kInvalid.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits an instruction into words; a quoted word keeps its blanks.
class TqmWords {
public:
    explicit TqmWords(std::string_view text) : FText(text) {}

    // Words are views into the instruction and last only as long as its text. Returns false, with
    // `word` unchanged, once only blanks remain; an empty quoted word still counts as a word.
    bool Next(std::string_view& word) {
        while (FAt < FText.size() && IsBlank(FText[FAt]))
            ++FAt;
        if (FAt >= FText.size())
            return false;
        if (FText[FAt] == '"') {
            const size_t end = FText.find('"', FAt + 1);
            // Without a closing quote the word runs to the end. FAt then lands one past the size,
            // which the bounds tests above take as finished.
            const size_t stop = end == std::string_view::npos ? FText.size() : end;
            word = FText.substr(FAt + 1, stop - FAt - 1);
            FAt = stop + 1;
            return true;
        }
        const size_t start = FAt;
        while (FAt < FText.size() && !IsBlank(FText[FAt]))
            ++FAt;
        word = FText.substr(start, FAt - start);
        return true;
    }

private:
    std::string_view FText;
    size_t FAt = 0;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Decimal or 0x hexadecimal; anything else, or too large a value, gives nothing.
std::optional<uint32_t> ParseCode(std::string_view word) {
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    // Eight digits at most keep the sum within 32 bits: 0xFFFFFFFF just fits, as does 99999999 in
    // decimal.
    if (word.empty() || word.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : word) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    return value;
}

} // namespace

std::optional<char32_t> SymbolFieldCharacter(std::string_view instruction,
                                             const TqmCodePage& documentPage) {
    TqmWords words(instruction);
    std::string_view word;
    if (!words.Next(word) || !EqualsIgnoringCase(word, "SYMBOL"))
        return std::nullopt;
    if (!words.Next(word))
        return TqmCodePage::kInvalid;
    const std::optional<uint32_t> code = ParseCode(word);
    std::string_view fontName = "Symbol";
    bool unicode = false;
    while (words.Next(word)) {
        // The last \f wins; other switches and their arguments, such as \s 10, are passed over
        // word by word.
        if (word == "\\f" && words.Next(word))
            fontName = word;
        else if (word == "\\u")
            unicode = true;
    }
    if (!code)
        return TqmCodePage::kInvalid;
    if (unicode) {
        const bool valid = *code <= 0x10FFFF && (*code < 0xD800 || *code > 0xDFFF) && *code != 0;
        return valid ? static_cast<char32_t>(*code) : TqmCodePage::kInvalid;
    }
    // Word also gives symbol characters as their private-use values U+F020..U+F0FF.
    const uint32_t byte = *code >= 0xF020 && *code <= 0xF0FF ? *code - 0xF000 : *code;
    // 0xF0B7 and 183 have both become byte 0xB7 here, so they pick the same table entry.
    if (const EqmSymbolFont font = SymbolFontByName(fontName); font != EqmSymbolFont::None)
        return byte >= 0x20 && byte <= 0xFF ? SymbolToUnicode(font, static_cast<uint8_t>(byte))
                                            : TqmCodePage::kInvalid;
    // An ordinary font takes the code unshifted: 0x20 to 0xFF through the document's code page,
    // higher ones up to 0xFFFF as Unicode, surrogates excepted.
    if (*code >= 0x20 && *code <= 0xFF)
        return documentPage.Single(static_cast<uint8_t>(*code));
    return *code > 0xFF && *code <= 0xFFFF && (*code < 0xD800 || *code > 0xDFFF)
               ? static_cast<char32_t>(*code)
               : TqmCodePage::kInvalid;
}

} // namespace lc::rtf
