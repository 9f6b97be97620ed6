// Tells RTF from other bytes by the start of a document.
#pragma once

#include <cstddef>
#include <string_view>

namespace lc::rtf {

enum class EqmDocumentKind { NeedMore, Rtf, PlainText };

struct TqmDetection {
    EqmDocumentKind Kind;
    size_t RtfStart; // offset of the opening brace when Kind is Rtf
};

// RTF is bytes whose first non-blank characters, after an optional UTF-8 byte-order mark, are
// "{\rtf". `head` is the start of the input; `complete` says it is the whole input. NeedMore
// means the bytes so far are blanks or a prefix of the signature.
TqmDetection DetectDocument(std::string_view head, bool complete);

} // namespace lc::rtf
