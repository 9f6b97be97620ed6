// Turns the reader's text and structure events into the plain text of the document.
#pragma once

#include "rtf/qmRtfConvert.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lc::rtf {

// Buffers the output and hands it to the sink in blocks. Paragraph marks and cell ends are
// held back until more text follows, so that the document's final paragraph mark and the
// separator after a row's last cell are never written.
class TqmRtfTextWriter {
public:
    explicit TqmRtfTextWriter(ITextSink& sink) : FSink(sink) {}

    // Valid UTF-8, whole characters only. Inline: the reader calls it for every run of text.
    void Text(std::string_view utf8) {
        if (utf8.empty())
            return;
        // A space or TAB of its own serves for a pending space.
        if (FPendingSpace && (utf8.front() == ' ' || utf8.front() == '\t'))
            FPendingSpace = false;
        FlushPending();
        FBuffer += utf8;
        FAtCellStart = false;
        FWritten = true;
        Spill();
    }
    void Char(char32_t cp);
    void ParagraphMark();
    void LineBreak();
    // A section end: a paragraph end unless one is already waiting.
    void SectionBreak();
    // One space between words, such as a paragraph end, line break or TAB inside a table cell
    // gives: none at the start of a cell or paragraph, none where the text already has one,
    // and none at a cell's end.
    void WordSpace();
    void CellEnd();
    void RowEnd();
    // Starts a paragraph of its own after whatever was written, however many marks that ended
    // with (each note starts one).
    void NewParagraph();
    // Makes the next text start a paragraph, adding a mark only when none is waiting.
    void ParagraphBreak();
    // Ends the body: `utf8` follows after one blank line (or alone when the body is empty).
    void Appendix(std::string_view utf8);
    // Writes what is held back (but the final paragraph mark) and hands everything over.
    void Finish();

private:
    void FlushPending() {
        if (FPendingParagraphs > 0 || FPendingCell || FPendingSpace)
            WritePending();
    }
    void WritePending();
    void Spill() {
        if (FBuffer.size() >= kBlockSize)
            HandOver();
    }
    void HandOver();

    // Large enough that the sink is called rarely, small enough to keep memory flat.
    static constexpr size_t kBlockSize = 64 * 1024;

    ITextSink& FSink;
    std::string FBuffer;
    // The last byte of the last block handed over.
    char FLastHandedOver = 0;
    size_t FPendingParagraphs = 0;
    bool FPendingCell = false;
    bool FPendingSpace = false;
    // Nothing written since the last cell, row or paragraph end.
    bool FAtCellStart = true;
    bool FWritten = false;
};

} // namespace lc::rtf
