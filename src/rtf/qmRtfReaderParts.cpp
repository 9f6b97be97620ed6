// The reader's fields, objects, text boxes and notes: text that is more than a run of characters.
#include "platform/qmText.h"
#include "rtf/qmRtfFieldText.h"
#include "rtf/qmRtfReader.h"
#include "rtf/qmRtfSymbolField.h"

#include <algorithm>

namespace lc::rtf {

bool TqmRtfReader::StartField(EqmField kind) {
    if (FFields.size() >= kMaxFields)
        return false;
    FFields.push_back(TqmField{FDepth, {}, false, kind});
    return true;
}

namespace {

// Only the start of an instruction matters: a SYMBOL field's is short, a MACROBUTTON's prompt
// or an equation's text a line.
constexpr size_t kMaxInstruction = 1024;

} // namespace

void TqmRtfReader::AddInstruction(std::string_view bytes) {
    for (const char c : bytes)
        AddInstructionByte(static_cast<uint8_t>(c));
}

void TqmRtfReader::AddInstructionByte(uint8_t b) {
    if (FFields.empty())
        return;
    TqmField& field = FFields.back();
    if (b < 0x80 && field.Lead == 0) {
        if (field.Instruction.size() < kMaxInstruction)
            field.Instruction += static_cast<char>(b);
        return;
    }
    const TqmCodePage& page = CurrentCodePage();
    if (field.Lead != 0) {
        const uint8_t pair[2] = {field.Lead, b};
        field.Lead = 0;
        if (page.IsMultiByte() && page.IsTrail(pair[0], b)) {
            AddInstructionChar(page.Sequence(pair, 2));
            return;
        }
        AddInstructionChar(TqmCodePage::kInvalid);
    }
    if (b < 0x80) {
        if (field.Instruction.size() < kMaxInstruction)
            field.Instruction += static_cast<char>(b);
    } else if (page.SequenceLength(b) == 2) {
        field.Lead = b;
    } else {
        AddInstructionChar(page.SequenceLength(b) == 1 ? page.Single(b) : TqmCodePage::kInvalid);
    }
}

void TqmRtfReader::AddInstructionChar(char32_t cp) {
    if (FFields.empty() || cp == 0)
        return;
    std::string utf8;
    AppendUtf8(utf8, cp);
    // Whole characters only: the instruction may become text.
    std::string& instruction = FFields.back().Instruction;
    if (instruction.size() + utf8.size() <= kMaxInstruction)
        instruction += utf8;
}

// A SYMBOL field whose result is empty gives the character its instruction names, some
// other fields the text of their instruction.
void TqmRtfReader::EndField() {
    const TqmField field = std::move(FFields.back());
    FFields.pop_back();
    bool text = field.ResultText;
    if (field.Kind == EqmField::Math) {
        // The equation's picture, which follows, stands in for it when it gave no text.
        FMathText = text;
    } else if (!text && field.Kind == EqmField::Object && Writing()) {
        // An object with no text of its own or in its result counts as a picture.
        EndSequence();
        Emit(' ');
        text = true;
    } else if (!text && Writing()) {
        if (const auto c = SymbolFieldCharacter(field.Instruction, CodePage(FDocumentCodePage))) {
            EndSequence();
            Emit(*c);
            text = true;
        } else if (const auto shown = EmptyFieldText(field.Instruction); shown && !shown->empty()) {
            EndSequence();
            ParagraphText();
            Out().Text(*shown);
            text = true;
        }
    }
    if (text)
        MarkResultText();
}

void TqmRtfReader::StartTextBox(TqmGroupState& s) {
    s.Destination = EqmDestination::Text;
    s.TextBox = true;
    // The group of the shape itself writes nothing, so its own state cannot tell.
    if (!s.Hidden)
        TextBoxEdge();
}

// A text box stands apart from the text around it; inside a table cell, by a space only.
void TqmRtfReader::TextBoxEdge() {
    EndSequence();
    if (InCell())
        Out().WordSpace();
    else
        Out().ParagraphBreak();
}

void TqmRtfReader::StartNote(TqmGroupState s) {
    // Notes of hidden text or inside notes are not the document's notes.
    if (!Writing() || s.Note != EqmNote::None || !FKeepNotes) {
        s.Destination = EqmDestination::Skip;
        Change(s);
        return;
    }
    EndSequence();
    FNoteNumber = FBodyMarkWaiting ? FNoteCount : 0;
    FBodyMarkWaiting = false;
    s.Note = EqmNote::Foot;
    s.InCell = false;
    Change(s);
    FFootnotes.NewParagraph();
}

// In the body a mark numbers the next note; in a note it repeats that note's number.
void TqmRtfReader::NoteMark() {
    if (!Writing() || !FKeepNotes)
        return;
    EndSequence();
    int32_t n = 0;
    if (State().Note == EqmNote::None) {
        if (FEndnotesApart) {
            if (FBodyMarkPending)
                ResolveBodyMark(EqmNote::Foot);
            FBodyMarkPending = true;
            return;
        }
        n = ++FNoteCount;
        FBodyMarkWaiting = true;
    } else {
        if (FNoteNumber == 0 && FBodyMarkPending)
            ResolveBodyMark(State().Note);
        else if (FNoteNumber == 0)
            FNoteNumber = NextNoteNumber(State().Note);
        n = FNoteNumber;
    }
    Out().Text(NoteMarkText(n, State().Note));
    // Notes often start their text right after the mark.
    if (State().Note != EqmNote::None)
        Out().WordSpace();
}

void TqmRtfReader::ResolveBodyMark(EqmNote kind) {
    FBodyMarkPending = false;
    FNoteNumber = NextNoteNumber(kind);
    FWriter.Text(NoteMarkText(FNoteNumber, kind));
}

int32_t TqmRtfReader::NextNoteNumber(EqmNote kind) {
    int32_t& count = kind == EqmNote::End && FEndnotesApart ? FEndnoteCount : FNoteCount;
    if (count < INT32_MAX)
        ++count;
    return count;
}

std::string TqmRtfReader::NoteMarkText(int32_t n, EqmNote kind) const {
    const bool end = kind == EqmNote::End && FEndnotesApart;
    return "[" + FormatNumber(n, end ? FEndnoteFormat : FFootnoteFormat) + "]";
}

void TqmRtfReader::Finish() {
    EndSequence();
    if (FBodyMarkPending)
        ResolveBodyMark(EqmNote::Foot);
    FFootnotes.Finish();
    FEndnotes.Finish();
    std::string notes = std::move(FFootnoteText.Text);
    if (!notes.empty() && !FEndnoteText.Text.empty())
        notes += "\r\n";
    notes += FEndnoteText.Text;
    FWriter.Appendix(notes);
    FWriter.Finish();
}

} // namespace lc::rtf
