// Shaping converted text: line ends, byte-order mark and the final line end, whatever the chunks.
#include "rtf/qmTextShape.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TqmCollect : public lc::rtf::ITextSink {
public:
    void Write(std::string_view utf8) override { Text.append(utf8); }
    std::string Text;
};

struct TqmShapeCase {
    const char* Name;
    std::vector<std::string> Chunks;
    bool LfOnly;
    std::string Text;
};

class TextShapeTest : public testing::TestWithParam<TqmShapeCase> {};

TEST_P(TextShapeTest, ShapesTheLineEnds) {
    TqmCollect out;
    lc::rtf::TqmTextFormat format;
    format.LfOnly = GetParam().LfOnly;
    format.FinalLineEnd = true;
    lc::rtf::TqmShapedSink shaped(out, format);
    for (const std::string& chunk : GetParam().Chunks)
        shaped.Write(chunk);
    shaped.Finish();
    EXPECT_EQ(out.Text, GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, TextShapeTest,
    testing::Values(
        TqmShapeCase{"CrLfBecomesLf", {"a\r\nb\r\n\r\nc"}, true, "a\nb\n\nc\n"},
        // A pair split between chunks is still one line end; a CR alone stays, also at the end.
        TqmShapeCase{"PairSplitBetweenChunks", {"a\r", "\nb\r", "c\r"}, true, "a\nb\rc\r\n"},
        TqmShapeCase{"NoCrAtAll", {"plain ", "text"}, true, "plain text\n"},
        TqmShapeCase{"CrLfKeptWhenAsked", {"a\r", "\nb"}, false, "a\r\nb\r\n"}),
    [](const testing::TestParamInfo<TqmShapeCase>& info) { return info.param.Name; });

} // namespace
