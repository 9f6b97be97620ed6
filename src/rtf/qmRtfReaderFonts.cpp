// The reader's font table and code pages: which table decodes the bytes of each font.
#include "rtf/qmRtfReader.h"
#include "rtf/qmRtfSymbol.h"

#include <algorithm>

namespace lc::rtf {

namespace {

// Long enough for every symbol font's name ("ITC Zapf Dingbats").
constexpr size_t kFontNameLength = 32;

} // namespace

void TqmRtfReader::DefineFont(EqmAction a, int32_t param) {
    if (a == EqmAction::Font) {
        FFontBeingDefined = param;
        if (FFonts.size() < kMaxFonts || FFonts.count(param))
            FFonts[param] = TqmFont{};
        else
            FFontBeingDefined = -1;
        return;
    }
    auto it = FFonts.find(FFontBeingDefined);
    if (FFontBeingDefined < 0 || it == FFonts.end())
        return;
    if (a == EqmAction::FCharset)
        it->second.Charset = param;
    else
        it->second.CodePage = param;
    FCodePageFont = INT32_MIN;
}

// The name runs up to the ';' that ends the definition.
void TqmRtfReader::AddFontName(std::string_view text) {
    const auto it = FFonts.find(FFontBeingDefined);
    if (FFontBeingDefined < 0 || it == FFonts.end() || it->second.NameDone)
        return;
    TqmFont& font = it->second;
    const size_t end = text.find(';');
    if (end != std::string_view::npos) {
        text = text.substr(0, end);
        font.NameDone = true;
    }
    if (font.Name.empty())
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
    font.Name.append(text.substr(0, kFontNameLength - std::min(font.Name.size(), kFontNameLength)));
    FCodePageFont = INT32_MIN;
}

void TqmRtfReader::SetDocumentCodePage(int cp) {
    if (!IsKnownCodePage(cp))
        return;
    FDocumentCodePage = cp;
    FCodePageFont = INT32_MIN;
}

const TqmCodePage& TqmRtfReader::LoadCodePage(int32_t font) {
    FCodePage = &FontCodePage(font);
    FCodePageFont = font;
    return *FCodePage;
}

bool TqmRtfReader::IsOpenSymbol(int32_t font) const {
    const auto it = FFonts.find(font < 0 ? FDefaultFont : font);
    return it != FFonts.end() && IsOpenSymbolName(it->second.Name);
}

bool TqmRtfReader::IsUnknownSymbolFont(int32_t font) const {
    const auto it = FFonts.find(font < 0 ? FDefaultFont : font);
    return it != FFonts.end() && it->second.Charset == 2 && it->second.CodePage <= 0 &&
           SymbolFontByName(it->second.Name) == EqmSymbolFont::None;
}

const TqmCodePage& TqmRtfReader::FontCodePage(int32_t font) {
    int cp = FDocumentCodePage;
    if (const auto it = FFonts.find(font); it != FFonts.end()) {
        if (it->second.CodePage > 0 && IsKnownCodePage(it->second.CodePage))
            cp = it->second.CodePage;
        else if (it->second.Charset >= 0)
            cp = CharsetToCodePage(it->second.Charset, FDocumentCodePage);
        // The symbol charset of a font whose table is not known (MT Extra, Marlett, ...) keeps
        // its codes as they stand rather than reading them as Symbol's.
        if (cp == kCodePageSymbol)
            cp = FDocumentCodePage;
        // A symbol font is known by its name, whatever charset the writer gave it.
        if (const EqmSymbolFont symbol = SymbolFontByName(it->second.Name);
            symbol != EqmSymbolFont::None)
            cp = SymbolFontCodePage(symbol);
        // A charset the platform cannot decode (some Mac scripts) reads best as the document.
        if (!IsKnownCodePage(cp))
            cp = FDocumentCodePage;
    }
    return CodePage(cp);
}

} // namespace lc::rtf
