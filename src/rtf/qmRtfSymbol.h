// The symbol fonts (Symbol, Wingdings, Webdings, Zapf Dingbats, ...) mapped to real Unicode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lc::rtf {

// The fonts whose bytes draw pictures and signs instead of the letters of a code page.
enum class EqmSymbolFont : uint8_t {
    None,
    Symbol,
    Wingdings,
    Wingdings2,
    Wingdings3,
    Webdings,
    ZapfDingbats,
};

inline constexpr size_t kSymbolFontCount = 6;
// Bytes 0x20..0xFF: below that a symbol font has only control characters.
inline constexpr size_t kSymbolFontRange = 0xE0;

// Each symbol font's characters, in EqmSymbolFont order after None; U+FFFD where the font
// draws something Unicode has no character for.
extern const char32_t kSymbolFontTables[kSymbolFontCount][kSymbolFontRange];

// The symbol font a font table names ("Wingdings 2", "ITC Zapf Dingbats", "Monotype Sorts",
// any case, blanks around ignored), or None.
EqmSymbolFont SymbolFontByName(std::string_view name);

// The character byte `b` of `font` draws; bytes below 0x20 stay as they are.
char32_t SymbolToUnicode(EqmSymbolFont font, uint8_t b);

// True for LibreOffice's symbol font ("OpenSymbol", formerly "StarSymbol"), which keeps its
// bullets and signs in the private-use area from U+E000.
bool IsOpenSymbolName(std::string_view name);

// The real character of one of OpenSymbol's private-use bullets and signs (U+E000..U+E03A),
// U+FFFD for those without one; other values stay as they are.
char32_t OpenSymbolToUnicode(char32_t cp);

// True for a character of the private-use area (U+E000..U+F8FF).
constexpr bool IsPrivateUse(char32_t cp) {
    return cp >= 0xE000 && cp <= 0xF8FF;
}

// The bullet a list label's private-use character stands for when no font tells: Symbol's
// U+F0B7 is "•", Word's Wingdings bullets are their usual characters, and any other
// private-use code reads as "•"; other characters stay as they are.
char32_t UsualBullet(char32_t cp);

} // namespace lc::rtf
