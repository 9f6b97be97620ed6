// Symbol fonts by name, and their bytes through the generated tables.
#include "rtf/qmRtfSymbol.h"

#include <string>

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

} // namespace

EqmSymbolFont SymbolFontByName(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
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
