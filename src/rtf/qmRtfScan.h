// Byte scans sixteen or eight bytes at a time: the tokenizer's and the reader's inner loops.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lc::rtf {

namespace scan {

inline constexpr uint64_t kOnes = 0x0101010101010101u;
inline constexpr uint64_t kHighs = 0x8080808080808080u;

inline uint64_t Load(const char* p) {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

#if defined(__SSE2__)
inline __m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m128i Equal16(__m128i x, char c) {
    return _mm_cmpeq_epi8(x, _mm_set1_epi8(c));
}

// The first of sixteen bytes from `p` that `hits` marks, or `p` unchanged when there is none
// in reach; `p` moves past the bytes found clean.
template <class THits> const char* FindFirst16(const char*& p, const char* end, THits hits) {
    for (; end - p >= 16; p += 16)
        if (const int bits = _mm_movemask_epi8(hits(Load16(p))))
            return p + std::countr_zero(static_cast<unsigned>(bits));
    return nullptr;
}
#endif

// High bit set in the bytes of `x` that equal `c`. Only the lowest set bit is exact (a borrow
// may flag a byte above it), which is all a search for the first match needs.
inline uint64_t Equal(uint64_t x, unsigned char c) {
    const uint64_t v = x ^ (kOnes * c);
    return (v - kOnes) & ~v & kHighs;
}

// The first byte from `p` for which `flags` marks a hit, or `end`; `flags` maps eight loaded
// bytes to their hit bits. Word at a time on little-endian machines, byte at a time elsewhere
// and for the tail.
template <class TFlags, class TByte>
const char* FindFirst(const char* p, const char* end, TFlags flags, TByte byteHit) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; end - p >= 8; p += 8)
            if (const uint64_t m = flags(Load(p)))
                return p + std::countr_zero(m) / 8;
    }
    while (p < end && !byteHit(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// The bytes that end skipped data (a backslash or a brace) and the bytes that are not
// printable ASCII (below 0x20 or from 0x80), each in the three forms a scan takes: sixteen
// bytes, eight (only the lowest set bit exact, as Equal's) and one.
#if defined(__SSE2__)
inline __m128i GroupStops16(__m128i x) {
    return _mm_or_si128(_mm_or_si128(Equal16(x, '\\'), Equal16(x, '{')), Equal16(x, '}'));
}
// A signed comparison: bytes from 0x80 are negative, so below 0x20 too.
inline __m128i NonAscii16(__m128i x) {
    return _mm_cmplt_epi8(x, _mm_set1_epi8(0x20));
}
#endif
inline uint64_t GroupStops(uint64_t x) {
    return Equal(x, '\\') | Equal(x, '{') | Equal(x, '}');
}
inline uint64_t NonAscii(uint64_t x) {
    return ((x - kOnes * 0x20) | x) & kHighs;
}
inline bool IsGroupStop(unsigned char c) {
    return c == '\\' || c == '{' || c == '}';
}
inline bool IsNonAscii(unsigned char c) {
    return c < 0x20 || c >= 0x80;
}

} // namespace scan

// The first byte that ends a text run: a backslash, a brace or a line end.
inline const char* FindTextStop(const char* p, const char* end) {
#if defined(__SSE2__)
    if (const char* hit = scan::FindFirst16(p, end, [](__m128i x) {
            return _mm_or_si128(scan::GroupStops16(x),
                                _mm_or_si128(scan::Equal16(x, '\r'), scan::Equal16(x, '\n')));
        }))
        return hit;
#endif
    return scan::FindFirst(
        p, end,
        [](uint64_t x) {
            return scan::GroupStops(x) | scan::Equal(x, '\r') | scan::Equal(x, '\n');
        },
        [](unsigned char c) { return scan::IsGroupStop(c) || c == '\r' || c == '\n'; });
}

// The first byte that ends a text run or is not printable ASCII. One pass tells a run's end
// and how much of it needs no decoding.
inline const char* FindTextStopOrOther(const char* p, const char* end) {
#if defined(__SSE2__)
    if (const char* hit = scan::FindFirst16(p, end, [](__m128i x) {
            return _mm_or_si128(scan::GroupStops16(x), scan::NonAscii16(x));
        }))
        return hit;
#endif
    return scan::FindFirst(
        p, end, [](uint64_t x) { return scan::GroupStops(x) | scan::NonAscii(x); },
        [](unsigned char c) { return scan::IsGroupStop(c) || scan::IsNonAscii(c); });
}

// The first byte that is not an ASCII letter: the end of a control word's name.
inline const char* FindNonLetter(const char* p, const char* end) {
#if defined(__SSE2__)
    if (const char* hit = scan::FindFirst16(p, end, [](__m128i x) {
            // Setting 0x20 folds capitals onto small letters; bytes from 0x80 stay negative.
            const __m128i folded = _mm_or_si128(x, _mm_set1_epi8(0x20));
            const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                                 _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
            return _mm_xor_si128(letter, _mm_set1_epi8(-1));
        }))
        return hit;
#endif
    while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
        ++p;
    return p;
}

// The first byte that ends skipped data: a backslash or a brace.
inline const char* FindGroupStop(const char* p, const char* end) {
#if defined(__SSE2__)
    if (const char* hit =
            scan::FindFirst16(p, end, [](__m128i x) { return scan::GroupStops16(x); }))
        return hit;
#endif
    return scan::FindFirst(
        p, end, [](uint64_t x) { return scan::GroupStops(x); },
        [](unsigned char c) { return scan::IsGroupStop(c); });
}

// The first byte that is not printable ASCII.
inline const char* FindNonAscii(const char* p, const char* end) {
#if defined(__SSE2__)
    if (const char* hit = scan::FindFirst16(p, end, [](__m128i x) { return scan::NonAscii16(x); }))
        return hit;
#endif
    return scan::FindFirst(
        p, end, [](uint64_t x) { return scan::NonAscii(x); },
        [](unsigned char c) { return scan::IsNonAscii(c); });
}

// Up to the first eight letters of a control word's name as one number, the first in the
// lowest byte: how a word is compared and hashed in a step.
constexpr uint64_t WordPrefix(std::string_view name) {
    uint64_t x = 0;
    for (size_t i = 0; i < name.size() && i < 8; ++i)
        x |= static_cast<uint64_t>(static_cast<uint8_t>(name[i])) << (8 * i);
    return x;
}

// The same from at most two loads where the byte order allows it. Two loads that overlap, not
// a copy of the name into a zeroed word: reading a word back from bytes just stored into it
// stalls the processor, and this runs for every control word.
[[gnu::always_inline]] inline uint64_t LoadWordPrefix(std::string_view name) {
    if constexpr (std::endian::native == std::endian::little) {
        const char* p = name.data();
        const size_t n = name.size();
        if (n >= 8)
            return scan::Load(p);
        if (n >= 4) {
            uint32_t a;
            uint32_t b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            return a | uint64_t{b} << 8 * (n - 4);
        }
        if (n >= 2) {
            uint16_t a;
            uint16_t b;
            std::memcpy(&a, p, 2);
            std::memcpy(&b, p + n - 2, 2);
            return a | uint64_t{b} << 8 * (n - 2);
        }
    }
    return WordPrefix(name);
}

#if defined(__SSE2__)
inline constexpr ptrdiff_t kWideWordReach = 16;

// The letters at `p` (a control word's name, at most 15 of them) from one sixteen-byte load,
// and the name's WordPrefix from one more, where kWideWordReach bytes can be read: 0 when the
// name goes on, which the byte loop reads.
[[gnu::always_inline]] inline size_t WideLetters(const char* p, uint64_t& prefix) {
    const __m128i x = scan::Load16(p);
    // Setting 0x20 folds capitals onto small letters; bytes from 0x80 stay negative.
    const __m128i folded = _mm_or_si128(x, _mm_set1_epi8(0x20));
    const auto letters = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                        _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)))));
    const auto length = static_cast<size_t>(std::countr_zero(~letters));
    const uint64_t head = scan::Load(p);
    prefix = length >= 8 ? head : head & ((uint64_t{1} << (8 * length)) - 1);
    return length < 16 ? length : 0;
}

// Where the letters, digits, minus signs and spaces are among the sixteen bytes from `p`
// (bit i for byte i): enough to tell where a control word that starts there ends, with no
// byte read on its own.
struct TqmWordMasks {
    uint32_t Letters;
    uint32_t Digits;
    uint32_t Minus;
    uint32_t Space;
};

[[gnu::always_inline]] inline TqmWordMasks WordMasks(const char* p) {
    const __m128i x = scan::Load16(p);
    const auto bits = [](__m128i m) { return static_cast<uint32_t>(_mm_movemask_epi8(m)); };
    // Setting 0x20 folds capitals onto small letters; bytes from 0x80 stay negative.
    const __m128i folded = _mm_or_si128(x, _mm_set1_epi8(0x20));
    return {bits(_mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                               _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)))),
            bits(_mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('0' - 1)),
                               _mm_cmplt_epi8(x, _mm_set1_epi8('9' + 1)))),
            bits(scan::Equal16(x, '-')), bits(scan::Equal16(x, ' '))};
}

// Bit i set where p[i] is a backslash, for the 64 bytes from `p`.
[[gnu::always_inline]] inline uint64_t BackslashMask64(const char* p) {
    const auto bits = [p](int at) {
        return uint64_t{static_cast<uint32_t>(
                   _mm_movemask_epi8(scan::Equal16(scan::Load16(p + at), '\\')))}
               << at;
    };
    return bits(0) | bits(16) | bits(32) | bits(48);
}
#endif

} // namespace lc::rtf
