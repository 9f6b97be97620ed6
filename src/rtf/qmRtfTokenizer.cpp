// The tokenizer as a byte-level state machine, so that chunk boundaries can fall anywhere.
#include "rtf/qmRtfTokenizer.h"

#include "rtf/qmRtfScan.h"

#include <algorithm>

namespace lc::rtf {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Saturation keeps a parameter of any length from overflowing; it is clamped later.
constexpr int64_t kParamCeiling = int64_t{1} << 40;

} // namespace

size_t TqmRtfTokenizer::ScanText(const char* p, const char* end) {
    const char* start = p;
    if (!FListener.WantsText())
        // Picture data and skipped destinations: only braces and backslashes matter.
        return static_cast<size_t>(FindGroupStop(p, end) - start);
    while (p < end) {
        const char* run = p;
        p = FindTextStop(p, end);
        if (p > run)
            FListener.OnText(std::string_view(run, static_cast<size_t>(p - run)));
        // Line ends in the source are not text.
        if (p < end && (*p == '\r' || *p == '\n'))
            ++p;
        else
            break;
    }
    return static_cast<size_t>(p - start);
}

void TqmRtfTokenizer::EndWord() {
    FState = EState::Text;
    if (!FWordTooLong)
        Deliver(std::string_view(FWord.data(), FWordLength), FHasParam,
                FNegative ? -FParam : FParam);
}

void TqmRtfTokenizer::Deliver(std::string_view name, bool hasParam, int64_t value) {
    const auto param = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    if (name == "bin") {
        // The data is skipped here, so it never reaches the listener as text.
        if (hasParam && param > 0) {
            FBinaryLeft = static_cast<uint64_t>(param);
            FState = EState::Binary;
            FListener.OnBinary(FBinaryLeft);
        }
        return;
    }
    FListener.OnControlWord(name, hasParam, param);
}

// Most control words lie whole inside a chunk: read them there, without the state machine.
const char* TqmRtfTokenizer::WholeWord(const char* p, const char* end) {
    const char* q = p;
    while (q < end && IsLetter(*q))
        ++q;
    const auto length = static_cast<size_t>(q - p);
    if (q == end || length > kMaxWordLength)
        return nullptr;
    const std::string_view name(p, length);
    if (*q == '-') {
        if (q + 1 == end)
            return nullptr;
        if (!IsDigit(q[1])) {
            // A lone minus sign ends the word and is dropped with it.
            FState = EState::Text;
            Deliver(name, false, 0);
            return q + 1;
        }
    }
    const bool negative = *q == '-';
    const char* r = negative ? q + 1 : q;
    int64_t value = 0;
    for (; r < end && IsDigit(*r); ++r)
        value = std::min(value * 10 + (*r - '0'), kParamCeiling);
    if (r == end)
        return nullptr;
    const bool hasParam = r > (negative ? q + 1 : q);
    if (*r == ' ')
        ++r;
    FState = EState::Text;
    Deliver(name, hasParam, negative ? -value : value);
    return r;
}

size_t TqmRtfTokenizer::Feed(std::string_view chunk) {
    if (FListener.Done())
        return 0;
    const char* p = chunk.data();
    const char* const end = p + chunk.size();
    while (p < end) {
        const char c = *p;
        switch (FState) {
        case EState::Text:
            if (c == '\\') {
                FState = EState::Escape;
                ++p;
            } else if (c == '{') {
                FListener.OnGroupStart();
                ++p;
            } else if (c == '}') {
                FListener.OnGroupEnd();
                ++p;
                // Only a closing brace can end the document.
                if (FListener.Done())
                    return static_cast<size_t>(p - chunk.data());
            } else {
                p += ScanText(p, end);
            }
            break;
        case EState::Escape:
            if (IsLetter(c)) {
                if (const char* next = WholeWord(p, end)) {
                    p = next;
                    break;
                }
            }
            ++p;
            if (IsLetter(c)) {
                // The word goes on in the next chunk.
                FState = EState::Word;
                FWord[0] = c;
                FWordLength = 1;
                FWordTooLong = false;
                FNegative = FHasParam = false;
                FParam = 0;
            } else if (c == '\'') {
                FState = EState::Hex;
                FHexDigits = 0;
                FHexValue = 0;
            } else {
                FState = EState::Text;
                // A backslash before a line end is a paragraph mark.
                if (c == '\r' || c == '\n')
                    FListener.OnControlWord("par", false, 0);
                else
                    FListener.OnControlSymbol(c);
            }
            break;
        case EState::Word:
            // Letters are consumed in one go: control words are most of a document's tokens.
            while (p < end && IsLetter(*p)) {
                if (FWordLength < kMaxWordLength)
                    FWord[FWordLength++] = *p;
                else
                    FWordTooLong = true;
                ++p;
            }
            if (p == end)
                break;
            if (*p == '-') {
                FState = EState::Sign;
                ++p;
            } else if (IsDigit(*p)) {
                FState = EState::Digits;
            } else {
                if (*p == ' ')
                    ++p;
                EndWord();
            }
            break;
        case EState::Sign:
            if (IsDigit(c)) {
                FNegative = true;
                FState = EState::Digits;
            } else {
                // A lone minus sign ends the word and is dropped with it.
                EndWord();
            }
            break;
        case EState::Digits:
            while (p < end && IsDigit(*p)) {
                FHasParam = true;
                FParam = std::min(FParam * 10 + (*p - '0'), kParamCeiling);
                ++p;
            }
            if (p == end)
                break;
            if (*p == ' ')
                ++p;
            EndWord();
            break;
        case EState::Hex: {
            const int v = HexValue(c);
            if (v < 0) {
                // An escape with no hex digit is dropped; with one, that digit is the value.
                FState = EState::Text;
                if (FHexDigits == 1)
                    FListener.OnHexByte(FHexValue);
                break;
            }
            ++p;
            FHexValue = static_cast<uint8_t>(FHexValue * 16 + v);
            if (++FHexDigits == 2) {
                FState = EState::Text;
                FListener.OnHexByte(FHexValue);
            }
            break;
        }
        case EState::Binary: {
            const uint64_t take = std::min<uint64_t>(FBinaryLeft, static_cast<uint64_t>(end - p));
            p += take;
            FBinaryLeft -= take;
            if (FBinaryLeft == 0)
                FState = EState::Text;
            break;
        }
        }
    }
    return chunk.size();
}

void TqmRtfTokenizer::Finish() {
    if (FListener.Done())
        return;
    switch (FState) {
    case EState::Word:
    case EState::Sign:
    case EState::Digits:
        EndWord();
        break;
    case EState::Hex:
        if (FHexDigits == 1)
            FListener.OnHexByte(FHexValue);
        break;
    default:
        break;
    }
    FState = EState::Text;
}

} // namespace lc::rtf
