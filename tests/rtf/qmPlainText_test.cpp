// The plain-text fallback: byte-order marks, line ends, invalid input and chunk splits.
#include "rtf/qmPlainText.h"
#include "rtf/qmRtfConvert.h"

#include <gtest/gtest.h>
#include <string>

using lc::rtf::ConvertToText;

namespace {

// Bytes is a std::string because some rows hold NULs, which a plain character pointer could not
// carry.
struct TqmCase {
    const char* Name;
    std::string Bytes;
    std::string Text;
};

class PlainTextTest : public testing::TestWithParam<TqmCase> {};

// The test process keeps the C locale, whose code page counts as UTF-8.
TEST_P(PlainTextTest, GivesTheText) {
    EXPECT_EQ(ConvertToText(GetParam().Bytes), GetParam().Text);
}

// Rows with NULs give their length explicitly. In "l4\n\r" the LF and the CR are two line ends, as
// only CR followed by LF is a pair. InvalidUtf16 yields three replacement marks: a high surrogate
// followed by "A", a low surrogate alone, and the odd byte left at the end.
INSTANTIATE_TEST_SUITE_P(
    Fallback, PlainTextTest,
    testing::Values(
        TqmCase{"CrLfKept", "plain text\r\nline2\r\n", "plain text\r\nline2\r\n"},
        TqmCase{"BareLineEndsBecomeCrLf", "l1\nl2\rl3\r\nl4\n\r", "l1\r\nl2\r\nl3\r\nl4\r\n\r\n"},
        TqmCase{"Utf8Mark",
                "\xEF\xBB\xBF"
                "caf\xC3\xA9",
                "caf\u00E9"},
        TqmCase{"Utf16LeMark",
                std::string("\xFF\xFE"
                            "A\0\n\0\xE9\0",
                            8),
                "A\r\n\u00E9"},
        TqmCase{"Utf16BeMark", std::string("\xFE\xFF\0A\0\r\0\xE9", 8), "A\r\n\u00E9"},
        TqmCase{"Utf16SurrogatePair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\U0001F600"},
        TqmCase{"InvalidUtf8",
                "a\xFF"
                "b\xC3",
                "a\uFFFDb\uFFFD"},
        TqmCase{"InvalidUtf16",
                std::string("\xFF\xFE\x00\xD8"
                            "A\0\x00\xDC"
                            "B",
                            9),
                "\uFFFDA\uFFFD\uFFFD"},
        TqmCase{"NulsDropped", std::string("a\0b", 3), "ab"},
        TqmCase{"BlankBeforeSignatureIsStillRtf", " {\\rtf1 x}", "x"},
        TqmCase{"UpperCaseSignatureIsText", "{\\RTF1 x}", "{\\RTF1 x}"},
        TqmCase{"ShortInput", "{\\r", "{\\r"}, TqmCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<TqmCase>& info) { return std::string(info.param.Name); });

class TqmStringSink : public lc::rtf::ITextSink {
public:
    // Appends a copy at once, so the view need not outlive the call.
    void Write(std::string_view utf8) override { Text.append(utf8); }
    std::string Text;
};

TEST(PlainTextDecoderTest, ChunkBoundariesChangeNothing) {
    // Both inputs place what can be cut in two close together: the mark, a CR LF pair, and a
    // three-byte character or a surrogate pair.
    const std::string inputs[] = {
        "\xEF\xBB\xBF"
        "a\r\nb\xE4\xB8\xAD\rc",
        std::string("\xFF\xFE"
                    "a\0\r\0\n\0\x3D\xD8\x00\xDE"
                    "b\0",
                    14),
    };
    for (const std::string& input : inputs) {
        TqmStringSink whole;
        lc::rtf::TqmPlainTextDecoder all(whole);
        all.Feed(input);
        all.Finish();
        // One byte at a time cuts at each possible place. Pieces of two keep UTF-16 units whole
        // but part CR from LF and one surrogate from the other; pieces of three also cut inside
        // units.
        for (size_t piece = 1; piece < 5; ++piece) {
            TqmStringSink sink;
            lc::rtf::TqmPlainTextDecoder decoder(sink);
            for (size_t at = 0; at < input.size(); at += piece)
                decoder.Feed(std::string_view(input).substr(at, piece));
            // Tells the decoder that no more bytes follow, so whatever it still holds back must
            // come out now.
            decoder.Finish();
            EXPECT_EQ(sink.Text, whole.Text) << "pieces of " << piece;
        }
    }
}

// Code page 1258 holds a letter back until it knows whether an accent follows: the text's last
// letter comes only when the end is told, and a chunk end changes nothing.
TEST(PlainTextDecoderTest, AHeldBackLastLetterComesAtTheEnd) {
    for (size_t piece : {size_t(1), size_t(2), size_t(16)}) {
        TqmStringSink sink;
        lc::rtf::TqmPlainTextDecoder decoder(sink, "CP1258");
        const std::string input = "Vie\xF2t a";
        for (size_t at = 0; at < input.size(); at += piece)
            decoder.Feed(std::string_view(input).substr(at, piece));
        decoder.Finish();
        // Windows' converter leaves the accent beside its letter; either way the last one is
        // there.
        EXPECT_TRUE(sink.Text == "Vi\u1EB9t a" || sink.Text == "Vie\u0323t a")
            << sink.Text << ", pieces of " << piece;
    }
}

} // namespace
