// Hostile and broken input: every case must give a result without crashing or hanging.
#include "rtf/qmRtfConvert.h"
#include "support/qmTestSystem.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using lc::rtf::ConvertToText;

namespace {

// Runs the conversion on its own thread so that a hang fails the test instead of stalling
// the run. A hang is a loop that never ends, and a loop spends processor time: the guard
// counts that, far above any real conversion's, and not the time on the clock, which a
// machine or an emulator that holds the process up stretches at will. The clock's own limit
// only ends a conversion that waits for ever, before the run's timeout does.
std::string ConvertGuarded(const std::string& bytes) {
    std::packaged_task<std::string()> task([bytes] { return ConvertToText(bytes); });
    auto result = task.get_future();
    const double cpuFrom = lc::test::ProcessCpuSeconds();
    const auto clockLimit = std::chrono::steady_clock::now() + std::chrono::minutes(8);
    std::thread(std::move(task)).detach();
    while (result.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
        if (lc::test::ProcessCpuSeconds() - cpuFrom > 60 ||
            std::chrono::steady_clock::now() > clockLimit) {
            ADD_FAILURE() << "conversion did not finish";
            return {};
        }
    }
    return result.get();
}

std::string Repeat(std::string_view s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

struct TqmCase {
    const char* Name;
    std::string Bytes;
    std::string Text;
};

class PathologicalTest : public testing::TestWithParam<TqmCase> {};

TEST_P(PathologicalTest, GivesTheText) {
    EXPECT_EQ(ConvertGuarded(GetParam().Bytes), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, PathologicalTest,
    testing::Values(
        TqmCase{"TruncatedInHexEscape", "{\\rtf1 A\\'4", "A"},
        TqmCase{"TruncatedAfterBackslash", "{\\rtf1 A\\", "A"},
        TqmCase{"BinLongerThanFile", "{\\rtf1 A{\\pict\\bin999999999 xyz", "A "},
        TqmCase{"BinHugeParameter", "{\\rtf1 A\\bin99999999999999999999 xyz}", "A"},
        TqmCase{"BinNegative", "{\\rtf1 A\\bin-5 x}", "Ax"},
        TqmCase{"HugeParameters",
                "{\\rtf1\\ansicpg-99999999999\\uc99999999999 x{\\f-2147483648\\u99999999999 y}z}",
                "x\uFFFDz"},
        TqmCase{"HugeSkipEndsWithItsGroup", "{\\rtf1{\\uc2147483647\\u65 abc}d}", "Ad"},
        TqmCase{"LongControlWord", "{\\rtf1 a\\" + std::string(100000, 'x') + "123 b}", "ab"},
        TqmCase{"InvalidHexEscapes", "{\\rtf1 a\\'zz\\'g1\\'}", "azzg1"},
        TqmCase{"NulBytes", std::string("{\\rtf1 A\0B\\'00C}", 16), "ABC"},
        TqmCase{"ExtraClosingBraces", "{\\rtf1 A}}}}}}}", "A"},
        TqmCase{"DanglingLeadByte", "{\\rtf1\\ansicpg932 \\'82\\par x\\'82}", "\uFFFD\r\nx\uFFFD"},
        TqmCase{"DeepNesting",
                "{\\rtf1 " + Repeat("{", 100000) + "deep" + Repeat("}", 100000) + " end}",
                "deep end"},
        TqmCase{"DeepNestingNeverClosed", "{\\rtf1 " + Repeat("{", 100000) + "deep", "deep"},
        TqmCase{"DeepNestingWithChanges",
                "{\\rtf1 " + Repeat("{\\f1{\\f2 ", 50000) + "x" + Repeat("}", 100000) + "y}",
                "xy"}),
    [](const testing::TestParamInfo<TqmCase>& info) { return std::string(info.param.Name); });

TEST(PathologicalRandomTest, RandomBytesNeverCrash) {
    // Deterministic noise built from RTF's own alphabet, so that every tokenizer state is hit.
    const std::string alphabet = "{}\\'*abcuf0123456789- \r\nbinpardeffcharsetansicpg\x82\xA0\xFF";
    uint32_t seed = 12345;
    for (int round = 0; round < 20; ++round) {
        std::string doc = "{\\rtf1 ";
        for (int i = 0; i < 50000; ++i) {
            seed = seed * 1103515245u + 12345u;
            doc += alphabet[(seed >> 16) % alphabet.size()];
        }
        const std::string text = ConvertGuarded(doc);
        EXPECT_LE(text.size(), doc.size() * 4);
    }
}

} // namespace
