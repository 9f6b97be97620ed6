// Symbol fonts by name, and their bytes through the generated tables.
#include "rtf/qmRtfSymbol.h"

#include <iterator>
#include <string>
#include <utility>

namespace lc::rtf {

namespace {

struct TqmSymbolName {
    std::string_view Name;
    EqmSymbolFont Font;
};

// Lower case, as compared.
constexpr TqmSymbolName kNames[] = {
    {"symbol", EqmSymbolFont::Symbol},
    {"wingdings", EqmSymbolFont::Wingdings},
    {"wingdings 2", EqmSymbolFont::Wingdings2},
    {"wingdings 3", EqmSymbolFont::Wingdings3},
    {"webdings", EqmSymbolFont::Webdings},
    {"zapf dingbats", EqmSymbolFont::ZapfDingbats},
    {"zapfdingbats", EqmSymbolFont::ZapfDingbats},
    {"itc zapf dingbats", EqmSymbolFont::ZapfDingbats},
    {"monotype sorts", EqmSymbolFont::ZapfDingbats},
};

// OpenSymbol's private-use characters U+E000..U+E03A stand for StarBats signs: each maps to
// the character its glyph in the font draws (several are the very glyph of that character
// there), 0 where Unicode has none. U+E008, the disc LibreOffice gives a list's first level,
// is drawn large but stands for the bullet; U+E000, which the font leaves empty, keeps the
// white square of LibreOffice's earlier conversion table.
constexpr char16_t kOpenSymbol[] = {
    0x25A1, 0x25C6, 0x25C6, 0x25C6, 0x25C6, 0x274D, 0x2192, 0x2713, // E000
    0x2022, 0x274D, 0x25A0, 0x2752, 0x2666, 0x2756, 0x25C6, 0x24FF, // E008
    0x24EA, 0,      0,      0,      0,      0,      0,      0,      // E010
    0,      0,      0,      0x270D, 0x02C6, 0x02DC, 0x2022, 0,      // E018
    0,      0x00A9, 0,      0x263A, 0x00AE, 0x21E8, 0x21E9, 0x21E6, // E020
    0x21E7, 0x2730, 0,      0x2192, 0x2193, 0x2190, 0x2191, 0,      // E028
    0,      0,      0,      0,      0,      0x0020, 0x0028, 0x0029, // E030
    0,      0,      0x20AC,                                         // E038
};

std::string Trimmed(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

bool IsOpenSymbolName(std::string_view name) {
    const std::string lower = Trimmed(name);
    return lower == "opensymbol" || lower == "starsymbol";
}

char32_t OpenSymbolToUnicode(char32_t cp) {
    if (cp < 0xE000 || cp >= 0xE000 + std::size(kOpenSymbol))
        return cp;
    const char32_t real = kOpenSymbol[cp - 0xE000];
    return real ? real : 0xFFFD;
}

char32_t UsualBullet(char32_t cp) {
    // The bullets Word offers, by the codes its Symbol and Wingdings fonts give them.
    static constexpr std::pair<char16_t, char16_t> kBullets[] = {
        {0xF06C, 0x25CF}, {0xF06E, 0x25A0}, {0xF071, 0x2751}, {0xF075, 0x25C6}, {0xF076, 0x25C6},
        {0xF0A7, 0x25AA}, {0xF0B7, 0x2022}, {0xF0D8, 0x2192}, {0xF0E0, 0x2192}, {0xF0FC, 0x2713},
    };
    if (!IsPrivateUse(cp))
        return cp;
    for (const auto& [code, bullet] : kBullets)
        if (code == cp)
            return bullet;
    return 0x2022;
}

EqmSymbolFont SymbolFontByName(std::string_view name) {
    const std::string lower = Trimmed(name);
    for (const TqmSymbolName& n : kNames)
        if (n.Name == lower)
            return n.Font;
    return EqmSymbolFont::None;
}

char32_t SymbolToUnicode(EqmSymbolFont font, uint8_t b) {
    if (font == EqmSymbolFont::None || b < 0x20)
        return b;
    return kSymbolFontTables[static_cast<size_t>(font) - 1][b - 0x20];
}

} // namespace lc::rtf
