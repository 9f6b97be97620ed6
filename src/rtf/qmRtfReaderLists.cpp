// The reader's side of lists: the list table and \pn groups in, generated numbers out.
#include "rtf/qmRtfReader.h"
#include "rtf/qmRtfSymbol.h"

#include <algorithm>

namespace lc::rtf {

// Allows a destination only under the parent that can hold it; any other pairing leaves the group
// at Skip, set up front. A LevelText opened in a ListLevel is read, for example, but one opened
// directly in a List is dropped. Only `s` changes here, so the caller still has to install it.
void TqmRtfReader::SetListDestination(TqmGroupState& s, EqmDestination d) {
    const EqmDestination from = s.Destination;
    s.Destination = EqmDestination::Skip;
    if (from == EqmDestination::ListTable && d == EqmDestination::List) {
        FLists.BeginList();
        s.Destination = d;
    } else if (from == EqmDestination::ListTable && d == EqmDestination::ListOverride) {
        FLists.BeginOverride();
        s.Destination = d;
    } else if ((from == EqmDestination::List && d == EqmDestination::ListLevel) ||
               (from == EqmDestination::ListLevel && d == EqmDestination::LevelText) ||
               (from == EqmDestination::Pn &&
                (d == EqmDestination::PnBefore || d == EqmDestination::PnAfter))) {
        if (d == EqmDestination::ListLevel)
            FLists.BeginLevel();
        s.Destination = d;
    } else if (from == EqmDestination::Text || from == EqmDestination::Ud) {
        // From text, only the tables and a paragraph's own numbering start here.
        if (d == EqmDestination::ListTable) {
            s.Destination = d;
        } else if (d == EqmDestination::Pn) {
            FLists.BeginPn();
            FParagraphPn = true;
            s.Destination = d;
        } else if (d == EqmDestination::ListText) {
            FListTextSeen = true;
            FLabelList = s.List;
            FLabelLevel = s.ListLevel;
            FLabelFresh = true;
            FLabelTabs = 0;
            // The label is read as ordinary text and so reaches the output itself; FListTextSeen
            // then keeps NumberParagraph from writing a second number.
            s.Destination = EqmDestination::Text;
            s.Label = true;
        }
    }
}

void TqmRtfReader::ListProperty(EqmListProp prop, bool hasParam, int32_t param) {
    TqmGroupState s = State();
    // Inside a list definition the word describes that list, not the current paragraph, so the
    // group's state stays as it is.
    if (IsListStructure(s.Destination)) {
        FLists.Property(prop, hasParam, param);
        return;
    }
    if (prop == EqmListProp::Ls)
        s.List = hasParam ? param : 0;
    else if (prop == EqmListProp::Ilvl)
        s.ListLevel = std::clamp(param, 0, static_cast<int32_t>(TqmRtfLists::kLevels) - 1);
    else
        return;
    Change(s);
}

bool TqmRtfReader::AddListText(uint32_t unit) {
    switch (State().Destination) {
    case EqmDestination::LevelText:
        FLists.AddLevelText(unit);
        return true;
    case EqmDestination::PnBefore:
        FLists.AddPnText(false, unit);
        return true;
    case EqmDestination::PnAfter:
        FLists.AddPnText(true, unit);
        return true;
    default:
        return false;
    }
}

void TqmRtfReader::LabelShown() {
    // MarkResultText calls this only while the flag is set, so the held TABs go out once, ahead of
    // the label's first visible text.
    FLabelFresh = false;
    for (; FLabelTabs > 0; --FLabelTabs)
        if (InCell())
            Out().WordSpace();
        else
            Out().Char('\t');
}

namespace {

// For numbers that only move the counters on: their characters are never looked at.
class TqmUnreadDecoder final : public IListTextDecoder {
public:
    char32_t Decode(int32_t, uint32_t) override { return ' '; }
};

} // namespace

// Clearing the fresh flag first limits this to one run per paragraph. A list number takes
// precedence over \pn numbering.
void TqmRtfReader::NumberParagraph() {
    FParagraphFresh = false;
    const TqmGroupState& s = State();
    std::string number;
    // The counters move on even where the writer gave the number itself.
    TqmUnreadDecoder unread;
    IListTextDecoder& decoder = FListTextSeen ? static_cast<IListTextDecoder&>(unread) : *this;
    if (s.List > 0)
        number = FLists.ListNumber(s.List, s.ListLevel, decoder);
    else if (FParagraphPn)
        number = FLists.PnNumber(decoder);
    // The empty check also protects number.back() below.
    if (FListTextSeen || number.empty())
        return;
    // In a cell, what follows the number separates words only, as a TAB there does.
    const bool space = InCell() && (number.back() == '\t' || number.back() == ' ');
    // Only the last character is traded for a word space: "1.\t" is written as "1." and then
    // WordSpace.
    if (space)
        number.pop_back();
    Out().Text(number);
    if (space)
        Out().WordSpace();
}

char32_t TqmRtfReader::Decode(int32_t font, uint32_t unit) {
    if (font < 0)
        font = FDefaultFont;
    if (unit & kUnicodeUnit) {
        const char32_t cp = unit & ~kUnicodeUnit;
        if (IsPrivateUse(cp))
            return LabelCharacter(cp, {font});
        // Units arrive one at a time, so half of a surrogate pair cannot be joined to its partner
        // and is invalid.
        return cp >= 0xD800 && cp <= 0xDFFF ? TqmCodePage::kInvalid : cp;
    }
    const TqmCodePage& page = FontCodePage(font);
    const auto b = static_cast<uint8_t>(unit);
    // For the same reason a lead byte of a multi-byte character gives kInvalid.
    return page.SequenceLength(b) == 1 ? page.Single(b) : TqmCodePage::kInvalid;
}

// The order of `fonts` matters: the first nonzero answer wins.
char32_t TqmRtfReader::LabelCharacter(char32_t cp, std::initializer_list<int32_t> fonts) {
    for (const int32_t font : fonts)
        if (const char32_t c = SymbolCharacter(font, cp))
            return c;
    return UsualBullet(cp);
}

char32_t TqmRtfReader::SymbolCharacter(int32_t font, char32_t cp) {
    // Must come before IsOpenSymbol, which would take this negative value for the default font.
    if (font == kNoFont)
        return 0;
    // The low byte is the code in the symbol font's own table: 0xF0B7 looks up 0xB7.
    if (cp >= 0xF020 && cp <= 0xF0FF) {
        const TqmCodePage& page = FontCodePage(font);
        return page.IsSymbolFont() ? page.Single(static_cast<uint8_t>(cp - 0xF000)) : 0;
    }
    if (cp >= 0xE000 && cp <= 0xE0FF && IsOpenSymbol(font))
        return OpenSymbolToUnicode(cp);
    return 0;
}

} // namespace lc::rtf
