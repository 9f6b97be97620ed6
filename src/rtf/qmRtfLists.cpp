// The list table, list overrides, \pn numbering and the formatting of list numbers.
#include "rtf/qmRtfLists.h"

#include "platform/qmText.h"

#include <algorithm>
#include <limits>

namespace lc::rtf {

namespace {

// Text of a level or \pn beyond this many characters is dropped.
constexpr size_t kMaxText = 64;

// Zero, negative numbers and 4000 upwards come back as decimal digits, so the result is never
// empty.
std::string Roman(int32_t n, bool upper) {
    static constexpr std::pair<int32_t, const char*> kParts[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string s;
    // Numbers past a few thousand are not written in roman numerals by anyone.
    if (n <= 0 || n >= 4000)
        return std::to_string(n);
    // The table runs from large to small and holds the subtractive pairs, so taking the largest
    // part that fits gives the usual form: 1994 becomes m, cm, xc, iv.
    for (const auto& [value, text] : kParts)
        for (; n >= value; n -= value)
            s += text;
    if (upper)
        for (char& c : s)
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Word's letters: a..z, then aa..zz, then aaa..
std::string Letters(int32_t n, bool upper) {
    if (n <= 0)
        return std::to_string(n);
    // The remainder picks the letter and the quotient how often it repeats: 28 gives index 1 and
    // two letters, "bb". The cap of 16 keeps a huge counter from building a huge string; from 417
    // on the length no longer grows.
    const char letter = static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26);
    return std::string(static_cast<size_t>(std::min((n - 1) / 26 + 1, 16)), letter);
}

std::string Ordinal(int32_t n) {
    const int32_t tens = n % 100;
    const int32_t ones = n % 10;
    // 11, 12 and 13 take "th" in every hundred, so the last two digits are tested before the last
    // one: 112 is "112th", but 121 is "121st".
    const char* suffix = "th";
    if (tens < 11 || tens > 13)
        suffix = ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

// A counter at the largest number stays there, as a word processor's does.
int32_t Next(int32_t counter) {
    // Adding one to the maximum would overflow a signed integer, which is undefined.
    return counter == std::numeric_limits<int32_t>::max() ? counter : counter + 1;
}

void AddUnit(std::vector<uint32_t>& text, uint32_t unit) {
    if (text.size() < kMaxText)
        text.push_back(unit);
}

// Units stay raw until a number is written, so the font that decodes them may arrive after the
// text.
void AppendDecoded(std::string& out, const std::vector<uint32_t>& units, size_t from, size_t to,
                   int32_t font, IListTextDecoder& decoder) {
    for (size_t i = from; i < to && i < units.size(); ++i)
        AppendUtf8(out, decoder.Decode(font, units[i]));
}

} // namespace

std::string FormatNumber(int32_t n, uint8_t format) {
    switch (format) {
    case kNfcUpperRoman:
        return Roman(n, true);
    case kNfcLowerRoman:
        return Roman(n, false);
    case kNfcUpperLetter:
        return Letters(n, true);
    case kNfcLowerLetter:
        return Letters(n, false);
    case kNfcOrdinal:
        return Ordinal(n);
    case kNfcLeadingZero:
        // Only 0 to 9 are padded: 7 gives "07", 10 stays "10" and negative numbers get no zero.
        return n >= 0 && n < 10 ? std::string{'0', static_cast<char>('0' + n)} : std::to_string(n);
    case kNfcBullet:
    case kNfcNone:
        return {};
    default:
        return std::to_string(n);
    }
}

// A list still in FDefining, one that no ListId has stored, is discarded here.
void TqmRtfLists::BeginList() {
    FDefining = TqmList{};
    FCurrent = &FDefining;
    FInOverride = false;
}

void TqmRtfLists::BeginLevel() {
    if (FCurrent && FCurrent->LevelCount < kLevels)
        FCurrent->Levels[FCurrent->LevelCount++] = TqmLevel{};
}

void TqmRtfLists::BeginOverride() {
    // With no current list, level keywords inside an override find no level and change nothing.
    FCurrent = nullptr;
    FInOverride = true;
    FOverrideId = 0;
}

void TqmRtfLists::BeginPn() {
    // Only the properties are reset. FPnCounters and FPnStarted live on, so numbering continues
    // from one \pn group to the next.
    FPn = TqmPn{};
}

TqmRtfLists::TqmLevel* TqmRtfLists::CurrentLevel() {
    if (!FCurrent || FCurrent->LevelCount == 0)
        return nullptr;
    return &FCurrent->Levels[FCurrent->LevelCount - 1];
}

void TqmRtfLists::AddLevelText(uint32_t unit) {
    if (TqmLevel* level = CurrentLevel())
        AddUnit(level->Text, unit);
}

void TqmRtfLists::AddPnText(bool after, uint32_t unit) {
    AddUnit(after ? FPn.After : FPn.Before, unit);
}

void TqmRtfLists::SetLevelFont(int32_t font) {
    if (TqmLevel* level = CurrentLevel())
        level->Font = font;
}

void TqmRtfLists::Property(EqmListProp prop, bool hasParam, int32_t param) {
    TqmLevel* level = CurrentLevel();
    switch (prop) {
    case EqmListProp::ListId:
        // The same keyword names the list an override refers to, or the list being defined,
        // depending on where it stands.
        if (FInOverride) {
            FOverrideId = param;
        } else if (FCurrent == &FDefining && (FLists.size() < kMaxLists || FLists.count(param))) {
            // Later levels must reach the stored list, so FCurrent moves to the map's element; its
            // address survives later insertions. A repeated id replaces the earlier list, and a
            // second id within one list is ignored because FCurrent has already moved.
            FCurrent = &(FLists[param] = std::move(FDefining));
        }
        return;
    case EqmListProp::Ls:
        // The id read so far is stored, so ListId has to come before Ls. A full table still
        // accepts a change to an entry it has.
        if (FInOverride && (FOverrides.size() < kMaxLists || FOverrides.count(param)))
            FOverrides[param] = FOverrideId;
        return;
    case EqmListProp::LevelNfc:
        // Clamping comes before the narrowing: 256 would otherwise wrap to 0, which is decimal.
        if (level)
            level->Format = static_cast<uint8_t>(std::clamp(param, 0, 255));
        return;
    case EqmListProp::LevelStartAt:
        if (level)
            level->StartAt = param;
        return;
    case EqmListProp::LevelFollow:
        if (level)
            level->Follow = static_cast<uint8_t>(std::clamp(param, 0, 2));
        return;
    case EqmListProp::LevelNoRestart:
        // A bare keyword switches the property on; only an explicit 0 switches it off.
        if (level)
            level->NoRestart = !hasParam || param != 0;
        return;
    case EqmListProp::LevelLegal:
        if (level)
            level->Legal = !hasParam || param != 0;
        return;
    case EqmListProp::PnLevel:
        // The level indexes FPnCounters directly, and 10 and 11 are taken by body and bullet
        // numbering.
        FPn.Level = std::clamp(param, 1, 9);
        return;
    case EqmListProp::PnBody:
        FPn.Level = 10;
        return;
    case EqmListProp::PnBullet:
        FPn.Level = 11;
        return;
    case EqmListProp::PnCont:
        FPn.Level = 0;
        return;
    case EqmListProp::PnDecimal:
        FPn.Format = kNfcDecimal;
        return;
    case EqmListProp::PnUpperRoman:
        FPn.Format = kNfcUpperRoman;
        return;
    case EqmListProp::PnLowerRoman:
        FPn.Format = kNfcLowerRoman;
        return;
    case EqmListProp::PnUpperLetter:
        FPn.Format = kNfcUpperLetter;
        return;
    case EqmListProp::PnLowerLetter:
        FPn.Format = kNfcLowerLetter;
        return;
    case EqmListProp::PnOrdinal:
        FPn.Format = kNfcOrdinal;
        return;
    case EqmListProp::PnStart:
        FPn.StartAt = param;
        return;
    case EqmListProp::PnFont:
        FPn.Font = param;
        return;
    case EqmListProp::Ilvl:
        return;
    }
}

void TqmRtfLists::Advance(TqmList& list, size_t ilvl) {
    // A level's first use, or its first after a reset, gives StartAt itself. With StartAt 1, three
    // items at level 1 give 1, 2, 3; an item at level 0 clears Started, and the next one at level
    // 1 gives 1 again.
    list.Counters[ilvl] =
        list.Started[ilvl] ? Next(list.Counters[ilvl]) : list.Levels[ilvl].StartAt;
    list.Started[ilvl] = true;
    for (size_t i = ilvl + 1; i < list.LevelCount; ++i)
        if (!list.Levels[i].NoRestart)
            list.Started[i] = false;
}

std::string TqmRtfLists::ListNumber(int32_t ls, int32_t ilvl, IListTextDecoder& decoder) {
    const auto override = FOverrides.find(ls);
    if (override == FOverrides.end())
        return {};
    const auto found = FLists.find(override->second);
    if (found == FLists.end() || ilvl < 0 || static_cast<size_t>(ilvl) >= found->second.LevelCount)
        return {};
    // Counters belong to the list, not to the override, so two \ls values with the same list id
    // continue each other's numbering.
    TqmList& list = found->second;
    const size_t at = static_cast<size_t>(ilvl);
    // Counting comes before the text is looked at: a paragraph whose level has no text still uses
    // up a number.
    Advance(list, at);
    const TqmLevel& level = list.Levels[at];
    // The length calculation reads the first unit and subtracts one from the size, so it needs a
    // text that is not empty.
    if (level.Text.empty())
        return {};
    // The first character of the level text is its length; characters below 9 stand for the
    // numbers of those levels.
    const size_t length = std::min<size_t>(level.Text[0] & 0xFF, level.Text.size() - 1);
    std::string out;
    // With units 3, 0, '.', 1, decimal formats and counters at 2 and 5, the loop writes "2.5".
    for (size_t i = 1; i <= length; ++i) {
        const uint32_t unit = level.Text[i];
        if (unit < kLevels && level.Format == kNfcBullet) {
            // A bullet level that numbers instead of naming its bullet gets the common one.
            out = "\u2022";
            break;
        }
        // A placeholder for a level the list does not define matches neither branch and writes
        // nothing.
        if (unit < kLevels && unit < list.LevelCount) {
            const TqmLevel& shown = list.Levels[unit];
            // A level not yet used shows its start value without being started, so its own first
            // paragraph still gets that value.
            const int32_t n = list.Started[unit] ? list.Counters[unit] : shown.StartAt;
            out += FormatNumber(n, level.Legal ? kNfcDecimal : shown.Format);
        } else if (unit >= kLevels) {
            AppendDecoded(out, level.Text, i, i + 1, level.Font, decoder);
        }
    }
    // The separator is added even when the text gave nothing, as with a length of 0.
    if (level.Follow == 0)
        out += '\t';
    else if (level.Follow == 1)
        out += ' ';
    return out;
}

// Reads only: asking for the font leaves the counters alone, unlike ListNumber.
int32_t TqmRtfLists::LevelFont(int32_t ls, int32_t ilvl, int32_t none) const {
    const auto override = FOverrides.find(ls);
    if (override == FOverrides.end())
        return none;
    const auto found = FLists.find(override->second);
    if (found == FLists.end() || ilvl < 0 || static_cast<size_t>(ilvl) >= found->second.LevelCount)
        return none;
    const int32_t font = found->second.Levels[static_cast<size_t>(ilvl)].Font;
    return font < 0 ? none : font;
}

std::string TqmRtfLists::PnNumber(IListTextDecoder& decoder) {
    // An unnumbered paragraph returns before any counter moves, so the numbering resumes after it.
    if (FPn.Level == 0)
        return {};
    const auto at = static_cast<size_t>(FPn.Level);
    // Body and bullet numbering have slots of their own, 10 and 11, which the outline reset does
    // not reach.
    int32_t& counter = FPnCounters[at];
    counter = FPnStarted[at] ? Next(counter) : FPn.StartAt;
    FPnStarted[at] = true;
    // A shallower outline level starts the deeper ones anew.
    if (FPn.Level < 10)
        for (size_t i = at + 1; i < 10; ++i)
            FPnStarted[i] = false;
    std::string out;
    AppendDecoded(out, FPn.Before, 0, FPn.Before.size(), FPn.Font, decoder);
    // A bullet consists of the text before and after alone; its counter advances but is not shown.
    if (FPn.Level != 11)
        out += FormatNumber(counter, FPn.Format);
    AppendDecoded(out, FPn.After, 0, FPn.After.size(), FPn.Font, decoder);
    return out + '\t';
}

} // namespace lc::rtf
