// The plain-text writer: CR LF paragraphs, TAB-separated cells, output in blocks.
#include "rtf/qmRtfTextWriter.h"

#include "platform/qmText.h"

namespace lc::rtf {

namespace {
// Large enough that the sink is called rarely, small enough to keep memory flat.
constexpr size_t kBlockSize = 64 * 1024;
} // namespace

void TqmRtfTextWriter::FlushPending() {
    for (; FPendingParagraphs > 0; --FPendingParagraphs) {
        FBuffer += "\r\n";
        Spill();
    }
    if (FPendingCell) {
        FBuffer += '\t';
        FPendingCell = false;
    }
}

void TqmRtfTextWriter::Spill() {
    if (FBuffer.size() >= kBlockSize) {
        FSink.Write(FBuffer);
        FBuffer.clear();
    }
}

void TqmRtfTextWriter::Text(std::string_view utf8) {
    if (utf8.empty())
        return;
    FlushPending();
    FBuffer += utf8;
    Spill();
}

void TqmRtfTextWriter::Char(char32_t cp) {
    FlushPending();
    AppendUtf8(FBuffer, cp);
    Spill();
}

void TqmRtfTextWriter::ParagraphMark() {
    // Held-back marks keep their order: a cell separator already waiting goes first.
    if (FPendingCell)
        FlushPending();
    ++FPendingParagraphs;
}

void TqmRtfTextWriter::LineBreak() {
    Text("\r\n");
}

void TqmRtfTextWriter::CellEnd() {
    if (FPendingCell)
        FlushPending();
    FPendingCell = true;
}

void TqmRtfTextWriter::RowEnd() {
    FPendingCell = false;
    ++FPendingParagraphs;
}

void TqmRtfTextWriter::Finish() {
    if (FPendingParagraphs > 0)
        --FPendingParagraphs;
    FPendingCell = false;
    FlushPending();
    if (!FBuffer.empty())
        FSink.Write(FBuffer);
    FBuffer.clear();
}

} // namespace lc::rtf
