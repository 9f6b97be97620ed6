// The log's line formats, which scripts read by their words and separators.
#include "run/qmRunLog.h"

#include <gtest/gtest.h>
#include <string>

namespace lc::test {
namespace {

// Line is computed when the row is built, before any test body runs, so the body only compares two
// finished strings.
struct TLineCase {
    const char* Name;
    std::string Line;
    const char* Expected;
};

class RunLogLineTest : public testing::TestWithParam<TLineCase> {};

TEST_P(RunLogLineTest, IsWordThenNameThenWhat) {
    EXPECT_EQ(GetParam().Line, GetParam().Expected);
}

// The style alone decides the brackets: List wraps the leading word in them, Console leaves it
// bare, and the rest of the line is the same.
constexpr auto kConsole = TqmLogStyle::Console;
constexpr auto kList = TqmLogStyle::List;

// The number passed to RunLogLine picks the word: 0 gives Running, 1 Success, 2 Failure. An empty
// last part still leaves its separator, so the Running row ends in "=> ".
INSTANTIATE_TEST_SUITE_P(
    Styles, RunLogLineTest,
    testing::Values(
        TLineCase{"Success", RunLogLine(kConsole, 1, "/in/a.rtf", "/out/a.txt"),
                  "Success => /in/a.rtf => /out/a.txt"},
        TLineCase{"FailureListed", RunLogLine(kList, 2, "/in/a.rtf", "why"),
                  "[Failure] => /in/a.rtf => why"},
        TLineCase{"RunningListed", RunLogLine(kList, 0, "a.rtf", ""), "[Running] => a.rtf => "},
        TLineCase{"Kept", RunKeptLine(kConsole, "a.rtf", "why"), "Kept => a.rtf => why"},
        TLineCase{"KeptListed", RunKeptLine(kList, "a.rtf", "why"), "[Kept] => a.rtf => why"},
        TLineCase{"Skipped", RunSkippedLine(kConsole, "/in", "why"), "Skipped => /in => why"},
        TLineCase{"SkippedListed", RunSkippedLine(kList, "/in", "why"), "[Skipped] => /in => why"}),
    [](const testing::TestParamInfo<TLineCase>& info) { return info.param.Name; });

} // namespace
} // namespace lc::test
