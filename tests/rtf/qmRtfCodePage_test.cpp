// The built-in Western page against the system's own decoder, byte by byte.
#include "rtf/qmRtfCodePage.h"
#include "support/qmTestSystem.h"

#include <gtest/gtest.h>

TEST(CodePageTest, BuiltInWesternPageDecodesEveryByteAsIconvDoes) {
    const lc::rtf::TqmCodePage& page = lc::rtf::CodePage(lc::rtf::kCodePageAnsi);
    EXPECT_FALSE(page.IsMultiByte());
    // The counter is wider than a byte: a uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        // Where the system decodes nothing, kInvalid is expected, and then the length must be 0
        // and the UTF-8 text empty.
        const char32_t expected = lc::test::SystemDecodesCp1252(byte).value_or(page.kInvalid);
        EXPECT_EQ(page.Single(byte), expected) << "byte " << b;
        EXPECT_EQ(page.SequenceLength(byte), expected == page.kInvalid ? 0u : 1u) << "byte " << b;
        EXPECT_EQ(page.Utf8(byte).empty(), expected == page.kInvalid) << "byte " << b;
    }
}
