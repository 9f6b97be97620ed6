// Decoding by byte-order mark and encoding into a code page with "?" for what it cannot hold.
#include "platform/qmCodePage.h"

#include <gtest/gtest.h>

using namespace lc;

// Converts between UTF-8 and other encodings: file text by its byte-order mark, which is dropped,
// and single strings by a charset's name. The converted text comes back through the last argument
// and the result tells whether the charset could be used.
TEST(CodePageTest, DecodesByByteOrderMark) {
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    EXPECT_EQ(DecodeTextFile(std::string("\xFF\xFE"
                                         "A\0\xE9\0",
                                         6)),
              "A\xC3\xA9");
    EXPECT_EQ(DecodeTextFile(std::string("\xFE\xFF\0A\0\xE9", 6)), "A\xC3\xA9");
    EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBFx=1"), "x=1");
}

TEST(CodePageTest, EncodesWesternCodePageWithQuestionMarks) {
    std::string out;
    ASSERT_TRUE(EncodeCharset("CP1252", "caf\xC3\xA9 \xE4\xB8\xAD", out));
    EXPECT_EQ(out, "caf\xE9 ?");
    std::string back;
    // Byte 80 is the euro sign in this code page but a control character in Latin-1, so the two
    // cannot be mixed up.
    ASSERT_TRUE(DecodeCharset("CP1252", "\x80", back));
    EXPECT_EQ(back, "\xE2\x82\xAC");
}

TEST(CodePageTest, DecodesDoubleByteCodePage) {
    std::string out;
    ASSERT_TRUE(DecodeCharset("CP936", "\xD6\xD0", out));
    EXPECT_EQ(out, "\xE4\xB8\xAD");
}

TEST(CodePageTest, UnknownCharsetIsReported) {
    std::string out;
    EXPECT_FALSE(DecodeCharset("NO-SUCH-CHARSET", "x", out));
}
