// Document conversion: the RTF-or-text decision, then the reader or the plain-text decoder.
#include "rtf/qmRtfConvert.h"

#include "rtf/qmPlainText.h"
#include "rtf/qmRtfDetect.h"
#include "rtf/qmRtfReader.h"
#include "rtf/qmRtfTextWriter.h"
#include "rtf/qmRtfTokenizer.h"

#include <memory>
#include <vector>

namespace lc::rtf {

namespace {

constexpr size_t kChunkSize = 64 * 1024;

class TqmStringSink : public ITextSink {
public:
    void Write(std::string_view utf8) override { Text.append(utf8); }
    std::string Text;
};

} // namespace

TqmDocumentConverter::TqmDocumentConverter(ITextSink& sink, TqmConvertOptions options)
    : FSink(sink), FOptions(std::move(options)) {}

TqmDocumentConverter::~TqmDocumentConverter() = default;

bool TqmDocumentConverter::Feed(std::string_view chunk) {
    if (FEnded)
        return ScanTrailing(chunk);
    if (FTokenizer) {
        const size_t used = FTokenizer->Feed(chunk);
        if (!FReader->Done())
            return true;
        FEnded = true;
        return ScanTrailing(chunk.substr(used));
    }
    if (FPlain) {
        FPlain->Feed(chunk);
        return true;
    }
    // Only blanks and a few signature bytes are held before the decision.
    FHead.append(chunk);
    return Decide(false);
}

void TqmDocumentConverter::Finish() {
    if (!FTokenizer && !FPlain)
        Decide(true);
    if (FTokenizer) {
        FTokenizer->Finish();
        FResult.Unterminated = !FReader->Done();
        FReader->Finish();
    } else {
        FPlain->Finish();
        FResult.NotAllCarried = FPlain->Lossy();
    }
}

bool TqmDocumentConverter::Decide(bool complete) {
    const TqmDetection d = DetectDocument(FHead, complete);
    if (d.Kind == EqmDocumentKind::NeedMore)
        return true;
    std::string head;
    head.swap(FHead);
    if (d.Kind == EqmDocumentKind::Rtf) {
        FWriter = std::make_unique<TqmRtfTextWriter>(FSink);
        FReader = std::make_unique<TqmRtfReader>(*FWriter);
        FReader->KeepNotes(FOptions.KeepNotes);
        FTokenizer = std::make_unique<TqmRtfTokenizer<TqmRtfReader>>(*FReader);
        return Feed(std::string_view(head).substr(d.RtfStart));
    }
    FPlain = std::make_unique<TqmPlainTextDecoder>(FSink, FOptions.PlainCharset);
    FPlain->Feed(head);
    return true;
}

// Bytes after the closing brace are read only until one is more than a blank.
bool TqmDocumentConverter::ScanTrailing(std::string_view rest) {
    for (const char c : rest)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0') {
            FResult.TrailingContent = true;
            return false;
        }
    return true;
}

TqmConvertResult ConvertDocument(std::istream& in, ITextSink& out,
                                 const TqmConvertOptions& options) {
    TqmDocumentConverter converter(out, options);
    // Not zeroed: clearing it took longer than converting a small document.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kChunkSize);
    while (in) {
        try {
            in.read(buffer.get(), static_cast<std::streamsize>(kChunkSize));
        } catch (const std::ios_base::failure&) {
            // A stream set to throw reports its read errors this way.
            throw ELoadError();
        }
        if (in.bad())
            throw ELoadError();
        const auto n = static_cast<size_t>(in.gcount());
        if (n > 0 && !converter.Feed(std::string_view(buffer.get(), n)))
            break;
    }
    if (in.bad())
        throw ELoadError();
    converter.Finish();
    return converter.Result();
}

std::string ConvertToText(std::string_view bytes) {
    TqmStringSink sink;
    TqmDocumentConverter converter(sink);
    // Chunks as ConvertDocument reads them, so that tests see the streaming paths.
    for (size_t at = 0; at < bytes.size(); at += kChunkSize)
        if (!converter.Feed(bytes.substr(at, kChunkSize)))
            break;
    converter.Finish();
    return std::move(sink.Text);
}

} // namespace lc::rtf
