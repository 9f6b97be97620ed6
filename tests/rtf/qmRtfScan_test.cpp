// The word-at-a-time scans against a byte-at-a-time reference, at every length and alignment.
#include "rtf/qmRtfScan.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

const char* Reference(const char* p, const char* end, bool (*hit)(unsigned char)) {
    while (p < end && !hit(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

bool TextStop(unsigned char c) {
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}
bool GroupStop(unsigned char c) {
    return c == '\\' || c == '{' || c == '}';
}
bool NonAscii(unsigned char c) {
    return c < 0x20 || c >= 0x80;
}
bool NonLetter(unsigned char c) {
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}
bool TextStopOrOther(unsigned char c) {
    return GroupStop(c) || NonAscii(c);
}

// Mostly plain letters with, now and then, a byte that is a hit for one scan or looks like one
// to a careless one (0xDC is '\\' with the high bit, 0x1F and 0x20 sit at the ASCII edge, '@',
// '[' and '`' next to the letters).
std::string Buffer(unsigned seed) {
    static const unsigned char kSpecial[] = {'\\', '{',  '}',  '\r', '\n', 0x00, 0x1F,
                                             0x20, 0x7F, 0x80, 0xDC, 0xFB, 0xFD, 0xFF,
                                             'a',  'Z',  '@',  '[',  '`',  'z'};
    std::string s;
    unsigned x = seed * 2654435761u + 1;
    for (int i = 0; i < 80; ++i) {
        x = x * 1103515245u + 12345u;
        s += (x >> 16) % 7 == 0 ? static_cast<char>(kSpecial[(x >> 8) % std::size(kSpecial)])
                                : static_cast<char>('a' + (x >> 20) % 26);
    }
    return s;
}

TEST(RtfScanTest, AgreesWithTheByteLoopEverywhere) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        const std::string s = Buffer(seed);
        for (size_t from = 0; from < 17; ++from)
            for (size_t to = from; to <= s.size(); to += 3) {
                const char* p = s.data() + from;
                const char* end = s.data() + to;
                ASSERT_EQ(lc::rtf::FindTextStop(p, end), Reference(p, end, TextStop)) << seed;
                ASSERT_EQ(lc::rtf::FindGroupStop(p, end), Reference(p, end, GroupStop)) << seed;
                ASSERT_EQ(lc::rtf::FindNonAscii(p, end), Reference(p, end, NonAscii)) << seed;
                ASSERT_EQ(lc::rtf::FindNonLetter(p, end), Reference(p, end, NonLetter)) << seed;
                ASSERT_EQ(lc::rtf::FindTextStopOrOther(p, end), Reference(p, end, TextStopOrOther))
                    << seed;
            }
    }
}

} // namespace
