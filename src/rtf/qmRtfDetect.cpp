// The RTF signature test.
#include "rtf/qmRtfDetect.h"

namespace lc::rtf {

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kSignature = "{\\rtf";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
} // namespace

TqmDetection DetectDocument(std::string_view head, bool complete) {
    const TqmDetection more{EqmDocumentKind::NeedMore, 0};
    const TqmDetection text{EqmDocumentKind::PlainText, 0};
    size_t i = 0;
    // An empty head or the bytes EF BB may still grow into a byte-order mark, so they wait; in
    // complete input they fall through.
    if (head.size() < kBom.size() && kBom.starts_with(head) && !complete)
        return more;
    if (head.starts_with(kBom))
        i = kBom.size();
    while (i < head.size() && IsBlank(head[i]))
        ++i;
    const std::string_view rest = head.substr(i);
    // The offset counts the mark and the blanks: a mark and two spaces give 5.
    if (rest.starts_with(kSignature))
        return {EqmDocumentKind::Rtf, i};
    // An empty rest is a prefix too.
    if (!complete && kSignature.starts_with(rest))
        return more;
    return text;
}

} // namespace lc::rtf
