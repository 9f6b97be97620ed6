// The service's compiled patterns, errors and error table.
#include "match/VBScriptRegex.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace lc;

namespace {

// Options are bits joined with |, and each getter reports its own bit; 0 leaves both off.
TEST(RegexTest, PropertiesReadBackWhatNewWasGiven) {
    const auto plain = Regex::New("a(b)", 0);
    EXPECT_EQ(plain->Pattern(), "a(b)");
    EXPECT_FALSE(plain->IgnoreCase());
    EXPECT_FALSE(plain->Multiline());
    const auto both = Regex::New("x", rxIgnoreCase | rxMultiline);
    EXPECT_TRUE(both->IgnoreCase());
    EXPECT_TRUE(both->Multiline());
}

// Creating a regex does not judge the pattern: a bad one is stored and can be read back, and the
// error comes with the first match or replace. The static forms behave the same way.
TEST(RegexTest, BadPatternIsReportedByEveryMatchingOperationNotByNew) {
    std::shared_ptr<IRegex> regex;
    ASSERT_NO_THROW(regex = Regex::New("(a", 0));
    EXPECT_EQ(regex->Pattern(), "(a");
    EXPECT_THROW(regex->IsMatch("a"), ERegexException);
    EXPECT_THROW(regex->ReplaceFirst("a", "b"), ERegexException);
    EXPECT_THROW(Regex::IsMatch("(a", 0, "a"), ERegexException);
    EXPECT_THROW(Regex::Replace("[a", "a", ""), ERegexException);
}

TEST(RegexTest, ErrorCodeCarriesTheEngineNumberInItsLowWord) {
    try {
        Regex::IsMatch("(", 0, "x");
        // Reached only if nothing was thrown; without it a pattern accepted by mistake would pass
        // the test.
        FAIL();
    } catch (const ERegexException& e) {
        EXPECT_STREQ(e.what(), "Expected ')' in regular expression");
        EXPECT_EQ(e.ErrorCode & 0xFFFF, 5020);
        // The code is a signed 32-bit number, so a set top bit makes it negative.
        EXPECT_LT(e.ErrorCode, 0) << "a failure code has its severity bit set";
    }
}

TEST(RegexTest, TableMessageWinsOverTheEngineText) {
    // The low word 0x139C is 5020, which has a row in the table, so the table's message replaces
    // the engine's. The full code is kept either way.
    const auto known = ERegexException::FromEngineError(std::int32_t(0x800A139Cu), "engine text");
    EXPECT_STREQ(known.what(), "Expected ')' in regular expression");
    EXPECT_EQ(known.ErrorCode, std::int32_t(0x800A139Cu));
    // The low word here is 1, which has no row, so the engine's own text is used.
    const auto unknown = ERegexException::FromEngineError(std::int32_t(0x800A0001u), "engine text");
    EXPECT_STREQ(unknown.what(), "engine text");
    EXPECT_EQ(unknown.ErrorCode, std::int32_t(0x800A0001u));
}

// "^b" can match "B" on the second line only with both options on. The replacement then changes
// that first match and leaves the "b" on the third line.
TEST(RegexTest, OneRegexKeepsItsOptionsAcrossOperations) {
    const auto regex = Regex::New("^b", rxIgnoreCase | rxMultiline);
    EXPECT_TRUE(regex->IsMatch("a\nB"));
    EXPECT_EQ(regex->ReplaceFirst("a\nB\nb", "x"), "a\nx\nb");
}

TEST(RegexTest, ReplaceIsCaseSensitiveAndFirstOnly) {
    EXPECT_EQ(Regex::Replace("^file:/*", "file:///C:/docs/a.rtf", ""), "C:/docs/a.rtf");
    EXPECT_EQ(Regex::Replace("^file:/*", "FILE:///C:/a.rtf", ""), "FILE:///C:/a.rtf");
    EXPECT_EQ(Regex::Replace("a", "aaa", "b"), "baa");
}

// What the engine raises for a pattern it refuses: the code in the low word and the table's
// message for it.
struct RefusedPattern {
    const char* Pattern;
    // The low word alone, which is also the key that LookupVBScriptError takes.
    int Code;
    const char* Message;
};

class RefusedPatternTest : public testing::TestWithParam<RefusedPattern> {};

TEST_P(RefusedPatternTest, RaisesTheTablesCodeAndMessage) {
    const RefusedPattern& row = GetParam();
    try {
        Regex::IsMatch(row.Pattern, 0, "x");
        FAIL() << row.Pattern;
    } catch (const ERegexException& e) {
        EXPECT_EQ(e.ErrorCode & 0xFFFF, row.Code) << row.Pattern;
        EXPECT_STREQ(e.what(), row.Message);
        EXPECT_EQ(LookupVBScriptError(row.Code), row.Message);
    }
}

// The rows are named Row0 to Row3 by index because test names may not hold characters such as "("
// or "*", which the patterns do.
INSTANTIATE_TEST_SUITE_P(
    EngineErrors, RefusedPatternTest,
    testing::Values(RefusedPattern{"(a", 5020, "Expected ')' in regular expression"},
                    RefusedPattern{"[a", 5019, "Expected ']' in regular expression"},
                    RefusedPattern{"[z-a]", 5021, "Invalid range in character set"},
                    RefusedPattern{"a**", 5018, "Unexpected quantifier"}),
    [](const auto& info) { return "Row" + std::to_string(info.index); });

TEST(ErrorTableTest, HoldsEachNumberOnceAndEveryMessage) {
    std::set<std::int32_t> codes;
    for (const TVBScriptErrRec& row : VBScriptErrorTable) {
        // insert reports false in `second` for a number already seen, so a duplicate row fails
        // here and is named by its code.
        EXPECT_TRUE(codes.insert(row.Code).second) << row.Code;
        EXPECT_NE(std::string(row.Message), "");
        EXPECT_EQ(LookupVBScriptError(row.Code), row.Message);
    }
}

// A lookup for a number without a row must return normally, not throw. 5022 lies just past the
// 5021 used above, and 5 shows that small numbers can have rows too.
TEST(ErrorTableTest, UnknownNumbersHaveNoMessage) {
    EXPECT_EQ(LookupVBScriptError(1), "");
    EXPECT_EQ(LookupVBScriptError(0), "");
    EXPECT_EQ(LookupVBScriptError(5022), "");
    EXPECT_EQ(LookupVBScriptError(5), "Invalid procedure call or argument");
}

} // namespace
