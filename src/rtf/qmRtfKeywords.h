// The control words the reader acts on, as a constant table.
#pragma once

#include "rtf/qmRtfLists.h"
#include "rtf/qmRtfScan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lc::rtf {

// What a group becomes when its first control word is a destination. The list structure
// stands last, from ListTable on: IsListStructure counts on it.
enum class EqmDestination : uint8_t {
    Text,         // text kept (the body, field results, list text, ...)
    Skip,         // nothing in the group reaches the output
    FontTable,    // font definitions: numbers, charsets, names
    Picture,      // one space, the data skipped
    Object,       // its own text and its result's, or one space when they have none
    Result,       // an object's result
    Math,         // an equation: nothing but the text of its runs
    MathRun,      // a run of an equation's text
    MathPicture,  // the picture of an equation: one space when the equation gave no text
    Attachment,   // an attached file (NeXT/Apple): one space, its name and placeholder skipped
    Upr,          // the ANSI alternative of \ud: skipped except for its \ud group
    Ud,           // the Unicode alternative inside \upr: text
    Note,         // a footnote or endnote: text written after the body
    Shape,        // a drawing object: skipped except for its text box
    TextBox,      // the text of a shape: written as paragraphs of their own
    Field,        // a field: its result is text
    FieldInst,    // a field's instruction: kept aside, never written
    ListText,     // \listtext, \pntext: the paragraph's number as its writer gave it
    ListTable,    // the list table or the list override table: structure only
    List,         // one list of the list table
    ListLevel,    // one level of a list
    LevelText,    // a level's number template
    ListOverride, // one list override: \ls to \listid
    Pn,           // a paragraph's \pn numbering
    PnBefore,     // \pntxtb: text before the number
    PnAfter,      // \pntxta: text after the number
};

// The groups the lists are read from: their words and groups build the lists, never text.
constexpr bool IsListStructure(EqmDestination d) {
    return d >= EqmDestination::ListTable;
}

// What a control word does; the actions up to Row give text or structure.
enum class EqmAction : uint8_t {
    Destination, // Value is an EqmDestination
    Character,   // Value is the code point written
    Drop,        // a symbol that gives no text (\- optional hyphen, \| \: index marks)
    Par,         // paragraph end (\par, \page, \column)
    Sect,        // section end: a paragraph end unless one was just written
    Line,
    Cell,
    Row,
    Plain,
    Hidden,   // Value is kHiddenText or kDeletedText
    Pard,     // paragraph properties back to their defaults
    InTable,  // \intbl: the paragraph is in a table cell
    Itap,     // \itapN: the paragraph's table nesting depth
    List,     // Value is an EqmListProp
    NoteMark, // \chftn: an automatic note number
    EndNote,  // \ftnalt: the note is an endnote
    Font,
    AssocFont, // \afN: the font of the script that \loch, \hich, \dbch or \rtlch name
    Uc,
    Unicode,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    FCharset,
    Cpg,
    NoteFormat, // Value is a \levelnfc number format, kEndnoteFormat set for endnotes
    RowStart,   // \trowd: a table row's definition, after which text is in the row until \row
};

// Why text is left out: hidden, or deleted in a tracked change (the text is the document
// with its changes accepted: moved-from text is deleted too, inserted text is kept).
inline constexpr uint8_t kHiddenText = 1;
inline constexpr uint8_t kDeletedText = 2;

// A NoteFormat keyword's flag for the endnotes' format (\aftnn...).
inline constexpr uint32_t kEndnoteFormat = 0x100;

struct TqmKeyword {
    std::string_view Name;
    EqmAction Action;
    uint32_t Value;
};

namespace keywords {

// A listed name as it is compared: its first eight letters and the next eight as WordPrefix
// gives them, and its length.
struct TqmEntry {
    uint64_t Prefix;
    uint64_t Second;
    const TqmKeyword* Keyword;
    size_t Length;
};

inline constexpr size_t kSlotCount = 4096;
// The listed names and the empty slot's entry.
inline constexpr size_t kEntryCount = 241;

constexpr size_t Hash(uint64_t prefix, size_t length) {
    return static_cast<size_t>(((prefix ^ length) * 0xCB1E73D03829ADA9u) >> 52);
}

// For each slot the index of its entry, 0 for none; entry 0 matches no name.
extern const std::array<uint16_t, kSlotCount> kSlots;
extern const std::array<TqmEntry, kEntryCount> kEntries;

} // namespace keywords

// The entry for `name` (case-sensitive, as RTF is), or nullptr for a word the reader ignores.
const TqmKeyword* FindKeyword(std::string_view name);

// The same, given the name's WordPrefix as the tokenizer found it. Inline: it runs for every
// control word.
[[gnu::always_inline]] inline const TqmKeyword* FindKeyword(std::string_view name,
                                                            uint64_t prefix) {
    // Every slot holds the index of an entry, as the table is built: no bounds to check.
    const keywords::TqmEntry& e =
        keywords::kEntries.data()[keywords::kSlots[keywords::Hash(prefix, name.size())]];
    // Most names are eight letters or fewer: their prefix and length say it all.
    if (e.Prefix != prefix || e.Length != name.size())
        return nullptr;
    if (name.size() > 8 && (LoadWordPrefix(name.substr(8)) != e.Second ||
                            (name.size() > 16 && e.Keyword->Name.substr(16) != name.substr(16))))
        return nullptr;
    return e.Keyword;
}

// The entry for a control symbol such as '~' or '-', or nullptr.
const TqmKeyword* FindSymbol(char symbol);

} // namespace lc::rtf
