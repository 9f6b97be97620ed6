// The listener that keeps the group states and turns the tokens of a document into text.
#pragma once

#include "rtf/qmRtfCodePage.h"
#include "rtf/qmRtfKeywords.h"
#include "rtf/qmRtfTextWriter.h"
#include "rtf/qmRtfTokenizer.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace lc::rtf {

// Reads one document. Memory stays bounded whatever the input: nested groups that share a
// state share one stack entry, and the distinct states, the font table and the scratch
// buffer have fixed ceilings.
class TqmRtfReader final : public IRtfListener, private IListTextDecoder {
public:
    // Nested fields whose instructions are kept; deeper ones are read as plain groups.
    static constexpr size_t kMaxFields = 32;
    // Distinct nested states kept; a change that would need more is ignored.
    static constexpr size_t kMaxStates = 10000;
    // Font definitions beyond this many are ignored.
    static constexpr size_t kMaxFonts = 4096;
    // No font at all (an unset associated font, a list level without one).
    static constexpr int32_t kNoFont = INT32_MIN;

    explicit TqmRtfReader(TqmRtfTextWriter& writer);

    // Whether footnotes and endnotes, and the marks that refer to them, are written (the
    // default); call before the first token.
    void KeepNotes(bool keep) { FKeepNotes = keep; }

    void OnGroupStart() override;
    void OnGroupEnd() override;
    void OnControlWord(std::string_view name, bool hasParam, int32_t param) override;
    // The tokenizer's way in: `prefix` is the name's WordPrefix, which it has at hand, and the
    // parameter is worked out only for a word the reader acts on. Inlined into the tokenizer
    // (both are built in one file): it runs for every control word. True when the word made
    // the group a skipped destination, which stays skipped to its end with nothing in it read:
    // the tokenizer may count its braces instead of reading its tokens.
    template <class TParam>
    [[gnu::always_inline]] inline bool OnControlWord(std::string_view name, uint64_t prefix,
                                                     const TParam& param);
    void OnControlSymbol(char symbol) override;
    void OnHexBytes(std::string_view bytes) override;
    void OnText(std::string_view bytes, size_t ascii) override;
    void OnBinary(uint64_t length) override;
    bool WantsText() const override;
    bool Done() const override { return FDone; }

    // Ends the document: the notes follow the body, and everything goes to the writer.
    void Finish();

private:
    enum class EqmNote : uint8_t { None, Foot, End };

    // Collects the text of one kind of note until the body is done.
    class TqmNoteSink : public ITextSink {
    public:
        void Write(std::string_view utf8) override { Text.append(utf8); }
        std::string Text;
    };

    // What a group inherits from its parent and loses at its closing brace.
    struct TqmGroupState {
        EqmDestination Destination = EqmDestination::Text;
        int32_t Font = -1; // -1: the document's default font
        int32_t AssocFont = kNoFont;
        int32_t UnicodeSkip = 1;
        // Why the group's text is left out: hidden (\v, kHiddenText), a tracked deletion
        // (\deleted, kDeletedText), or both; 0 when it is kept.
        uint8_t Hidden = 0;
        // In a table cell, where paragraph ends, line breaks and TABs separate words only.
        bool InCell = false;
        // Inside a footnote or endnote, whose text is written after the body.
        EqmNote Note = EqmNote::None;
        // Inside a text box, whose paragraphs stand apart from the text around the shape.
        bool TextBox = false;
        // Inside a list label (\listtext, \pntext), whose bullets are never private-use codes.
        bool Label = false;
        // The paragraph's list (\ls, 0 for none) and level in it.
        int32_t List = 0;
        int32_t ListLevel = 0;
        bool operator==(const TqmGroupState&) const = default;
    };
    enum class EqmField : uint8_t { Field, Object, Math };
    // A field, object or equation being read: where its group ends, a field's instruction,
    // whether its result has text.
    struct TqmField {
        size_t Depth = 0;
        std::string Instruction;
        bool ResultText = false;
        EqmField Kind = EqmField::Field;
        // The lead byte of a double-byte character of the instruction, 0 when none waits.
        uint8_t Lead = 0;
    };
    // A state and how many more nested groups share it unchanged.
    struct TqmStackEntry {
        TqmGroupState State;
        size_t Repeat = 0;
    };
    struct TqmFont {
        int32_t Charset = -1;
        int32_t CodePage = 0;
        std::string Name; // its start only, enough to tell the symbol fonts apart
        bool NameDone = false;
    };

    const TqmGroupState& State() const { return FStack.back().State; }
    // In a table cell, where paragraph ends, line breaks and TABs separate words only: by the
    // paragraph's \intbl, or between a row's \trowd and its \row (some writers give no
    // \intbl), but for a note's text.
    bool InCell() const { return State().InCell || (FInRow && State().Note == EqmNote::None); }
    // Makes `next` the state of the innermost group.
    void Change(const TqmGroupState& next);
    // Changes the state of the innermost group by `change`: in place when no other group
    // shares it (most words that set a property), else as Change does.
    template <class TChange> void ChangeBy(TChange change) {
        TqmStackEntry& top = FStack.back();
        if (top.Repeat == 0) {
            change(top.State);
            return;
        }
        TqmGroupState next = top.State;
        change(next);
        Change(next);
    }
    bool Ignoring() const { return FStack.empty(); }
    // A skipped destination stays skipped to its end, and nothing in it is read.
    bool SkipsGroup() const { return !Ignoring() && State().Destination == EqmDestination::Skip; }
    // True when text of the current group reaches the output.
    bool Writing() const;
    bool ConsumeSkipped();

    // The writer the current group's text goes to: the body's or a note kind's.
    TqmRtfTextWriter& Out() {
        switch (State().Note) {
        case EqmNote::Foot:
            return FFootnotes;
        case EqmNote::End:
            return FEndnotes;
        case EqmNote::None:
            if (FBodyMarkPending)
                ResolveBodyMark(EqmNote::Foot);
            break;
        }
        return FWriter;
    }
    void SetDestination(EqmDestination d);
    // In a group that is not text, that group decides what a destination opened in it
    // becomes; false, with nothing done, when the group is text.
    bool SetNestedDestination(TqmGroupState& s, EqmDestination d);
    void SetDestinationInText(TqmGroupState& s, EqmDestination d);
    // Starts in the text what an equation, object, picture or attachment needs before its
    // end is known; the destination its group gets.
    EqmDestination StartEmbedded(EqmDestination d);
    void StartNote(TqmGroupState s);
    // False when too many are open already.
    bool StartField(EqmField kind);
    // The character after an attachment's group stands in for it and is dropped.
    bool DropPlaceholder() {
        const bool drop = FDropPlaceholder;
        FDropPlaceholder = false;
        return drop;
    }
    // The instruction is kept as UTF-8: its bytes decoded by the font's code page (ASCII as it
    // is, whatever the font), its \u values as they are.
    void AddInstruction(std::string_view bytes);
    void AddInstructionByte(uint8_t b);
    void AddInstructionChar(char32_t cp);
    void EndField();
    void MarkResultText() {
        if (FLabelFresh)
            LabelShown();
        if (!FFields.empty())
            FFields.back().ResultText = true;
    }
    // Turns `s` into the state of a text box's group.
    void StartTextBox(TqmGroupState& s);
    void TextBoxEdge();
    void NoteMark();
    // Writes the body's waiting mark, numbered as a note of `kind`.
    void ResolveBodyMark(EqmNote kind);
    int32_t NextNoteNumber(EqmNote kind);
    std::string NoteMarkText(int32_t n, EqmNote kind) const;
    void DoAction(const TqmKeyword& k, bool hasParam, int32_t param);
    // A paragraph, section, line, cell or row end; a row's also leaves the table.
    void BreakAction(EqmAction a);
    // \plain, hidden text, fonts and \uc of the current group.
    void SetCharacterProperty(const TqmKeyword& k, bool hasParam, int32_t param);
    // \pard, table membership and a row's start.
    void SetParagraphProperty(EqmAction a, bool hasParam, int32_t param);
    // Note formats, the font table's code pages, the document's code page and default font.
    void SetDocumentProperty(const TqmKeyword& k, int32_t param);
    // Destinations of the list table and of \pn groups, from state `s`.
    void SetListDestination(TqmGroupState& s, EqmDestination d);
    void ListProperty(EqmListProp prop, bool hasParam, int32_t param);
    // A character of list text being read, when the group is one: a byte or a \u value.
    bool CaptureListText(uint32_t unit) {
        // Inline: every byte of text asks, and almost none is list text.
        const EqmDestination d = State().Destination;
        return (d == EqmDestination::LevelText || d == EqmDestination::PnBefore ||
                d == EqmDestination::PnAfter) &&
               AddListText(unit);
    }
    // CaptureListText for a group that is list text.
    bool AddListText(uint32_t unit);
    // The label shows something: the TABs it held back go first.
    void LabelShown();
    // Before a paragraph's first text: its number, unless its writer gave one.
    void ParagraphText() {
        if (FParagraphFresh && State().Note == EqmNote::None)
            NumberParagraph();
    }
    void NumberParagraph();
    char32_t Decode(int32_t font, uint32_t unit) override;
    // A list label's private-use character through the first of `fonts` that is a symbol
    // font, else the bullet it usually stands for.
    char32_t LabelCharacter(char32_t cp, std::initializer_list<int32_t> fonts);
    // What symbol font `font` (kNoFont: none) makes of private-use `cp`; 0 when it is none.
    char32_t SymbolCharacter(int32_t font, char32_t cp);
    const TqmCodePage& FontCodePage(int32_t font);
    // The font (-1: the default) has the symbol charset but no table of its own.
    bool IsUnknownSymbolFont(int32_t font) const;
    // The font (-1: the default) is LibreOffice's OpenSymbol.
    bool IsOpenSymbol(int32_t font) const;
    // A paragraph, section, line, cell or row end.
    void Break(EqmAction a);
    void DefineFont(EqmAction a, int32_t param);
    void AddFontName(std::string_view text);
    void SetDocumentCodePage(int cp);

    // Writes the characters at the start of a run of escapes that Byte would write as they
    // are, in one piece: how many bytes that took (0 where anything else may happen).
    size_t DecodeHexRun(std::string_view bytes);
    // Writes text of a single-byte code page that is not all printable ASCII.
    void WriteDecoded(TqmRtfTextWriter& out, const TqmCodePage& page, std::string_view bytes);
    const TqmCodePage& CurrentCodePage() {
        // Inline: every text run asks, and the font rarely changes between runs.
        const int32_t font = State().Font < 0 ? FDefaultFont : State().Font;
        if (FCodePage && font == FCodePageFont)
            return *FCodePage;
        return LoadCodePage(font);
    }
    const TqmCodePage& LoadCodePage(int32_t font);
    void Byte(uint8_t b);
    void Unicode(int32_t param);
    void Emit(char32_t cp);
    void EndSequence();

    TqmRtfTextWriter& FWriter;
    TqmNoteSink FFootnoteText;
    TqmNoteSink FEndnoteText;
    TqmRtfTextWriter FFootnotes{FFootnoteText};
    TqmRtfTextWriter FEndnotes{FEndnoteText};
    // Automatic note marks so far; a mark in the body waits for its note to take its number.
    int32_t FNoteCount = 0;
    int32_t FNoteNumber = 0;
    bool FBodyMarkWaiting = false;
    // The document numbers its endnotes apart (\aftnn...): they count from 1 in their own
    // format, so a body mark waits unwritten until its note tells which kind it is.
    bool FEndnotesApart = false;
    bool FBodyMarkPending = false;
    int32_t FEndnoteCount = 0;
    uint8_t FFootnoteFormat = kNfcDecimal;
    uint8_t FEndnoteFormat = kNfcDecimal;
    bool FKeepNotes = true;
    std::vector<TqmStackEntry> FStack;
    // Groups open, for fields to know where they end.
    size_t FDepth = 0;
    std::vector<TqmField> FFields;
    TqmRtfLists FLists;
    // No text yet in the body paragraph, and whether its writer gave its number itself.
    bool FParagraphFresh = true;
    bool FListTextSeen = false;
    // The list and level of the paragraph whose label is being read: the label's own \pard
    // forgets them.
    int32_t FLabelList = 0;
    int32_t FLabelLevel = 0;
    // A label that showed nothing yet, and the TABs it gave so far: a label of TABs only (an
    // outline level without a number) gives nothing.
    bool FLabelFresh = false;
    uint8_t FLabelTabs = 0;
    // The paragraph has \pn numbering (kept by FLists).
    bool FParagraphPn = false;
    // Between a body row's \trowd and its \row. Not a group's: Word repeats a row's
    // definition and its \row inside a group of their own at the row's end.
    bool FInRow = false;
    bool FDone = false;
    bool FStarPending = false;
    bool FDropPlaceholder = false;
    // The last equation gave text, so its picture is left out.
    bool FMathText = false;
    // No token yet in the current group: only there does \* mark it optional.
    bool FGroupStart = false;
    // Characters of a \u fallback still to skip.
    int64_t FSkip = 0;
    char16_t FHighSurrogate = 0;

    std::unordered_map<int32_t, TqmFont> FFonts;
    int32_t FFontBeingDefined = -1;
    int32_t FDefaultFont = 0;
    int FDocumentCodePage = kCodePageAnsi;
    // The current font's code page, recomputed when the font or the font table changes.
    const TqmCodePage* FCodePage = nullptr;
    int32_t FCodePageFont = INT32_MIN;

    // A multi-byte character whose lead byte has arrived.
    uint8_t FSequence[4] = {};
    unsigned FSequenceHave = 0;
    unsigned FSequenceNeed = 0;
};

// Built with the reader's code, where its token handlers can be inlined.
extern template class TqmRtfTokenizer<TqmRtfReader>;

} // namespace lc::rtf
