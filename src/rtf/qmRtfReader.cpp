// Group states, destinations, text decoding and breaks of the RTF reader.
#include "rtf/qmRtfReader.h"

#include "rtf/qmRtfScan.h"
#include "rtf/qmRtfSymbol.h"

#include <algorithm>
#include <array>

namespace lc::rtf {

namespace {

bool IsTextDestination(EqmDestination d) {
    return d == EqmDestination::Text || d == EqmDestination::Ud;
}

} // namespace

TqmRtfReader::TqmRtfReader(TqmRtfTextWriter& writer) : FWriter(writer) {}

bool TqmRtfReader::Writing() const {
    return !Ignoring() && IsTextDestination(State().Destination) && !State().Hidden;
}

bool TqmRtfReader::WantsText() const {
    // Fallback characters of \u must be counted even where nothing is written.
    return FSkip > 0 || (!Ignoring() && (IsTextDestination(State().Destination) ||
                                         State().Destination == EqmDestination::FontTable ||
                                         State().Destination == EqmDestination::FieldInst ||
                                         State().Destination == EqmDestination::LevelText ||
                                         State().Destination == EqmDestination::PnBefore ||
                                         State().Destination == EqmDestination::PnAfter));
}

// One token of a \u fallback is eaten when a skip is pending.
bool TqmRtfReader::ConsumeSkipped() {
    if (FSkip <= 0)
        return false;
    --FSkip;
    return true;
}

void TqmRtfReader::OnGroupStart() {
    FSkip = 0;
    FDropPlaceholder = false;
    FStarPending = false;
    FGroupStart = true;
    if (FDone)
        return;
    ++FDepth;
    if (FStack.empty())
        FStack.emplace_back();
    else
        ++FStack.back().Repeat;
}

void TqmRtfReader::Change(const TqmGroupState& next) {
    TqmStackEntry& top = FStack.back();
    if (next == top.State)
        return;
    if (top.Repeat == 0) {
        top.State = next;
        return;
    }
    // Deeply nested input must not grow memory without end; such a change is lost.
    if (FStack.size() >= kMaxStates)
        return;
    --top.Repeat;
    FStack.push_back(TqmStackEntry{next, 0});
}

void TqmRtfReader::OnGroupEnd() {
    FSkip = 0;
    FStarPending = false;
    FGroupStart = false;
    if (FStack.empty())
        return;
    if (State().Destination == EqmDestination::FontTable)
        FFontBeingDefined = -1;
    FDropPlaceholder = false;
    const bool leftTextBox = State().TextBox && !State().Hidden;
    const bool leftAttachment = State().Destination == EqmDestination::Attachment;
    const bool leftLabel = State().Label;
    const EqmNote leftNote = State().Note;
    // The document's closing brace cuts short a character as anything else does.
    if (FStack.size() == 1 && FStack.back().Repeat == 0)
        EndSequence();
    if (FStack.back().Repeat > 0)
        --FStack.back().Repeat;
    else
        FStack.pop_back();
    if (leftTextBox && !FStack.empty() && !State().TextBox)
        TextBoxEdge();
    if (leftAttachment && !FStack.empty())
        FDropPlaceholder = Writing();
    if (leftLabel && (FStack.empty() || !State().Label))
        FLabelFresh = false;
    if (FBodyMarkPending && leftNote != EqmNote::None &&
        (FStack.empty() || State().Note == EqmNote::None))
        ResolveBodyMark(leftNote);
    --FDepth;
    while (!FFields.empty() && FFields.back().Depth > FDepth)
        EndField();
    // Text after the document's closing brace is not part of it.
    if (FStack.empty())
        FDone = true;
}

template <class TParam>
bool TqmRtfReader::OnControlWord(std::string_view name, uint64_t prefix, const TParam& param) {
    const bool optional = FStarPending;
    FStarPending = false;
    FGroupStart = false;
    // Only text and \'hh escapes stand for a \u's fallback: writers leave it out before a
    // control word (a TAB after a bullet) although \uc asks for it.
    FSkip = 0;
    if (Ignoring())
        return false;
    const TqmKeyword* k = FindKeyword(name, prefix);
    if (FDropPlaceholder && k) {
        // Formatting may stand between an attachment and its placeholder; text may not.
        if (k->Action == EqmAction::Unicode) {
            FDropPlaceholder = false;
            FSkip = State().UnicodeSkip;
            return false;
        }
        if (k->Action <= EqmAction::Row || k->Action == EqmAction::NoteMark)
            FDropPlaceholder = false;
    }
    if (optional && (!k || k->Action != EqmAction::Destination)) {
        // \* marks a destination that may be ignored when it is not known.
        SetDestination(EqmDestination::Skip);
        return SkipsGroup();
    }
    if (!k)
        return false;
    DoAction(*k, param.Has(), param.Value());
    // Only a destination makes a group one that is skipped.
    return k->Action == EqmAction::Destination && SkipsGroup();
}

void TqmRtfReader::OnControlWord(std::string_view name, bool hasParam, int32_t param) {
    OnControlWord(name, LoadWordPrefix(name), TqmWordValue{hasParam, param});
}

void TqmRtfReader::OnControlSymbol(char symbol) {
    // Writers put \* before destinations; elsewhere in a group it means nothing.
    if (symbol == '*') {
        FStarPending = FGroupStart;
        FGroupStart = false;
        return;
    }
    FStarPending = false;
    FGroupStart = false;
    FDropPlaceholder = false;
    if (Ignoring())
        return;
    // An escaped brace or backslash is text, and may stand for a fallback character; other
    // symbols end a fallback as control words do.
    if (symbol == '\\' || symbol == '{' || symbol == '}') {
        if (!ConsumeSkipped())
            Byte(static_cast<uint8_t>(symbol));
        return;
    }
    FSkip = 0;
    if (const TqmKeyword* k = FindSymbol(symbol))
        DoAction(*k, false, 0);
}

void TqmRtfReader::OnHexBytes(std::string_view bytes) {
    FStarPending = false;
    FGroupStart = false;
    if (Ignoring())
        return;
    // A lone escape, such as an accented letter in Western text, takes the way of any byte.
    if (bytes.size() > 1)
        bytes.remove_prefix(DecodeHexRun(bytes));
    for (const char c : bytes)
        if (!ConsumeSkipped() && !DropPlaceholder())
            Byte(static_cast<uint8_t>(c));
}

size_t TqmRtfReader::DecodeHexRun(std::string_view bytes) {
    if (FSkip > 0 || FDropPlaceholder || !Writing() || FSequenceHave > 0 || FHighSurrogate ||
        State().Label)
        return 0;
    const TqmCodePage& page = CurrentCodePage();
    if (page.IsMultiByte())
        return 0;
    // Bytes that stand for a character of their own, one the table holds in UTF-8.
    const auto plain = [&](uint8_t b) {
        return b >= 0x20 && page.SequenceLength(b) == 1 && !page.Utf8(b).empty();
    };
    std::array<char, 4 * TqmRtfTokenizer<TqmRtfReader>::kMaxHexRun> decoded;
    size_t used = 0;
    size_t taken = 0;
    for (; taken < bytes.size(); ++taken) {
        const auto b = static_cast<uint8_t>(bytes[taken]);
        const std::string_view utf8 = page.Utf8(b);
        if (!plain(b) || used + utf8.size() > decoded.size())
            break;
        for (const char c : utf8)
            decoded[used++] = c;
    }
    if (used > 0) {
        ParagraphText();
        MarkResultText();
        Out().Text(std::string_view(decoded.data(), used));
    }
    return taken;
}

void TqmRtfReader::OnBinary(uint64_t) {
    FStarPending = false;
    FGroupStart = false;
    FDropPlaceholder = false;
    ConsumeSkipped();
}

void TqmRtfReader::OnText(std::string_view bytes, size_t ascii) {
    FStarPending = false;
    FGroupStart = false;
    if (Ignoring())
        return;
    if (FSkip > 0) {
        const size_t n =
            static_cast<size_t>(std::min<int64_t>(FSkip, static_cast<int64_t>(bytes.size())));
        FSkip -= static_cast<int64_t>(n);
        bytes.remove_prefix(n);
        ascii -= std::min(ascii, n);
    }
    if (!bytes.empty() && DropPlaceholder()) {
        bytes.remove_prefix(1);
        ascii -= std::min<size_t>(ascii, 1);
    }
    if (bytes.empty())
        return;
    switch (State().Destination) {
    case EqmDestination::Text:
    case EqmDestination::Ud:
        break;
    case EqmDestination::FontTable:
        AddFontName(bytes);
        return;
    case EqmDestination::FieldInst:
        AddInstruction(bytes);
        return;
    case EqmDestination::LevelText:
    case EqmDestination::PnBefore:
    case EqmDestination::PnAfter:
        for (const char b : bytes)
            CaptureListText(static_cast<uint8_t>(b));
        return;
    default:
        return;
    }
    if (State().Hidden)
        return;
    const TqmCodePage& page = CurrentCodePage();
    if (page.IsMultiByte() || FSequenceHave > 0 || FHighSurrogate) {
        for (const char c : bytes)
            Byte(static_cast<uint8_t>(c));
        return;
    }
    // Writers indent with blanks before the list text; only real text asks for a number.
    if (FParagraphFresh && bytes.find_first_not_of(" \t") != std::string_view::npos)
        ParagraphText();
    MarkResultText();
    // The common case: a single-byte code page. A run's plain ASCII start goes to the writer
    // as it is (all but the symbol fonts keep ASCII); what follows, if anything, is decoded.
    TqmRtfTextWriter& out = Out();
    if (!page.IsSymbolFont() && ascii > 0) {
        out.Text(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
    }
    if (!bytes.empty())
        WriteDecoded(out, page, bytes);
}

// Out of OnText, whose runs are mostly plain ASCII and never get here: its code stays small.
void TqmRtfReader::WriteDecoded(TqmRtfTextWriter& out, const TqmCodePage& page,
                                std::string_view bytes) {
    const bool asciiKept = !page.IsSymbolFont();
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // Other bytes are decoded into a small buffer that goes to the writer in one piece, with
    // the short runs of ASCII between them (the spaces of a text in a Cyrillic or Greek code
    // page); only long runs of ASCII go to the writer as they are.
    constexpr ptrdiff_t kDirectRun = 16;
    std::array<char, 256> decoded;
    size_t used = 0;
    const auto flush = [&] {
        if (used > 0)
            out.Text(std::string_view(decoded.data(), used));
        used = 0;
    };
    while (p < end) {
        const auto b = static_cast<uint8_t>(*p);
        if (asciiKept && b >= 0x20 && b < 0x80) {
            const char* run = p;
            p = FindNonAscii(p, end);
            if (p - run >= kDirectRun) {
                flush();
                out.Text(std::string_view(run, static_cast<size_t>(p - run)));
                continue;
            }
            if (used + static_cast<size_t>(p - run) > decoded.size())
                flush();
            for (; run < p; ++run)
                decoded[used++] = *run;
            continue;
        }
        ++p;
        if (b == '\t' && InCell()) {
            flush();
            out.WordSpace();
        } else if (b >= 0x20 || b == '\t') {
            const std::string_view utf8 = page.Utf8(b);
            if (used + utf8.size() > decoded.size())
                flush();
            for (const char c : utf8)
                decoded[used++] = c;
        }
    }
    flush();
}

void TqmRtfReader::Byte(uint8_t b) {
    if (State().Destination == EqmDestination::FieldInst) {
        AddInstructionByte(b);
        return;
    }
    if (CaptureListText(b))
        return;
    if (!Writing()) {
        FSequenceHave = 0;
        return;
    }
    const TqmCodePage& page = CurrentCodePage();
    if (FSequenceHave > 0 && !page.IsTrail(FSequence[0], b)) {
        // A byte that cannot continue the character ends it; it may well start the next one
        // (writers put an 8-bit Western character in a double-byte font now and then).
        FSequenceHave = 0;
        Emit(TqmCodePage::kInvalid);
    }
    if (FSequenceHave > 0) {
        FSequence[FSequenceHave++] = b;
        if (FSequenceHave < FSequenceNeed)
            return;
        const char32_t cp = page.Sequence(FSequence, FSequenceNeed);
        FSequenceHave = 0;
        Emit(cp);
        return;
    }
    const unsigned length = page.SequenceLength(b);
    if (length > 1) {
        FSequence[0] = b;
        FSequenceHave = 1;
        FSequenceNeed = length;
        return;
    }
    // \'00 and other control characters are not text; a literal TAB is.
    if (b < 0x20 && b != '\t')
        return;
    // A label's bullet in a symbol font without a table is its private-use code, which names
    // the bullet it usually is.
    if (b >= 0x80 && State().Label && !page.IsSymbolFont() && IsUnknownSymbolFont(State().Font)) {
        Emit(UsualBullet(0xF000 + b));
        return;
    }
    // A character the table holds in UTF-8 goes to the writer as it is.
    if (length == 1 && b != '\t' && !FHighSurrogate && !page.Utf8(b).empty()) {
        ParagraphText();
        MarkResultText();
        Out().Text(page.Utf8(b));
        return;
    }
    Emit(length == 1 ? page.Single(b) : TqmCodePage::kInvalid);
}

void TqmRtfReader::Emit(char32_t cp) {
    if (FHighSurrogate) {
        // A high surrogate not followed by its low half.
        FHighSurrogate = 0;
        Out().Char(TqmCodePage::kInvalid);
    }
    if (cp == '\t' && FLabelFresh && State().Label) {
        if (FLabelTabs < UINT8_MAX)
            ++FLabelTabs;
        return;
    }
    if (cp != ' ' && cp != '\t')
        ParagraphText();
    MarkResultText();
    // A TAB inside a cell would read as the next cell.
    if (cp == '\t' && InCell())
        Out().WordSpace();
    else
        Out().Char(cp);
}

// A multi-byte character cut short by something else is invalid, as one that a byte cuts
// short is.
void TqmRtfReader::EndSequence() {
    if (FSequenceHave == 0)
        return;
    FSequenceHave = 0;
    if (Writing())
        Emit(TqmCodePage::kInvalid);
}

void TqmRtfReader::Unicode(int32_t param) {
    FSkip = State().UnicodeSkip;
    EndSequence();
    const bool inRange = param >= -0x10000 && param <= 0xFFFF;
    if (inRange && CaptureListText(IListTextDecoder::kUnicodeUnit |
                                   static_cast<uint32_t>(param < 0 ? param + 65536 : param)))
        return;
    if (!Ignoring() && State().Destination == EqmDestination::FieldInst) {
        const char32_t cp = static_cast<char32_t>(param < 0 ? param + 65536 : param);
        AddInstructionChar(inRange && (cp < 0xD800 || cp > 0xDFFF) ? cp : TqmCodePage::kInvalid);
        return;
    }
    if (!Writing())
        return;
    // Negative values stand for code units above 32767; there are none above 65535.
    if (!inRange) {
        Emit(TqmCodePage::kInvalid);
        return;
    }
    char32_t cp = static_cast<char32_t>(param < 0 ? param + 65536 : param);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (FHighSurrogate)
            Out().Char(TqmCodePage::kInvalid);
        FHighSurrogate = static_cast<char16_t>(cp);
        return;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
        if (!FHighSurrogate) {
            Out().Char(TqmCodePage::kInvalid);
            return;
        }
        cp = 0x10000 + ((static_cast<char32_t>(FHighSurrogate) - 0xD800) << 10) + (cp - 0xDC00);
        FHighSurrogate = 0;
    } else if (State().Label && IsPrivateUse(cp)) {
        const TqmGroupState& label = State();
        cp = LabelCharacter(cp, {label.Font < 0 ? FDefaultFont : label.Font, label.AssocFont,
                                 FLists.LevelFont(FLabelList, FLabelLevel, kNoFont)});
    } else if (cp >= 0xF020 && cp <= 0xF0FF && CurrentCodePage().IsSymbolFont()) {
        // Symbol fonts put their characters at U+F0xx; the real characters are wanted.
        cp = CurrentCodePage().Single(static_cast<uint8_t>(cp - 0xF000));
    } else if (cp >= 0xE000 && cp <= 0xE0FF && IsOpenSymbol(State().Font)) {
        cp = OpenSymbolToUnicode(cp);
    }
    if (cp == 0)
        return;
    Emit(cp);
}

void TqmRtfReader::SetDestination(EqmDestination d) {
    TqmGroupState s = State();
    if (!SetNestedDestination(s, d))
        SetDestinationInText(s, d);
}

bool TqmRtfReader::SetNestedDestination(TqmGroupState& s, EqmDestination d) {
    if (IsListStructure(s.Destination)) {
        SetListDestination(s, d);
        Change(s);
        return true;
    }
    switch (s.Destination) {
    case EqmDestination::Skip:
    case EqmDestination::Picture:
    case EqmDestination::Attachment:
        return true;
    case EqmDestination::Math:
        // Of an equation only the text of its runs is read.
        if (d == EqmDestination::MathRun) {
            s.Destination = EqmDestination::Text;
            Change(s);
        }
        return true;
    case EqmDestination::Upr:
        s.Destination = d == EqmDestination::Ud ? EqmDestination::Ud : EqmDestination::Skip;
        Change(s);
        return true;
    case EqmDestination::FieldInst:
        s.Destination = EqmDestination::Skip;
        Change(s);
        return true;
    case EqmDestination::Shape:
        // Only the text box of a drawing object is read.
        if (d == EqmDestination::TextBox)
            StartTextBox(s);
        else
            s.Destination = EqmDestination::Skip;
        Change(s);
        return true;
    case EqmDestination::FontTable:
        if (d == EqmDestination::Skip) {
            s.Destination = d;
            Change(s);
        }
        return true;
    case EqmDestination::Text:
    case EqmDestination::Ud:
    case EqmDestination::Note:
    case EqmDestination::TextBox:
    case EqmDestination::Field:
    case EqmDestination::Object:
    case EqmDestination::Result:
    case EqmDestination::ListText:
    case EqmDestination::MathRun:
    case EqmDestination::MathPicture:
    default: // the list structure, taken above
        break;
    }
    return false;
}

void TqmRtfReader::SetDestinationInText(TqmGroupState& s, EqmDestination d) {
    if (IsListStructure(d) || d == EqmDestination::ListText) {
        SetListDestination(s, d);
        Change(s);
        return;
    }
    if (d == EqmDestination::Note) {
        StartNote(s);
        return;
    }
    if (d == EqmDestination::Field) {
        if (!s.Hidden)
            StartField(EqmField::Field);
        s.Destination = EqmDestination::Text;
        Change(s);
        return;
    }
    if (d == EqmDestination::TextBox) {
        StartTextBox(s);
        Change(s);
        return;
    }
    d = StartEmbedded(d);
    // The text of an object's own group is kept, as the word processors keep it.
    if (d == EqmDestination::Ud || d == EqmDestination::Result || d == EqmDestination::Object ||
        d == EqmDestination::MathRun)
        d = EqmDestination::Text;
    s.Destination = d;
    Change(s);
}

EqmDestination TqmRtfReader::StartEmbedded(EqmDestination d) {
    if (d == EqmDestination::Math) {
        // An equation waits for its end to know whether its runs gave text or its picture,
        // which writers add for readers that cannot read the runs, stands in for it.
        FMathText = false;
        if (Writing()) {
            EndSequence();
            StartField(EqmField::Math);
        }
    } else if (d == EqmDestination::MathPicture) {
        d = FMathText ? EqmDestination::Skip : EqmDestination::Text;
        FMathText = false;
    } else if (Writing() && (d == EqmDestination::Object || d == EqmDestination::Picture ||
                             d == EqmDestination::Attachment)) {
        EndSequence();
        // An object waits for its end to know whether it stands for text or a picture.
        if (d != EqmDestination::Object || !StartField(EqmField::Object))
            Emit(' ');
    }
    return d;
}

void TqmRtfReader::Break(EqmAction a) {
    EndSequence();
    TqmRtfTextWriter& out = Out();
    // Inside a cell, breaks only separate words: the row stays one line.
    const bool word = a == EqmAction::Par || a == EqmAction::Sect || a == EqmAction::Line;
    // A new body paragraph may need its list number, in a table cell as anywhere else.
    if (State().Note == EqmNote::None && a != EqmAction::Line) {
        FParagraphFresh = true;
        FListTextSeen = false;
    }
    if (InCell() && word)
        out.WordSpace();
    else if (a == EqmAction::Par)
        out.ParagraphMark();
    else if (a == EqmAction::Sect)
        out.SectionBreak();
    else if (a == EqmAction::Line)
        out.LineBreak();
    else if (a == EqmAction::Cell)
        out.CellEnd();
    else
        out.RowEnd();
}

// The helpers of DoAction are inline: nearly every keyword of a document goes through one.
inline void TqmRtfReader::BreakAction(EqmAction a) {
    if (Writing())
        Break(a);
    // What follows a row before the next paragraph's properties (Word puts the next
    // paragraph's label there) is outside the table.
    if (a == EqmAction::Row && IsTextDestination(State().Destination)) {
        FInRow = false;
        ChangeBy([](TqmGroupState& s) { s.InCell = false; });
    }
}

inline void TqmRtfReader::SetCharacterProperty(const TqmKeyword& k, bool hasParam, int32_t param) {
    const EqmDestination d = State().Destination;
    switch (k.Action) {
    case EqmAction::Plain:
        ChangeBy([](TqmGroupState& s) {
            s.Hidden = 0;
            s.Font = -1;
            s.AssocFont = kNoFont;
        });
        return;
    case EqmAction::Hidden:
        ChangeBy([&](TqmGroupState& s) {
            if (!hasParam || param != 0)
                s.Hidden |= static_cast<uint8_t>(k.Value);
            else
                s.Hidden &= static_cast<uint8_t>(~k.Value);
        });
        return;
    case EqmAction::Font:
        // A list level's font decodes its text, which may come before it.
        if (d == EqmDestination::ListLevel || d == EqmDestination::LevelText)
            FLists.SetLevelFont(param);
        if (d == EqmDestination::FontTable)
            DefineFont(k.Action, param);
        else
            ChangeBy([param](TqmGroupState& s) { s.Font = param; });
        return;
    case EqmAction::AssocFont:
        // Only a label's character asks for it; Word names one in nearly every run, where
        // keeping it would make every such group a state of its own.
        if (State().Label)
            ChangeBy([param](TqmGroupState& s) { s.AssocFont = param; });
        return;
    case EqmAction::Uc:
        ChangeBy([&](TqmGroupState& s) { s.UnicodeSkip = hasParam ? std::max(param, 0) : 1; });
        return;
    default:
        return;
    }
}

inline void TqmRtfReader::SetParagraphProperty(EqmAction a, bool hasParam, int32_t param) {
    switch (a) {
    case EqmAction::RowStart:
        if (IsTextDestination(State().Destination) && State().Note == EqmNote::None)
            FInRow = true;
        return;
    case EqmAction::Pard:
        // A label's own \pard resets nothing of the paragraph it labels: in a cell, its TAB
        // still separates words only.
        if (State().Label)
            return;
        FParagraphPn = false;
        ChangeBy([](TqmGroupState& s) {
            s.List = 0;
            s.ListLevel = 0;
            s.InCell = false;
        });
        return;
    case EqmAction::InTable:
        ChangeBy([](TqmGroupState& s) { s.InCell = true; });
        return;
    case EqmAction::Itap:
        ChangeBy([&](TqmGroupState& s) { s.InCell = hasParam && param > 0; });
        return;
    default:
        return;
    }
}

void TqmRtfReader::SetDocumentProperty(const TqmKeyword& k, int32_t param) {
    switch (k.Action) {
    case EqmAction::NoteFormat:
        if (k.Value & kEndnoteFormat) {
            FEndnotesApart = true;
            FEndnoteFormat = static_cast<uint8_t>(k.Value);
        } else {
            FFootnoteFormat = static_cast<uint8_t>(k.Value);
        }
        return;
    case EqmAction::FCharset:
    case EqmAction::Cpg:
        if (State().Destination == EqmDestination::FontTable)
            DefineFont(k.Action, param);
        return;
    case EqmAction::Ansi:
        SetDocumentCodePage(kCodePageAnsi);
        return;
    case EqmAction::Mac:
        SetDocumentCodePage(10000);
        return;
    case EqmAction::Pc:
        SetDocumentCodePage(437);
        return;
    case EqmAction::Pca:
        SetDocumentCodePage(850);
        return;
    case EqmAction::AnsiCpg:
        SetDocumentCodePage(param);
        return;
    case EqmAction::Deff:
        FDefaultFont = param;
        FCodePageFont = INT32_MIN;
        return;
    default:
        return;
    }
}

void TqmRtfReader::DoAction(const TqmKeyword& k, bool hasParam, int32_t param) {
    switch (k.Action) {
    case EqmAction::Destination:
        SetDestination(static_cast<EqmDestination>(k.Value));
        return;
    case EqmAction::Character:
        if (Writing()) {
            EndSequence();
            Emit(k.Value);
        }
        return;
    case EqmAction::Drop:
        return;
    case EqmAction::Par:
    case EqmAction::Sect:
    case EqmAction::Line:
    case EqmAction::Cell:
    case EqmAction::Row:
        BreakAction(k.Action);
        return;
    case EqmAction::Plain:
    case EqmAction::Hidden:
    case EqmAction::Font:
    case EqmAction::AssocFont:
    case EqmAction::Uc:
        SetCharacterProperty(k, hasParam, param);
        return;
    case EqmAction::RowStart:
    case EqmAction::Pard:
    case EqmAction::InTable:
    case EqmAction::Itap:
        SetParagraphProperty(k.Action, hasParam, param);
        return;
    case EqmAction::NoteMark:
        NoteMark();
        return;
    case EqmAction::EndNote:
        if (State().Note == EqmNote::Foot) {
            TqmGroupState s = State();
            s.Note = EqmNote::End;
            Change(s);
            FEndnotes.NewParagraph();
        }
        return;
    case EqmAction::List:
        ListProperty(static_cast<EqmListProp>(k.Value), hasParam, param);
        return;
    case EqmAction::Unicode:
        Unicode(param);
        return;
    case EqmAction::NoteFormat:
    case EqmAction::FCharset:
    case EqmAction::Cpg:
    case EqmAction::Ansi:
    case EqmAction::Mac:
    case EqmAction::Pc:
    case EqmAction::Pca:
    case EqmAction::AnsiCpg:
    case EqmAction::Deff:
        SetDocumentProperty(k, param);
        return;
    }
}

template class TqmRtfTokenizer<TqmRtfReader>;

} // namespace lc::rtf
