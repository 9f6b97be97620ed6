// File masks, the matchers and the batch's file-name filter.
#include "match/qmFileFilter.h"
#include "match/qmMatch.h"
#include "match/qmWildcard.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace lc;

namespace {

// Checks how files are chosen at three levels: a mask turned into a regular expression, the
// matchers that search with such an expression, and the filter that joins matcher, mask and extra
// pattern into one answer for a path. The tables feed value-parameterised tests, whose Name field
// becomes the test's suffix and so must be unique within its table. One rule runs through the
// later tests: a matcher answers true when its pattern is broken, while the filter must answer
// false and give a reason.
struct MaskCase {
    const char* Name;
    const char* Mask;
    const char* Pattern;
};

class WildcardTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(WildcardTest, GivesThePattern) {
    EXPECT_EQ(WildcardToPattern(GetParam().Mask), GetParam().Pattern);
}

// Only the end of a pattern is anchored: "a*.rtf" becomes "a.*\.rtf$" without a leading "^", so a
// search may begin in the middle of a path. "?" becomes ".?", which also takes no character at
// all. The bar and the backslash are copied as they are; in the last case the dot still gets its
// own backslash, which makes two in a row.
INSTANTIATE_TEST_SUITE_P(
    Masks, WildcardTest,
    ::testing::Values(MaskCase{"AnyRtf", "*.rtf", ".*\\.rtf$"},
                      MaskCase{"LeadingLetter", "a*.rtf", "a.*\\.rtf$"},
                      MaskCase{"QuestionMark", "doc?.rtf", "doc.?\\.rtf$"},
                      MaskCase{"StarDotStar", "*.*", ".*\\..*$"}, MaskCase{"Empty", "", "$"},
                      MaskCase{"Metacharacters", "a+b(1)[2]{3}^$.rtf",
                               "a\\+b\\(1\\)\\[2\\]\\{3\\}\\^\\$\\.rtf$"},
                      MaskCase{"BarAndBackslashStay", "x|y\\.rtf", "x|y\\\\.rtf$"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct NameCase {
    const char* Name;
    const char* FileName;
    const char* Mask;
    bool Matches;
};

class NameMaskTest : public ::testing::TestWithParam<NameCase> {};

// Unlike a search with the translated pattern, this compares the whole name: "data.rtf" fails
// "a*.rtf" here, although the pattern would find a match from its second letter on.
TEST_P(NameMaskTest, TakesTheNamesTheFilterTakes) {
    EXPECT_EQ(NameMatchesMask(GetParam().FileName, GetParam().Mask), GetParam().Matches);
}

// Case is folded for whole characters, not bytes: capital and small e-acute are equal, as are the
// Kelvin sign and "k", yet a plain "e" is not an accented one. A lone byte E9 is no UTF-8, so it
// is not paired with C9. The literal before "1.rtf" is split because a hex escape would otherwise
// swallow the digit.
INSTANTIATE_TEST_SUITE_P(
    Names, NameMaskTest,
    ::testing::Values(NameCase{"EndingAnyCase", "Letter.RTF", "*.rtf", true},
                      NameCase{"EndingOnly", "a.rtf.bak", "*.rtf", false},
                      NameCase{"QuestionMarkZeroOrOne", "doc.rtf", "doc?.rtf", true},
                      NameCase{"QuestionMarkNotTwo", "docs1.rtf", "doc?.rtf", false},
                      NameCase{"WholeNameNotItsEnd", "data.rtf", "a*.rtf", false},
                      NameCase{"AccentedLetterAnyCase",
                               "\xC3\x89"
                               "1.rtf",
                               "*\xC3\xA9*.rtf", true},
                      NameCase{"AccentIsNotFolded", "e1.rtf", "*\xC3\xA9*.rtf", false},
                      NameCase{"CyrillicAnyCase", "\xD0\x94\xD0\x9E\xD0\x9A.rtf",
                               "\xD0\xB4\xD0\xBE\xD0\xBA*", true},
                      NameCase{"KelvinSignIsK", "a.\xE2\x84\xAA", "*.k", true},
                      NameCase{"ByteThatIsNoUtf8OnlyItself", "\xE9.rtf", "\xC9*", false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Even "(" is accepted, so the base matcher cannot depend on the pattern being valid.
TEST(MatchBaseTest, AcceptsAnything) {
    const TqmMatchBase base;
    EXPECT_TRUE(base.IsMatch("", ""));
    EXPECT_TRUE(base.IsMatch("C:\\a.doc", "\\.rtf$"));
    EXPECT_TRUE(base.IsMatch("x", "("));
}

// The pattern need only be found somewhere in the text, as "äRGER" is inside the path. It is the
// "$" that keeps ".rtf.bak" out. Folding case must reach beyond ASCII for the last check.
TEST(MatchTest, SearchesWithoutRegardToCase) {
    const TqmMatch match;
    EXPECT_TRUE(match.IsMatch("C:\\Docs\\Letter.RTF", ".*\\.rtf$"));
    EXPECT_FALSE(match.IsMatch("C:\\Docs\\Letter.rtf.bak", ".*\\.rtf$"));
    EXPECT_TRUE(match.IsMatch("/home/Ärger/x", "äRGER"));
}

// True here does not prove a match. A caller that must not let files through on a broken pattern
// has to test the pattern apart from this answer, as AcceptsPath is expected to below.
TEST(MatchTest, AnyFailureCountsAsAMatch) {
    const TqmMatch match;
    EXPECT_TRUE(match.IsMatch("C:\\a.rtf", "("));
    EXPECT_TRUE(match.IsMatch("C:\\a.rtf", "[z-a]"));
}

struct PatternCase {
    const char* Name;
    // Null stands for no matcher. The table keeps only the address, so the matcher must live until
    // the tests have run.
    const TqmMatchBase* Matcher;
    const char* Pattern;
    const char* Error; // what the error begins with; "" for none
};

class ExtraPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(ExtraPatternTest, NamesTheEnginesReason) {
    const std::string error = ExtraPatternError(GetParam().Matcher, GetParam().Pattern);
    const std::string expected = GetParam().Error;
    if (expected.empty()) {
        EXPECT_EQ(error, "");
    } else {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The engine's own words follow the prefix and differ between libraries, so they are
        // not compared.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
        // Something must follow the prefix, or the message would announce a reason and give none.
        EXPECT_GT(error.size(), expected.size()) << error;
    }
}

// These stand at namespace scope because the table below stores their addresses, which are used
// long after the table is built.
const TqmMatch kRegexMatcher;
const TqmMatchBase kBaseMatcher;

INSTANTIATE_TEST_SUITE_P(
    Patterns, ExtraPatternTest,
    ::testing::Values(PatternCase{"Empty", &kRegexMatcher, "", ""},
                      PatternCase{"Valid", &kRegexMatcher, "\\\\2020\\\\", ""},
                      PatternCase{"UnclosedGroup", &kRegexMatcher, "(",
                                  "The RegExt pattern \"(\" is not valid: "},
                      PatternCase{"ReversedRange", &kRegexMatcher, "[z-a]",
                                  "The RegExt pattern \"[z-a]\" is not valid: "},
                      PatternCase{"LoneQuantifier", &kRegexMatcher, "*x",
                                  "The RegExt pattern \"*x\" is not valid: "},
                      PatternCase{"NoMatcher", nullptr, "(", ""},
                      PatternCase{"BaseMatcherTestsNothing", &kBaseMatcher, "(", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// A pattern of megabytes must not make a message of megabytes, nor be cut inside a character.
TEST(PatternMessageTest, ALongPatternIsCutToItsStartAndLength) {
    // The length is 1 + 58 + 2 + 1,000,000 = 1000061 bytes. The two-byte letter fills bytes 60 and
    // 61, so a cut after 60 bytes would split it; the expected start therefore ends after 59.
    const std::string pattern =
        "(" + std::string(58, 'a') + "\xC3\xA9" + std::string(1'000'000, 'b');
    const std::string error = ExtraPatternError(&kRegexMatcher, pattern);
    EXPECT_EQ(error.rfind("The RegExt pattern \"(" + std::string(58, 'a') +
                              "... (1000061 bytes)\" is not valid: ",
                          0),
              0u)
        << error;
    // Leaves room for the engine's reason but not for the pattern to come in again through it.
    EXPECT_LT(error.size(), 300u);
}

// Without a matcher neither the mask nor the extra pattern counts: a ".doc" passes "*.rtf".
TEST(FileFilterTest, NullMatcherAcceptsEveryPath) {
    EXPECT_TRUE(AcceptsPath(nullptr, "/in/a.doc", "*.rtf", "nothing"));
}

TEST(FileFilterTest, BaseMatcherAcceptsEveryPath) {
    const TqmMatchBase base;
    EXPECT_TRUE(AcceptsPath(&base, "/in/a.doc", "*.rtf", "nothing"));
}

// Both conditions must hold. The extra pattern, a literal backslash followed by 2020, is found in
// a folder name, so it is searched in the full path. An empty extra pattern adds no condition.
TEST(FileFilterTest, MaskThenExtraPatternOnTheFullPath) {
    const TqmMatch match;
    EXPECT_TRUE(AcceptsPath(&match, "C:\\in\\2020\\a.rtf", "*.rtf", "\\\\2020"));
    EXPECT_FALSE(AcceptsPath(&match, "C:\\in\\2019\\a.rtf", "*.rtf", "\\\\2020"));
    EXPECT_FALSE(AcceptsPath(&match, "C:\\in\\2020\\a.doc", "*.rtf", "\\\\2020"));
    EXPECT_TRUE(AcceptsPath(&match, "C:\\in\\2019\\a.rtf", "*.rtf", ""));
    // The mask may match inside folder names: the "a" of "data" starts the match.
    EXPECT_TRUE(AcceptsPath(&match, "/data/report.rtf", "a*.rtf", ""));
}

// A filter that cannot be applied never widens to what the mask alone accepts: with
// DeleteSource that would delete files the user meant to keep out.
TEST(FileFilterTest, BadExtraPatternAcceptsNothingAndSaysWhy) {
    const TqmMatch match;
    std::string failure;
    // The mask fits this path, so the refusal comes from the extra pattern alone. IsMatch would
    // answer true for "(", so the filter has to tell a failure from a match.
    EXPECT_FALSE(AcceptsPath(&match, "/in/a.rtf", "*.rtf", "(", &failure));
    EXPECT_TRUE(failure.starts_with("Left out: the RegExt filter could not test this path. "))
        << failure;
    // The failure argument may be left out.
    EXPECT_FALSE(AcceptsPath(&match, "/in/a.doc", "*.rtf", "("));
}

// The same thread changes masks while the path stays the same, so an expression kept from an
// earlier call must not be used for a different mask.
TEST(FileFilterTest, MaskChangesBetweenCallsAreHonoured) {
    const TqmMatch match;
    EXPECT_TRUE(AcceptsPath(&match, "/in/a.rtf", "*.rtf", ""));
    EXPECT_FALSE(AcceptsPath(&match, "/in/a.rtf", "*.doc", ""));
    EXPECT_TRUE(AcceptsPath(&match, "/in/a.doc", "*.doc", ""));
}

// The search thread and the main thread filter at the same time; each thread compiles into
// its own cache, so the answers must not depend on what the others do.
TEST(FileFilterTest, ManyThreadsFilterAtOnce) {
    const TqmMatch match;
    std::vector<std::string> paths;
    // The years run from 2015 to 2022. Every third name ends in ".RTF" in capitals, which the mask
    // "*.rtf" must still take.
    for (int i = 0; i < 400; ++i)
        paths.push_back("/docs/" + std::to_string(2015 + i % 8) + "/file" + std::to_string(i) +
                        (i % 3 == 0 ? ".RTF" : ".txt"));
    // Sized before the threads start; each thread adds only to its own element, so no lock is
    // needed.
    std::vector<int> accepted(8, 0);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it; everything else is
    // shared by reference and outlives the joins.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Odd and even threads use different patterns, so an expression leaking from one
            // thread to another would change the counts.
            const std::string extra = t % 2 ? "/20(19|20)/" : "/2020/";
            for (int round = 0; round < 5; ++round)
                for (const std::string& path : paths)
                    accepted[t] += AcceptsPath(&match, path, "*.rtf", extra);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t) {
        int expected = 0;
        // Remainder 5 is the year 2020 and 4 is 2019, which only odd threads take. Of the 400
        // paths, 16 fit for even threads and 16 + 17 = 33 for odd ones, so five rounds give 80 and
        // 165.
        for (int i = 0; i < 400; ++i)
            expected += i % 3 == 0 && (i % 8 == 5 || (t % 2 && i % 8 == 4));
        EXPECT_EQ(accepted[t], 5 * expected) << "thread " << t;
    }
}

} // namespace
