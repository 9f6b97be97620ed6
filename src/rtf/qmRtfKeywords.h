// The control words the reader acts on, as a constant table.
#pragma once

#include "rtf/qmRtfLists.h"

#include <cstdint>
#include <string_view>

namespace lc::rtf {

// What a group becomes when its first control word is a destination.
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

// The entry for `name` (case-sensitive, as RTF is), or nullptr for a word the reader ignores.
const TqmKeyword* FindKeyword(std::string_view name);

// The entry for a control symbol such as '~' or '-', or nullptr.
const TqmKeyword* FindSymbol(char symbol);

} // namespace lc::rtf
