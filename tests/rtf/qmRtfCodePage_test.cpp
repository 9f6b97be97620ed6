// The built-in Western page against the system's own decoder, byte by byte.
#include "rtf/qmRtfCodePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// What iconv makes of one byte of CP1252: its character, or kInvalid.
char32_t IconvDecodes(unsigned char byte) {
    // Naming the byte order keeps iconv from writing a byte-order mark, so four bytes of output
    // are enough.
    iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    char out[4] = {};
    char* src = in;
    char* dst = out;
    size_t srcLeft = 1;
    size_t dstLeft = sizeof out;
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return lc::rtf::TqmCodePage::kInvalid;
    // Puts the low byte first whatever the machine's own order. The fourth byte is left out
    // because it is zero for every Unicode character.
    return static_cast<char32_t>(static_cast<unsigned char>(out[0]) |
                                 static_cast<unsigned char>(out[1]) << 8 |
                                 static_cast<unsigned char>(out[2]) << 16);
}

} // namespace

TEST(CodePageTest, BuiltInWesternPageDecodesEveryByteAsIconvDoes) {
    const lc::rtf::TqmCodePage& page = lc::rtf::CodePage(lc::rtf::kCodePageAnsi);
    EXPECT_FALSE(page.IsMultiByte());
    // The counter is wider than a byte, since a uint8_t would wrap to 0 and never reach 256.
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        const char32_t expected = IconvDecodes(byte);
        EXPECT_EQ(page.Single(byte), expected) << "byte " << b;
        // For a byte without a character the three accessors must agree: kInvalid, length 0 and
        // empty UTF-8.
        EXPECT_EQ(page.SequenceLength(byte), expected == page.kInvalid ? 0u : 1u) << "byte " << b;
        EXPECT_EQ(page.Utf8(byte).empty(), expected == page.kInvalid) << "byte " << b;
    }
}
