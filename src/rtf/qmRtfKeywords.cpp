// The control-word table and its compile-time hash table.
#include "rtf/qmRtfKeywords.h"

#include "rtf/qmRtfScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>

namespace lc::rtf {

namespace {

// Packs a destination into the untyped Value of a table entry. The number has a meaning only
// together with the entry's Action: 1 is Skip under EqmAction::Destination but kHiddenText under
// EqmAction::Hidden, so Action has to be looked at before Value is cast back. The table is built
// from the enumerators' names, so moving an enumerator changes the stored numbers along with it.
constexpr uint32_t Dest(EqmDestination d) {
    return static_cast<uint32_t>(d);
}

// The same packing for entries whose Action is EqmAction::List. Dest and Prop share one number
// space, so a Prop value paired with EqmAction::Destination would compile and be read as some
// unrelated destination; the helper and the action in a row have to agree.
constexpr uint32_t Prop(EqmListProp p) {
    return static_cast<uint32_t>(p);
}

// Words not listed here are ignored (their group's text is kept unless \* made it optional).
constexpr TqmKeyword kKeywords[] = {
    {"NeXTGraphic", EqmAction::Destination, Dest(EqmDestination::Attachment)},
    {"af", EqmAction::AssocFont, 0},
    {"aftncn", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"aftnnalc", EqmAction::NoteFormat, kEndnoteFormat | kNfcLowerLetter},
    {"aftnnar", EqmAction::NoteFormat, kEndnoteFormat | kNfcDecimal},
    {"aftnnauc", EqmAction::NoteFormat, kEndnoteFormat | kNfcUpperLetter},
    {"aftnnrlc", EqmAction::NoteFormat, kEndnoteFormat | kNfcLowerRoman},
    {"aftnnruc", EqmAction::NoteFormat, kEndnoteFormat | kNfcUpperRoman},
    {"aftnsep", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"aftnsepc", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"annotation", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ansi", EqmAction::Ansi, 0},
    {"ansicpg", EqmAction::AnsiCpg, 0},
    {"atnauthor", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"atndate", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"atnicn", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"atnid", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"atnparent", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"atnref", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"atntime", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"atrfend", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"atrfstart", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"author", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"background", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"bkmkend", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"bkmkstart", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"blipuid", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"bullet", EqmAction::Character, 0x2022},
    {"buptim", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"category", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"cell", EqmAction::Cell, 0},
    {"chftn", EqmAction::NoteMark, 0},
    {"colorschememapping", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"colortbl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"column", EqmAction::Par, 0},
    {"comment", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"company", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"cpg", EqmAction::Cpg, 0},
    {"creatim", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"datafield", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"datastore", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"defchp", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"deff", EqmAction::Deff, 0},
    {"deleted", EqmAction::Hidden, kDeletedText},
    {"defpap", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"do", EqmAction::Destination, Dest(EqmDestination::Shape)},
    {"doccomm", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"docvar", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"dptxbxtext", EqmAction::Destination, Dest(EqmDestination::TextBox)},
    {"emdash", EqmAction::Character, 0x2014},
    {"emspace", EqmAction::Character, 0x2003},
    {"endash", EqmAction::Character, 0x2013},
    {"enspace", EqmAction::Character, 0x2002},
    {"f", EqmAction::Font, 0},
    {"falt", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"fchars", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"fcharset", EqmAction::FCharset, 0},
    {"ffdeftext", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ffentrymcr", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ffexitmcr", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ffformat", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ffhelptext", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ffl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ffname", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ffstattext", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"field", EqmAction::Destination, Dest(EqmDestination::Field)},
    {"file", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"filetbl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"fldinst", EqmAction::Destination, Dest(EqmDestination::FieldInst)},
    {"fldrslt", EqmAction::Destination, Dest(EqmDestination::Text)},
    {"fontemb", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"fontfile", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"fonttbl", EqmAction::Destination, Dest(EqmDestination::FontTable)},
    {"footer", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"footerf", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"footerl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"footerr", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"footnote", EqmAction::Destination, Dest(EqmDestination::Note)},
    {"formfield", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ftnalt", EqmAction::EndNote, 0},
    {"ftncn", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ftnnalc", EqmAction::NoteFormat, kNfcLowerLetter},
    {"ftnnar", EqmAction::NoteFormat, kNfcDecimal},
    {"ftnnauc", EqmAction::NoteFormat, kNfcUpperLetter},
    {"ftnnrlc", EqmAction::NoteFormat, kNfcLowerRoman},
    {"ftnnruc", EqmAction::NoteFormat, kNfcUpperRoman},
    {"ftnsep", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ftnsepc", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"generator", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"gridtbl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"header", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"headerf", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"headerl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"headerr", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"hlinkbase", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"hsv", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ilvl", EqmAction::List, Prop(EqmListProp::Ilvl)},
    {"info", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"intbl", EqmAction::InTable, 0},
    {"itap", EqmAction::Itap, 0},
    {"keywords", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"latentstyles", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"lchars", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"ldblquote", EqmAction::Character, 0x201C},
    {"levelfollow", EqmAction::List, Prop(EqmListProp::LevelFollow)},
    {"levellegal", EqmAction::List, Prop(EqmListProp::LevelLegal)},
    {"levelnfc", EqmAction::List, Prop(EqmListProp::LevelNfc)},
    {"levelnfcn", EqmAction::List, Prop(EqmListProp::LevelNfc)},
    {"levelnorestart", EqmAction::List, Prop(EqmListProp::LevelNoRestart)},
    {"levelnumbers", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"levelstartat", EqmAction::List, Prop(EqmListProp::LevelStartAt)},
    {"leveltext", EqmAction::Destination, Dest(EqmDestination::LevelText)},
    {"lfolevel", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"line", EqmAction::Line, 0},
    {"linkval", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"list", EqmAction::Destination, Dest(EqmDestination::List)},
    {"listid", EqmAction::List, Prop(EqmListProp::ListId)},
    {"listlevel", EqmAction::Destination, Dest(EqmDestination::ListLevel)},
    {"listname", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"listoverride", EqmAction::Destination, Dest(EqmDestination::ListOverride)},
    {"listoverridetable", EqmAction::Destination, Dest(EqmDestination::ListTable)},
    {"listpicture", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"liststylename", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"listtable", EqmAction::Destination, Dest(EqmDestination::ListTable)},
    {"listtext", EqmAction::Destination, Dest(EqmDestination::ListText)},
    {"lquote", EqmAction::Character, 0x2018},
    {"ls", EqmAction::List, Prop(EqmListProp::Ls)},
    {"ltrmark", EqmAction::Character, 0x200E},
    {"mac", EqmAction::Mac, 0},
    {"manager", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"mhtmltag", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"mmathPict", EqmAction::Destination, Dest(EqmDestination::MathPicture)},
    {"mmathPr", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"moMath", EqmAction::Destination, Dest(EqmDestination::Math)},
    {"moMathPara", EqmAction::Destination, Dest(EqmDestination::Math)},
    {"mr", EqmAction::Destination, Dest(EqmDestination::MathRun)},
    {"nestcell", EqmAction::Cell, 0},
    {"nestrow", EqmAction::Row, 0},
    {"nesttableprops", EqmAction::Destination, Dest(EqmDestination::Text)},
    {"nextfile", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"nonesttables", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"nonshppict", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"objalias", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"objclass", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"objdata", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"object", EqmAction::Destination, Dest(EqmDestination::Object)},
    {"objname", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"objsect", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"objtime", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"oldcprops", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"oldpprops", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"oldsprops", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"oldtprops", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"operator", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"page", EqmAction::Par, 0},
    {"panose", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"par", EqmAction::Par, 0},
    {"pard", EqmAction::Pard, 0},
    {"password", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"passwordhash", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"pc", EqmAction::Pc, 0},
    {"pca", EqmAction::Pca, 0},
    {"pgdsctbl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"picprop", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"pict", EqmAction::Destination, Dest(EqmDestination::Picture)},
    {"plain", EqmAction::Plain, 0},
    {"pn", EqmAction::Destination, Dest(EqmDestination::Pn)},
    {"pncard", EqmAction::List, Prop(EqmListProp::PnDecimal)},
    {"pndec", EqmAction::List, Prop(EqmListProp::PnDecimal)},
    {"pnf", EqmAction::List, Prop(EqmListProp::PnFont)},
    {"pnlcltr", EqmAction::List, Prop(EqmListProp::PnLowerLetter)},
    {"pnlcrm", EqmAction::List, Prop(EqmListProp::PnLowerRoman)},
    {"pnlvl", EqmAction::List, Prop(EqmListProp::PnLevel)},
    {"pnlvlblt", EqmAction::List, Prop(EqmListProp::PnBullet)},
    {"pnlvlbody", EqmAction::List, Prop(EqmListProp::PnBody)},
    {"pnlvlcont", EqmAction::List, Prop(EqmListProp::PnCont)},
    {"pnord", EqmAction::List, Prop(EqmListProp::PnOrdinal)},
    {"pnordt", EqmAction::List, Prop(EqmListProp::PnOrdinal)},
    {"pnseclvl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"pnstart", EqmAction::List, Prop(EqmListProp::PnStart)},
    {"pntext", EqmAction::Destination, Dest(EqmDestination::ListText)},
    {"pntxta", EqmAction::Destination, Dest(EqmDestination::PnAfter)},
    {"pntxtb", EqmAction::Destination, Dest(EqmDestination::PnBefore)},
    {"pnucltr", EqmAction::List, Prop(EqmListProp::PnUpperLetter)},
    {"pnucrm", EqmAction::List, Prop(EqmListProp::PnUpperRoman)},
    {"printim", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"private", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"propname", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"protend", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"protstart", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"protusertbl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"pxe", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"qmspace", EqmAction::Character, 0x2005},
    {"rdblquote", EqmAction::Character, 0x201D},
    {"result", EqmAction::Destination, Dest(EqmDestination::Result)},
    {"revtbl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"revtim", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"row", EqmAction::Row, 0},
    {"rquote", EqmAction::Character, 0x2019},
    {"rsidtbl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"rtlmark", EqmAction::Character, 0x200F},
    {"rxe", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"sect", EqmAction::Sect, 0},
    {"shpinst", EqmAction::Destination, Dest(EqmDestination::Shape)},
    {"shppict", EqmAction::Destination, Dest(EqmDestination::Text)},
    {"shprslt", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"shptxt", EqmAction::Destination, Dest(EqmDestination::TextBox)},
    {"sn", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"sp", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"stylesheet", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"subject", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"sv", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"tab", EqmAction::Character, 0x0009},
    {"tc", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"tcn", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"template", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"themedata", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"title", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"trowd", EqmAction::RowStart, 0},
    {"txe", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"u", EqmAction::Unicode, 0},
    {"uc", EqmAction::Uc, 0},
    {"ud", EqmAction::Destination, Dest(EqmDestination::Ud)},
    {"upr", EqmAction::Destination, Dest(EqmDestination::Upr)},
    {"userprops", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"v", EqmAction::Hidden, kHiddenText},
    {"wgrffmtfilter", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"windowcaption", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"writereservation", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"writereservhash", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"xe", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"xform", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"xmlattrname", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"xmlattrvalue", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"xmlclose", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"xmlname", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"xmlnstbl", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"xmlopen", EqmAction::Destination, Dest(EqmDestination::Skip)},
    {"zwj", EqmAction::Character, 0x200D},
    {"zwnj", EqmAction::Character, 0x200C},
};

// Compares every name with all the names after it, 240 * 239 / 2 = 28,680 pairs, at compile time
// only. Comparing neighbours would not be enough: the table is not in strict alphabetical order
// (\deleted stands before \defpap), and nothing else here depends on its order either. The
// comparison is case-sensitive, so two names that differ only in case count as different words.
constexpr bool NamesUnique() {
    for (size_t i = 0; i < std::size(kKeywords); ++i)
        for (size_t j = i + 1; j < std::size(kKeywords); ++j)
            if (kKeywords[i].Name == kKeywords[j].Name)
                return false;
    return true;
}
// Stands before the slot check on purpose of its message: a name listed twice has the same prefix
// and length both times, hence the same slot under any multiplier, and the later assertion alone
// would send the maintainer searching for a multiplier that cannot exist.
static_assert(NamesUnique(), "a control word is listed twice");

// Every listed name in a slot of its own (the multiplier was searched for that, and the
// assertion below holds it), so that a lookup reads one slot and one entry and compares once,
// whether the word is known or not (most words of a document are not: \rtlch, \insrsid, ...).
constexpr std::array<uint16_t, keywords::kSlotCount> MakeSlots(bool& perfect) {
    // Zeroed because 0 is the mark of a free slot: the collision test below reads it, and a lookup
    // that lands on such a slot is led to entry 0. With 240 names, 3,856 of the 4,096 slots stay
    // that way.
    std::array<uint16_t, keywords::kSlotCount> slots{};
    // Overwrites whatever the caller passed in, so `perfect` is purely a result; the callers' own
    // starting value has no effect.
    perfect = true;
    // Walks kKeywords in the same order as MakeEntries does. The two arrays are tied together only
    // by this shared numbering, so a change to the order or the offset in one loop has to be made
    // in the other.
    for (size_t i = 0; i < std::size(kKeywords); ++i) {
        // Hash keeps the top 64 - 52 = 12 bits of the product, a number from 0 to 4095, so the
        // index fits kSlotCount without a check; changing the slot count means changing the shift
        // too. Length is mixed in because the first eight letters do not tell all names apart:
        // \levelnfc and \levelnfcn share them and differ only by length 8 against 9. Two names of
        // equal length with the same first eight letters would collide under every multiplier.
        uint16_t& slot =
            slots[keywords::Hash(WordPrefix(kKeywords[i].Name), kKeywords[i].Name.size())];
        // Has to run before the store below, which makes the slot nonzero. Once false, the result
        // stays false for the rest of the loop.
        perfect = perfect && slot == 0;
        // Shifted by one to keep 0 for free slots: \NeXTGraphic at index 0 is stored as 1, and
        // \zwnj at index 239 as 240. On a collision the later name replaces the earlier one, which
        // could then no longer be found.
        slot = static_cast<uint16_t>(i + 1);
    }
    // Returned even when names collided, so the array is only fit for lookups if `perfect` came
    // back true.
    return slots;
}

// Turns the reference result of MakeSlots into a plain constant that static_assert can take; the
// slots built on the way are thrown away.
constexpr bool IsPerfect() {
    bool perfect = false;
    MakeSlots(perfect);
    return perfect;
}
// Adding or renaming a word can trip this even though nothing else is wrong: a new name meets one
// of 240 taken slots out of 4,096 about 6 times in 100. A fresh multiplier seldom fits at once,
// since 28,680 pairs over 4,096 slots make about 7 collisions on average. It is changed in
// keywords::Hash alone, because the table and the lookup both call that function.
static_assert(IsPerfect(), "two control words share a slot: search another multiplier");

// FindKeyword reads the entry a slot names without a bounds check.
constexpr bool SlotsNameEntries() {
    // Only needed as an argument: whether the slots are free of collisions is settled by the
    // assertion above, and this function looks at the stored numbers alone.
    bool perfect = false;
    const auto slots = MakeSlots(perfect);
    // The largest number stored is the count of names, 240, while kEntryCount is written by hand
    // in the header as 241. With one more name and the constant left alone, the test becomes 241 <
    // 241 and the build stops, instead of a lookup reading past the end of kEntries.
    return std::ranges::all_of(slots, [](uint16_t slot) { return slot < keywords::kEntryCount; });
}
static_assert(SlotsNameEntries(), "a slot names no entry");

// Builds what a lookup compares against, entry i + 1 for name i. The value-initialised entry 0
// also has a null Keyword, so even an empty name whose prefix and length did match it would get
// nullptr, the answer for an unknown word.
constexpr std::array<keywords::TqmEntry, std::size(kKeywords) + 1> MakeEntries() {
    // Entry 0 is the empty slot's: no name has length 0.
    std::array<keywords::TqmEntry, std::size(kKeywords) + 1> entries{};
    // Each entry keeps a pointer into kKeywords, not a copy; the table is a constant of static
    // storage, so the pointers hold for the whole run of the program.
    for (size_t i = 0; i < std::size(kKeywords); ++i) {
        // \listoverridetable, 17 letters, is split into "listover" for Prefix and "ridetabl" for
        // Second; the final "e" is in neither, and FindKeyword compares it through Keyword->Name.
        // For \par Second is 0 and is not read, as the lookup turns to it only above eight
        // letters. The length test is also what keeps substr(8) from throwing on shorter names,
        // which would end the compile-time evaluation.
        const std::string_view name = kKeywords[i].Name;
        // Letters 9 to 16 of the longer names, compared the same way (\ldblquote, ...).
        entries[i + 1] = {WordPrefix(name), name.size() > 8 ? WordPrefix(name.substr(8)) : 0,
                          &kKeywords[i], name.size()};
    }
    return entries;
}

// Control symbols are kept out of kKeywords, so they take no slot and do not count towards
// kEntryCount. FindSymbol reads the first character of each name, so a name here is exactly one
// character long. A Drop entry is not the same as no entry: the caller gets a keyword that says to
// write nothing, where an unlisted symbol such as '*' gives nullptr.
constexpr TqmKeyword kSymbols[] = {
    {"~", EqmAction::Character, 0x00A0}, {"_", EqmAction::Character, 0x2011},
    {"-", EqmAction::Drop, 0},           {"|", EqmAction::Drop, 0},
    {":", EqmAction::Drop, 0},
};

} // namespace

namespace keywords {

// Declared extern in the header, which gives it the external linkage that the inline FindKeyword
// needs from other translation units. The lambda exists because MakeSlots wants a variable to
// report into. Its result is a constant expression, so the array is filled before any dynamic
// initialisation runs and a lookup from another static object's constructor already finds it
// complete.
const std::array<uint16_t, kSlotCount> kSlots = [] {
    // Not looked at afterwards: the assertion on IsPerfect has already held for the same
    // computation.
    bool perfect = false;
    return MakeSlots(perfect);
}();
// Catches a constant that is too large as well as one too small; the slot check above notices only
// the latter. After adding or removing a word, kEntryCount in the header has to follow.
static_assert(std::size(kKeywords) + 1 == kEntryCount, "kEntryCount is the number of names + 1");
// MakeEntries sizes its array from the table and this one is sized from kEntryCount, so the two
// types match only while the assertion above holds.
const std::array<TqmEntry, kEntryCount> kEntries = MakeEntries();

} // namespace keywords

// For callers that have only the name; the inline overload in the header does the search. The
// result points into the constant table: it stays valid throughout and is not the caller's to
// free.
const TqmKeyword* FindKeyword(std::string_view name) {
    // The entries were built with WordPrefix and the lookup computes its key with LoadWordPrefix,
    // so the two have to give the same number for the same letters. If they drifted apart, listed
    // words would quietly be treated as unknown.
    return FindKeyword(name, LoadWordPrefix(name));
}

// A plain scan over five entries, with no hash and no prefix involved. The pointer returned has
// the same lifetime as one from FindKeyword.
const TqmKeyword* FindSymbol(char symbol) {
    for (const auto& k : kSymbols)
        if (k.Name[0] == symbol)
            return &k;
    return nullptr;
}

} // namespace lc::rtf
