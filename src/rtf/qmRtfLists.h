// List numbers and bullets generated from the list table or \pn paragraph numbering.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lc::rtf {

// A property of the list table, a list paragraph or \pn numbering (a keyword's value).
enum class EqmListProp : uint8_t {
    ListId,
    LevelNfc,
    LevelStartAt,
    LevelFollow,
    LevelNoRestart,
    LevelLegal,
    Ls,
    Ilvl,
    PnLevel,  // \pnlvlN, an outline level
    PnBody,   // \pnlvlbody: simple numbering
    PnBullet, // \pnlvlblt
    PnCont,   // \pnlvlcont: no number
    PnDecimal,
    PnUpperRoman,
    PnLowerRoman,
    PnUpperLetter,
    PnLowerLetter,
    PnOrdinal,
    PnStart,
    PnFont,
};

// Number formats, as \levelnfc gives them.
inline constexpr uint8_t kNfcDecimal = 0;
inline constexpr uint8_t kNfcUpperRoman = 1;
inline constexpr uint8_t kNfcLowerRoman = 2;
inline constexpr uint8_t kNfcUpperLetter = 3;
inline constexpr uint8_t kNfcLowerLetter = 4;
inline constexpr uint8_t kNfcOrdinal = 5;
inline constexpr uint8_t kNfcLeadingZero = 22;
inline constexpr uint8_t kNfcBullet = 23;
inline constexpr uint8_t kNfcNone = 255;

// Decodes a character of list text: a byte (below 256) in `font`, or a \u value (kUnicodeUnit
// set) that may need the font's symbol table.
class IListTextDecoder {
public:
    static constexpr uint32_t kUnicodeUnit = 0x80000000u;
    virtual ~IListTextDecoder() = default;
    virtual char32_t Decode(int32_t font, uint32_t unit) = 0;
};

// Keeps the list table, the overrides and the counters of one document. Its memory is bounded:
// lists, overrides and the text of each level have ceilings.
class TqmRtfLists {
public:
    static constexpr size_t kMaxLists = 1024;
    static constexpr size_t kLevels = 9;

    // Structure of the list table and of \pn groups, in document order.
    void BeginList();
    void BeginLevel();
    void BeginOverride();
    void BeginPn();
    // A character of \leveltext or of \pntxtb / \pntxta (`after`).
    void AddLevelText(uint32_t unit);
    void AddPnText(bool after, uint32_t unit);
    void SetLevelFont(int32_t font);
    // A property inside the list table or a \pn group.
    void Property(EqmListProp prop, bool hasParam, int32_t param);

    // The number or bullet and what follows it for a paragraph of list `ls` at level `ilvl`,
    // advancing the counters; empty when the list is unknown or has no number there.
    std::string ListNumber(int32_t ls, int32_t ilvl, IListTextDecoder& decoder);
    // The font of level `ilvl` of list `ls`, or `none` when it has none or is unknown.
    int32_t LevelFont(int32_t ls, int32_t ilvl, int32_t none) const;
    // The same for the paragraph numbering of the last \pn group.
    std::string PnNumber(IListTextDecoder& decoder);

private:
    struct TqmLevel {
        uint8_t Format = kNfcDecimal;
        int32_t StartAt = 1;
        uint8_t Follow = 0; // TAB, space, nothing
        bool NoRestart = false;
        bool Legal = false;
        int32_t Font = -1;
        std::vector<uint32_t> Text; // its first unit is the length
    };
    struct TqmList {
        std::array<TqmLevel, kLevels> Levels;
        size_t LevelCount = 0;
        // The number each level gave last, once it has started.
        std::array<int32_t, kLevels> Counters{};
        std::array<bool, kLevels> Started{};
    };
    struct TqmPn {
        int Level = 0; // 1..9 outline, 10 body, 11 bullet, 0 none
        uint8_t Format = kNfcDecimal;
        int32_t StartAt = 1;
        int32_t Font = -1;
        std::vector<uint32_t> Before;
        std::vector<uint32_t> After;
    };

    TqmLevel* CurrentLevel();
    // Advances level `ilvl` of `list` and resets the levels below it.
    static void Advance(TqmList& list, size_t ilvl);

    std::unordered_map<int32_t, TqmList> FLists;
    std::unordered_map<int32_t, int32_t> FOverrides; // \ls -> \listid
    // The list being defined: its \listid mostly comes after its levels, which go here until
    // then, and to the list itself after.
    TqmList FDefining;
    TqmList* FCurrent = nullptr;
    int32_t FOverrideId = 0;
    bool FInOverride = false;
    TqmPn FPn;
    std::array<int32_t, 12> FPnCounters{};
    std::array<bool, 12> FPnStarted{};
};

// `n` in a number format: 1, I, i, A, a, 01, 1st.
std::string FormatNumber(int32_t n, uint8_t format);

} // namespace lc::rtf
