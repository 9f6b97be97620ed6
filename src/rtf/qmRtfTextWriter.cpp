// The plain-text writer: CR LF paragraphs, TAB-separated cells, output in blocks.
#include "rtf/qmRtfTextWriter.h"

#include "platform/qmText.h"

namespace lc::rtf {

// Holds separators back as a paragraph count and two flags, which the structure calls change and
// the next Text or Char writes out ahead of itself. Output gathers in FBuffer and goes to the sink
// in blocks, so Finish must come last to drop the trailing separators and pass on the rest.
void TqmRtfTextWriter::WritePending() {
    for (; FPendingParagraphs > 0; --FPendingParagraphs) {
        FBuffer += "\r\n";
        Spill();
    }
    // The TAB follows the paragraph marks because ParagraphMark flushes a waiting one first, so
    // one still pending here came after them.
    if (FPendingCell) {
        FBuffer += '\t';
        FPendingCell = false;
    }
    if (FPendingSpace) {
        FBuffer += ' ';
        FPendingSpace = false;
    }
}

void TqmRtfTextWriter::HandOver() {
    FSink.Write(FBuffer);
    // Read before the clear, for WordSpace; back() needs a non-empty buffer, which Spill's size
    // test ensures.
    FLastHandedOver = FBuffer.back();
    FBuffer.clear();
}

void TqmRtfTextWriter::Char(char32_t cp) {
    if (FPendingSpace && (cp == ' ' || cp == '\t'))
        FPendingSpace = false;
    FlushPending();
    AppendUtf8(FBuffer, cp);
    FAtCellStart = false;
    FWritten = true;
    Spill();
}

void TqmRtfTextWriter::ParagraphMark() {
    // Held-back marks keep their order: a cell separator already waiting goes first.
    if (FPendingCell)
        FlushPending();
    FPendingSpace = false;
    FAtCellStart = true;
    ++FPendingParagraphs;
}

void TqmRtfTextWriter::LineBreak() {
    Text("\r\n");
    FAtCellStart = true;
}

void TqmRtfTextWriter::SectionBreak() {
    if (FPendingParagraphs == 0)
        ParagraphMark();
}

void TqmRtfTextWriter::WordSpace() {
    // A space the text already ends with serves, also one just handed over to the sink.
    const char last = FBuffer.empty() ? FLastHandedOver : FBuffer.back();
    if (!FAtCellStart && last != ' ')
        FPendingSpace = true;
}

void TqmRtfTextWriter::CellEnd() {
    FPendingSpace = false;
    // A separator still waiting means this cell is empty, so its TAB is written to keep the
    // columns.
    if (FPendingCell)
        FlushPending();
    FPendingCell = true;
    FAtCellStart = true;
}

void TqmRtfTextWriter::RowEnd() {
    FPendingSpace = false;
    // Drops the last cell's separator: cells a and b give a, TAB, b, then the paragraph mark.
    FPendingCell = false;
    FAtCellStart = true;
    ++FPendingParagraphs;
}

void TqmRtfTextWriter::NewParagraph() {
    FPendingCell = FPendingSpace = false;
    FPendingParagraphs = FWritten ? 1 : 0;
    FAtCellStart = true;
}

void TqmRtfTextWriter::ParagraphBreak() {
    if (FWritten && FPendingParagraphs == 0)
        ParagraphMark();
}

void TqmRtfTextWriter::Appendix(std::string_view utf8) {
    if (utf8.empty())
        return;
    FPendingCell = FPendingSpace = false;
    // One mark ends the last line, the other makes the blank one.
    FPendingParagraphs = FWritten ? 2 : 0;
    Text(utf8);
}

void TqmRtfTextWriter::Finish() {
    // Only one mark is dropped: three waiting still give two line ends.
    if (FPendingParagraphs > 0)
        --FPendingParagraphs;
    FPendingCell = false;
    FPendingSpace = false;
    FlushPending();
    if (!FBuffer.empty())
        FSink.Write(FBuffer);
    FBuffer.clear();
}

} // namespace lc::rtf
