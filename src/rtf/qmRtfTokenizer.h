// Splits an RTF byte stream into groups, control words, control symbols, hex escapes and text.
#pragma once

#include "platform/qmText.h"
#include "rtf/qmRtfScan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace lc::rtf {

namespace tokenizer {

// Saturation keeps a parameter of any length from overflowing; it is clamped later.
inline constexpr int64_t kParamCeiling = int64_t{1} << 40;

inline int32_t ClampParam(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace tokenizer

// A control word's parameter as its value.
struct TqmWordValue {
    bool HasParam;
    int32_t Param;
    bool Has() const { return HasParam; }
    int32_t Value() const { return Param; }
};

// A control word's parameter as its digits, worked out only when asked: a reader acts on few
// of the words it is given.
struct TqmWordDigits {
    const char* Digits;
    unsigned Count;
    bool Negative;
    bool Has() const { return Count > 0; }
    int32_t Value() const {
        int64_t value = 0;
        for (unsigned i = 0; i < Count; ++i)
            value = std::min(value * 10 + (Digits[i] - '0'), tokenizer::kParamCeiling);
        return tokenizer::ClampParam(Negative ? -value : value);
    }
};

// Receives the tokens of a document in order.
class IRtfListener {
public:
    virtual ~IRtfListener() = default;
    virtual void OnGroupStart() = 0;
    virtual void OnGroupEnd() = 0;
    // `name` is 1..32 ASCII letters; a parameter is clamped to the 32-bit range.
    virtual void OnControlWord(std::string_view name, bool hasParam, int32_t param) = 0;
    // A backslash followed by one character that is not a letter, ' or a line end.
    virtual void OnControlSymbol(char symbol) = 0;
    // The bytes of `\'hh` escapes that follow one another directly, never empty; a run may be
    // delivered in several calls.
    virtual void OnHexBytes(std::string_view bytes) = 0;
    // A run of literal bytes, never empty; line ends of the source are not in it. Its first
    // `ascii` bytes are printable ASCII (0x20 to 0x7F), found in the same pass as its end.
    virtual void OnText(std::string_view bytes, size_t ascii) = 0;
    // \binN: `length` bytes of binary data that the tokenizer skips itself.
    virtual void OnBinary(uint64_t length) = 0;
    // False while the listener ignores text, so that runs (picture data) are skipped in bulk.
    virtual bool WantsText() const = 0;
    // True once the document's closing brace has been read; the rest of the input is ignored.
    virtual bool Done() const = 0;
};

// A listener may take `bool OnControlWord(name, prefix, param)` instead, `param` having Has()
// and Value() (TqmWordValue or TqmWordDigits), so that a word it ignores costs no number. It
// returns true when nothing more of the current group can matter to it: the tokenizer then
// counts the group's braces up to its end without reading its tokens (only \binN, whose data
// may hold braces), and delivers that end alone.

// A streaming tokenizer: Feed() takes the input in chunks of any size, Finish() ends it.
// Its state is a few bytes, whatever the input. A template on its listener, which has the
// members of IRtfListener: a reader that is `final` gets its calls direct and inlined, a token
// costing a few instructions, while tests and other listeners use the interface.
template <class TListener = IRtfListener> class TqmRtfTokenizer {
public:
    // Control words longer than this are consumed and dropped.
    static constexpr size_t kMaxWordLength = 32;
    // Escapes `\'hh` read in one go at most.
    static constexpr size_t kMaxHexRun = 64;

    explicit TqmRtfTokenizer(TListener& listener) : FListener(listener) {}

    // Consumes the chunk up to the end of the document; returns how many bytes it took (all of
    // them unless the listener became done, after which more input is pointless).
    size_t Feed(std::string_view chunk);
    // Ends the input: a control word cut off by the end is still delivered.
    void Finish();

private:
    enum class EState : uint8_t { Text, Escape, Word, Sign, Digits, Hex, Binary, Skip };

    // The two forced inline run once per text run or escape, inside Feed's loop: as calls
    // they cost about as much as their work.
    [[gnu::always_inline]] inline size_t ScanText(const char* p, const char* end);
    // Reads a control word from its first letter when it ends inside [p, end): the position
    // after it, or nullptr to leave it to the state machine.
    const char* WholeWord(const char* p, const char* end);
    // The same from one sixteen-byte load's masks, for a word that lies whole in those bytes
    // (nearly all do): nullptr for one that does not. Sixteen bytes from `p` must be readable.
    // kText: the word is read in text, never inside a skipped group.
    template <bool kText = false> [[gnu::always_inline]] inline const char* WideWord(const char* p);
    // Reads the control words that follow one another from `p`, which is past a token: the
    // position of the first token that is no such word.
    [[gnu::always_inline]] inline const char* WordRun(const char* p, const char* end);
    // The same for a control word or a hex escape from its backslash.
    [[gnu::always_inline]] inline const char* WholeEscape(const char* p, const char* end);
    // Reads whole escapes `\'hh` from a backslash: the position after them, or nullptr when
    // the first is not whole. Out of Feed's loop, which it would slow down for documents that
    // have none.
    [[gnu::noinline]] const char* HexRun(const char* p, const char* end);
    // Counts braces from `p` until the skipped group ends or a backslash needs the state
    // machine: the position reached. Delivers the group's end when it comes.
    const char* SkipGroup(const char* p, const char* end);
    void EndWord();
    // Delivers the escape the state machine has read.
    void Hex() {
        const auto byte = static_cast<char>(FHexValue);
        FListener.OnHexBytes(std::string_view(&byte, 1));
    }
    template <bool kText = false, class TParam>
    [[gnu::always_inline]] inline void Deliver(std::string_view name, uint64_t prefix,
                                               const TParam& param);

    TListener& FListener;
    EState FState = EState::Text;
    std::array<char, kMaxWordLength> FWord{};
    size_t FWordLength = 0;
    bool FWordTooLong = false;
    bool FNegative = false;
    bool FHasParam = false;
    int64_t FParam = 0;
    unsigned FHexDigits = 0;
    uint8_t FHexValue = 0;
    uint64_t FBinaryLeft = 0;
    // Groups open in a group that is skipped, itself included; 0 when none is.
    uint64_t FSkipDepth = 0;
};

namespace tokenizer {

inline bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace tokenizer

// The tokenizer as a byte-level state machine, so that chunk boundaries can fall anywhere.

template <class TListener>
size_t TqmRtfTokenizer<TListener>::ScanText(const char* p, const char* end) {
    const char* start = p;
    if (!FListener.WantsText())
        // Picture data and skipped destinations: only braces and backslashes matter.
        return static_cast<size_t>(FindGroupStop(p, end) - start);
    while (p < end) {
        const char* run = p;
        p = FindTextStopOrOther(p, end);
        const auto ascii = static_cast<size_t>(p - run);
        if (p < end && *p != '\\' && *p != '{' && *p != '}' && *p != '\r' && *p != '\n')
            p = FindTextStop(p, end);
        if (p > run)
            FListener.OnText(std::string_view(run, static_cast<size_t>(p - run)), ascii);
        // Line ends in the source are not text.
        if (p < end && (*p == '\r' || *p == '\n'))
            ++p;
        else
            break;
    }
    return static_cast<size_t>(p - start);
}

template <class TListener> void TqmRtfTokenizer<TListener>::EndWord() {
    FState = FSkipDepth > 0 ? EState::Skip : EState::Text;
    if (!FWordTooLong) {
        const std::string_view name(FWord.data(), FWordLength);
        Deliver(name, WordPrefix(name),
                TqmWordValue{FHasParam, tokenizer::ClampParam(FNegative ? -FParam : FParam)});
    }
}

template <class TListener>
template <bool kText, class TParam>
void TqmRtfTokenizer<TListener>::Deliver(std::string_view name, uint64_t prefix,
                                         const TParam& param) {
    // A longer name's prefix has a fourth letter.
    if (prefix == WordPrefix("bin")) {
        // The data is skipped here, so it never reaches the listener as text.
        if (param.Has() && param.Value() > 0) {
            FBinaryLeft = static_cast<uint64_t>(param.Value());
            FState = EState::Binary;
            if (FSkipDepth == 0)
                FListener.OnBinary(FBinaryLeft);
        } else if (FSkipDepth > 0) {
            FState = EState::Skip;
        }
        return;
    }
    if (!kText && FSkipDepth > 0) {
        FState = EState::Skip;
        return;
    }
    // A listener that takes the prefix too looks the word up without reading its name again.
    bool skip = false;
    if constexpr (requires { FListener.OnControlWord(name, prefix, param); })
        skip = FListener.OnControlWord(name, prefix, param);
    else if constexpr (requires { FListener.OnControlWord(name, prefix, true, 0); })
        FListener.OnControlWord(name, prefix, param.Has(), param.Value());
    else
        FListener.OnControlWord(name, param.Has(), param.Value());
    if (skip) {
        FSkipDepth = 1;
        FState = EState::Skip;
    }
}

template <class TListener>
const char* TqmRtfTokenizer<TListener>::WholeEscape(const char* p, const char* end) {
    if (end - p < 2)
        return nullptr;
    if (tokenizer::IsLetter(p[1]))
        return WholeWord(p + 1, end);
    return p[1] == '\'' ? HexRun(p, end) : nullptr;
}

template <class TListener>
const char* TqmRtfTokenizer<TListener>::HexRun(const char* p, const char* end) {
    // Text in other scripts comes as one escape after another: they go to the listener
    // together, so that it can decode them in one piece.
    std::array<char, kMaxHexRun> bytes;
    size_t n = 0;
    for (; n < bytes.size() && end - p >= 4 && p[0] == '\\' && p[1] == '\''; p += 4) {
        const int high = HexDigitValue(p[2]);
        const int low = HexDigitValue(p[3]);
        if (high < 0 || low < 0)
            break;
        bytes[n++] = static_cast<char>(high * 16 + low);
    }
    if (n == 0)
        return nullptr;
    FListener.OnHexBytes(std::string_view(bytes.data(), n));
    return p;
}

// Most control words lie whole inside a chunk: read them there, without the state machine.
template <class TListener>
const char* TqmRtfTokenizer<TListener>::WholeWord(const char* p, const char* end) {
    const char* q = nullptr;
    uint64_t prefix = 0;
    size_t length = 0;
#if defined(__SSE2__)
    if (end - p >= kWideWordReach) {
        if (const char* next = WideWord(p))
            return next;
        length = WideLetters(p, prefix);
    }
#endif
    if (length > 0) {
        q = p + length;
    } else {
        q = FindNonLetter(p, end);
        length = static_cast<size_t>(q - p);
        if (q == end || length > kMaxWordLength)
            return nullptr;
        prefix = LoadWordPrefix(std::string_view(p, length));
    }
    const std::string_view name(p, length);
    if (*q == '-') {
        if (q + 1 == end)
            return nullptr;
        if (!tokenizer::IsDigit(q[1])) {
            // A lone minus sign ends the word and is dropped with it.
            FState = EState::Text;
            Deliver(name, prefix, TqmWordValue{false, 0});
            return q + 1;
        }
    }
    const bool negative = *q == '-';
    const char* r = negative ? q + 1 : q;
    int64_t value = 0;
    for (; r < end && tokenizer::IsDigit(*r); ++r)
        value = std::min(value * 10 + (*r - '0'), tokenizer::kParamCeiling);
    if (r == end)
        return nullptr;
    const bool hasParam = r > (negative ? q + 1 : q);
    if (*r == ' ')
        ++r;
    FState = EState::Text;
    Deliver(name, prefix, TqmWordValue{hasParam, tokenizer::ClampParam(negative ? -value : value)});
    return r;
}

#if defined(__SSE2__)
template <class TListener>
template <bool kText>
const char* TqmRtfTokenizer<TListener>::WideWord(const char* p) {
    const TqmWordMasks m = WordMasks(p);
    // The name, a minus sign, the digits and the delimiter must all be among the sixteen
    // bytes; the masks' bits above them are clear, so each count stops there at the latest.
    const auto length = static_cast<unsigned>(std::countr_zero(~m.Letters));
    if (length >= 16)
        return nullptr;
    const unsigned minus = (m.Minus >> length) & 1;
    const unsigned from = length + minus;
    const auto digits = static_cast<unsigned>(std::countr_zero(~(m.Digits >> from)));
    unsigned stop = from + digits;
    if (stop >= 16)
        return nullptr;
    const uint64_t head = scan::Load(p);
    const uint64_t prefix = length >= 8 ? head : head & ((uint64_t{1} << (8 * length)) - 1);
    const std::string_view name(p, length);
    FState = EState::Text;
    // A lone minus sign ends the word and is dropped with it; a space after digits or a name
    // is the word's delimiter.
    if (minus == 0 || digits > 0)
        stop += (m.Space >> stop) & 1;
    Deliver<kText>(name, prefix, TqmWordDigits{p + from, digits, minus != 0});
    return p + stop;
}
#endif

template <class TListener>
const char* TqmRtfTokenizer<TListener>::WordRun(const char* p, const char* end) {
#if defined(__SSE2__)
    // Each word's backslash comes from a mask of the bytes ahead, not from the end of the word
    // before, so that the processor reads the next word while it still works on this one:
    // the word before only has to end where the mask says.
    constexpr ptrdiff_t kWindow = 64;
    while (FState == EState::Text && end - p >= kWindow + kWideWordReach) {
        uint64_t backslashes = BackslashMask64(p);
        if ((backslashes & 1) == 0)
            return p;
        const char* const base = p;
        for (;;) {
            const char* word = base + std::countr_zero(backslashes);
            backslashes &= backslashes - 1;
            const char* following = base + (backslashes ? std::countr_zero(backslashes) : kWindow);
            if (!tokenizer::IsLetter(word[1]))
                return word;
            // Words of a run are in text: a skip ends the run.
            const char* next = WideWord<true>(word + 1);
            if (!next)
                next = WholeWord(word + 1, end);
            if (!next)
                return word;
            if (FState != EState::Text || next != following || backslashes == 0) {
                p = next;
                break;
            }
        }
    }
#endif
    while (FState == EState::Text && end - p >= 2 && *p == '\\' && tokenizer::IsLetter(p[1])) {
        const char* next = WholeWord(p + 1, end);
        if (!next)
            break;
        p = next;
    }
    return p;
}

template <class TListener>
const char* TqmRtfTokenizer<TListener>::SkipGroup(const char* p, const char* end) {
    while ((p = FindGroupStop(p, end)) < end) {
        const char c = *p;
        if (c == '{') {
            ++FSkipDepth;
            ++p;
        } else if (c == '}') {
            ++p;
            if (--FSkipDepth == 0) {
                FState = EState::Text;
                FListener.OnGroupEnd();
                return p;
            }
        } else if (end - p < 2) {
            FState = EState::Escape;
            return p + 1;
        } else if (p[1] == 'b') {
            // Maybe \binN: read as any word, which here acts only when it is that one.
            if (const char* next = WholeWord(p + 1, end))
                return next;
            FState = EState::Escape;
            return p + 1;
        } else {
            // Any other escape: its letters, digits and the byte after the backslash are no
            // stops, an escaped brace no brace.
            p += 2;
        }
    }
    return p;
}

template <class TListener> size_t TqmRtfTokenizer<TListener>::Feed(std::string_view chunk) {
    if (FListener.Done())
        return 0;
    const char* p = chunk.data();
    const char* const end = p + chunk.size();
    while (p < end) {
        const char c = *p;
        switch (FState) {
        case EState::Text:
            if (c == '\\') {
                // Most escapes lie whole in the chunk: read them here, without a trip through
                // the states for each byte.
                if (const char* next = WholeEscape(p, end)) {
                    p = next;
                    // Control words mostly follow one another: the next is read here, without
                    // a trip through the states.
                    p = WordRun(p, end);
                    break;
                }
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
            if (FSkipDepth > 0 && !tokenizer::IsLetter(c)) {
                // An escaped brace is no brace; no other symbol matters either.
                FState = EState::Skip;
                ++p;
                break;
            }
            if (tokenizer::IsLetter(c)) {
                if (const char* next = WholeWord(p, end)) {
                    p = next;
                    break;
                }
            }
            ++p;
            if (tokenizer::IsLetter(c)) {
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
            while (p < end && tokenizer::IsLetter(*p)) {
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
            } else if (tokenizer::IsDigit(*p)) {
                FState = EState::Digits;
            } else {
                if (*p == ' ')
                    ++p;
                EndWord();
            }
            break;
        case EState::Sign:
            if (tokenizer::IsDigit(c)) {
                FNegative = true;
                FState = EState::Digits;
            } else {
                // A lone minus sign ends the word and is dropped with it.
                EndWord();
            }
            break;
        case EState::Digits:
            while (p < end && tokenizer::IsDigit(*p)) {
                FHasParam = true;
                FParam = std::min(FParam * 10 + (*p - '0'), tokenizer::kParamCeiling);
                ++p;
            }
            if (p == end)
                break;
            if (*p == ' ')
                ++p;
            EndWord();
            break;
        case EState::Hex: {
            const int v = HexDigitValue(c);
            if (v < 0) {
                // An escape with no hex digit is dropped; with one, that digit is the value.
                FState = EState::Text;
                if (FHexDigits == 1)
                    Hex();
                break;
            }
            ++p;
            FHexValue = static_cast<uint8_t>(FHexValue * 16 + v);
            if (++FHexDigits == 2) {
                FState = EState::Text;
                Hex();
            }
            break;
        }
        case EState::Binary: {
            const uint64_t take = std::min<uint64_t>(FBinaryLeft, static_cast<uint64_t>(end - p));
            p += take;
            FBinaryLeft -= take;
            if (FBinaryLeft == 0)
                FState = FSkipDepth > 0 ? EState::Skip : EState::Text;
            break;
        }
        case EState::Skip:
            p = SkipGroup(p, end);
            if (FListener.Done())
                return static_cast<size_t>(p - chunk.data());
            break;
        }
    }
    return chunk.size();
}

template <class TListener> void TqmRtfTokenizer<TListener>::Finish() {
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
            Hex();
        break;
    default:
        break;
    }
    FState = EState::Text;
}

} // namespace lc::rtf
