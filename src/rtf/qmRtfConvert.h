// Converts an RTF document (or, failing that, plain text) to UTF-8 text delivered to a sink.
#pragma once

#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lc::rtf {

// Receives the text of a document in order, as UTF-8 with CR LF line ends. A chunk never
// ends inside a UTF-8 sequence.
class ITextSink {
public:
    virtual ~ITextSink() = default;
    virtual void Write(std::string_view utf8) = 0;
};

// The input could not be read at all.
class ELoadError : public std::runtime_error {
public:
    ELoadError() : std::runtime_error("Failed to Load Stream") {}
};

// What a conversion noticed beyond the text it wrote.
struct TqmConvertResult {
    // The RTF document's closing brace was followed by more than blanks (spaces, TABs, line
    // ends, NUL padding): bytes the reader did not convert. Always false for plain text.
    bool TrailingContent = false;
    // The RTF document ended before its last closing brace: a cut file, whose rest is lost.
    bool Unterminated = false;
    // Read as plain text, some bytes could not be carried into the text: not valid in the
    // encoding they were read in, NUL, or control characters other than TAB, CR, LF and FF.
    // Such a file is most likely no text at all (an archive, a picture, random bytes).
    bool NotAllCarried = false;
};

// What a caller may choose about a conversion; the default is what every front end does.
struct TqmConvertOptions {
    // The charset (an iconv name) of plain text without a byte-order mark; empty: the system
    // code page.
    std::string PlainCharset;
    // Footnotes and endnotes are written after the body, their marks in it; false leaves both
    // out.
    bool KeepNotes = true;
};

class TqmPlainTextDecoder;
class TqmRtfReader;
class TqmRtfTextWriter;
template <class Listener> class TqmRtfTokenizer;

// Converts a document fed in chunks of any size to whichever decoder its first bytes choose;
// memory stays bounded whatever the chunks. Exceptions of the sink pass through.
class TqmDocumentConverter {
public:
    explicit TqmDocumentConverter(ITextSink& sink, TqmConvertOptions options = {});
    ~TqmDocumentConverter();
    TqmDocumentConverter(const TqmDocumentConverter&) = delete;
    TqmDocumentConverter& operator=(const TqmDocumentConverter&) = delete;

    // False once the rest of the input can change neither the text nor the result.
    bool Feed(std::string_view chunk);
    // Ends the input; the sink has the whole text once this returns.
    void Finish();
    const TqmConvertResult& Result() const { return FResult; }

private:
    bool Decide(bool complete);
    bool ScanTrailing(std::string_view rest);

    ITextSink& FSink;
    TqmConvertOptions FOptions;
    TqmConvertResult FResult;
    bool FEnded = false;
    std::string FHead;
    std::unique_ptr<TqmRtfTextWriter> FWriter;
    std::unique_ptr<TqmRtfReader> FReader;
    std::unique_ptr<TqmRtfTokenizer<TqmRtfReader>> FTokenizer;
    std::unique_ptr<TqmPlainTextDecoder> FPlain;
};

// Streams `in` through the reader: bytes whose first non-blank characters (after an optional
// UTF-8 byte-order mark) are "{\rtf" are read as RTF, anything else as plain text by its
// byte-order mark or in the system code page. Malformed RTF still gives its text; only a
// read error throws ELoadError. Exceptions of the sink pass through.
TqmConvertResult ConvertDocument(std::istream& in, ITextSink& out,
                                 const TqmConvertOptions& options = {});

// The whole UTF-8 text of a document held in memory.
std::string ConvertToText(std::string_view bytes);

} // namespace lc::rtf
