// Line splitting, case folding, UTF conversions and path parts.
#include "platform/qmText.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace lc;

// Checks the text helpers with tables and single examples: splitting into lines, comparing without
// case and the key that goes with it, converting between UTF-8 and UTF-16, and cutting up path
// strings. The tests of caseless comparison select a locale for the whole process before they call
// the helpers, and it stays selected after them.
struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTest, SplitsAsOptionTextRulesSay) {
    EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines);
}

// A break is CR LF, a lone CR or a lone LF, so "\n\r" is two breaks with an empty line between
// them. The NUL row gives its length, 7, because a plain literal would end at the NUL and never
// bring "c" and "d" to the function.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitLinesTest,
    ::testing::Values(LinesCase{"Empty", "", {}}, LinesCase{"FinalBreakAddsNoLine", "a\r\n", {"a"}},
                      LinesCase{"CrLfIsOneBreak", "a\r\nb", {"a", "b"}},
                      LinesCase{"LoneCrAndLf", "a\rb\nc", {"a", "b", "c"}},
                      LinesCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                      LinesCase{"NulEndsText", std::string("a\nb\0c\nd", 7), {"a", "b"}},
                      LinesCase{"BlankLinesKept", "\r\n\r\nx", {"", "", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTest, SameTextFoldsBeyondAscii) {
    // Windows' C runtime knows no C.UTF-8; the user's locale folds there.
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        std::setlocale(LC_ALL, "");
    EXPECT_TRUE(SameText("Disk full", "DISK FULL"));
    // The first letters differ in case outside ASCII, so folding only A to Z would fail here.
    EXPECT_TRUE(SameText("Ärger", "äRGER"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_FALSE(SameText("a", "b"));
}

struct KeyCase {
    const char* name;
    std::string a;
    std::string b;
};

class SameTextKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The batch's distinct-error set relies on the key agreeing with SameText in both directions.
TEST_P(SameTextKeyTest, KeysAreEqualExactlyWhenSameText) {
    // The result is not looked at: the test compares two functions with each other, not with a
    // fixed answer, so it can run in whatever locale is in force.
    std::setlocale(LC_ALL, "C.UTF-8");
    const KeyCase& c = GetParam();
    EXPECT_EQ(SameTextKey(c.a) == SameTextKey(c.b), SameText(c.a, c.b));
}

// The lengths in EmbeddedNul keep the letter after the NUL in the comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameTextKeyTest,
    ::testing::Values(KeyCase{"AsciiCase", "Disk full", "DISK FULL"},
                      KeyCase{"Umlauts", "\xC3\x84rger", "\xC3\xA4RGER"},
                      KeyCase{"Prefix", "abc", "abcd"}, KeyCase{"Different", "a", "b"},
                      KeyCase{"InvalidBytesBothReplaced", "x\xFF", "X\xFE"},
                      KeyCase{"InvalidAgainstReplacement", "\xFF", "\xEF\xBF\xBD"},
                      KeyCase{"EmbeddedNul", std::string("a\0b", 3), std::string("A\0B", 3)},
                      KeyCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTest, Utf16RoundTripKeepsSupplementaryCharacters) {
    // U+0041, U+00E9, U+4E2D and U+1F600, which take 1, 2, 3 and 4 bytes.
    const std::string s = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    const std::u16string u = Utf8ToUtf16(s);
    // Three characters take one unit each and the last a surrogate pair: 3 + 2 = 5.
    EXPECT_EQ(u.size(), 5u);
    EXPECT_EQ(Utf16ToUtf8(u), s);
    // A byte that cannot start a sequence becomes the replacement character and does not fail the
    // call.
    EXPECT_EQ(Utf8ToUtf16("\xFF"), u"\xFFFD");
}

TEST(TextTest, PathParts) {
    EXPECT_EQ(ExtractFileName("/a/b.c/d.rtf"), "d.rtf");
    EXPECT_EQ(ExtractFilePath("/a/b.c/d.rtf"), "/a/b.c/");
    // The dot in the folder "b.c" does not count; only the last part of the path can have an
    // extension.
    EXPECT_EQ(ExtractFileExt("/a/b.c/d"), "");
    EXPECT_EQ(ExtractFileExt("/a/b/a.b.rtf"), ".rtf");
    EXPECT_EQ(ChangeFileExt("/a/b/README", ".txt"), "/a/b/README.txt");
    // Only the last extension is exchanged, so "a.b" keeps its own dot.
    EXPECT_EQ(ChangeFileExt("/a/b/a.b.rtf", ".txt"), "/a/b/a.b.txt");
}
