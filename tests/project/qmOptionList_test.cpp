// The option line rules and the boolean and integer rules of option values.
#include "TestFolder.h"
#include "project/qmOptionList.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace lc;

namespace {

// Checks the option list and the readers of option values, mostly by tables whose rows RowName
// turns into test names. The list is a sequence of lines in which reading and writing act on the
// first one whose name matches, so order and duplicates matter. ReadBool and ReadInt return the
// given default for a text their rule does not accept. The last test changes the numeric locale of
// the process and has to set it back.
template <class T> std::string RowName(const ::testing::TestParamInfo<T>& info) {
    return info.param.name;
}

struct GetCase {
    const char* name;
    // Not a plain literal pointer, because one row carries a NUL inside its text.
    std::string text;
    const char* key;
    // Empty both for an absent name and for an empty value; Get gives the same answer to either.
    const char* value;
};

class OptionGetTest : public ::testing::TestWithParam<GetCase> {};

TEST_P(OptionGetTest, ReadsFirstMatchingLine) {
    TqmOptionList options;
    options.SetText(GetParam().text);
    EXPECT_EQ(options.Get(GetParam().key), GetParam().value);
}

// A line is split at its first "=", and blanks are not trimmed: "Source =x" has the name "Source "
// with a blank and does not match. A matching line with an empty value ends the search, so
// "Target=b" behind it is not read. Of "A=1", NUL, "B=2" only the part before the NUL becomes a
// line.
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionGetTest,
    ::testing::Values(GetCase{"NameIgnoresCase", "subdir=1", "Subdir", "1"},
                      GetCase{"FirstMatchWins", "Target=a\r\nTarget=b", "Target", "a"},
                      GetCase{"BlankBeforeEqualsBelongsToName", "Source =x", "Source", ""},
                      GetCase{"BlankAfterEqualsBelongsToValue", "Source= x", "Source", " x"},
                      GetCase{"ValueKeepsLaterEquals", "RegExt=a=b", "RegExt", "a=b"},
                      GetCase{"LineWithoutEqualsNeverMatches", "Source\nSource=y", "Source", "y"},
                      GetCase{"AbsentReadsEmpty", "Target=a", "Source", ""},
                      GetCase{"EmptyValueReadsEmpty", "Target=\r\nTarget=b", "Target", ""},
                      GetCase{"NulEndsText", std::string("A=1\0B=2", 7), "B", ""}),
    RowName<GetCase>);

struct SetCase {
    const char* name;
    const char* text;
    const char* key;
    // An empty value deletes the line instead of leaving "Target=" behind.
    const char* value;
    std::vector<std::string> lines;
};

class OptionSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(OptionSetTest, WritesByTheLineRules) {
    TqmOptionList options;
    options.SetText(GetParam().text);
    options.Set(GetParam().key, GetParam().value);
    EXPECT_EQ(options.Lines(), GetParam().lines);
}

// The replaced line keeps its place but takes the caller's spelling, so "TARGET=x" becomes
// "Target=y" between its neighbours. Later duplicates and lines without "=" stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionSetTest,
    ::testing::Values(
        SetCase{"ReplacesInPlaceWithWritersSpelling",
                "a=1\r\nTARGET=x\r\nb=2",
                "Target",
                "y",
                {"a=1", "Target=y", "b=2"}},
        SetCase{"ReplacesOnlyFirstMatch",
                "Target=a\nTarget=b",
                "Target",
                "c",
                {"Target=c", "Target=b"}},
        SetCase{
            "AppendsWhenAbsent", "a=1\nnoequals", "Target", "y", {"a=1", "noequals", "Target=y"}},
        SetCase{"EmptyDeletesFirstMatchOnly", "Target=a\nTarget=b", "Target", "", {"Target=b"}},
        SetCase{"EmptyOnAbsentChangesNothing", "a=1", "Target", "", {"a=1"}}),
    RowName<SetCase>);

// Setting an empty value does not ensure that the next read is empty, because a duplicate further
// down moves up.
TEST(OptionListTest, DeletingFirstTargetUncoversTheSecond) {
    TqmOptionList options;
    options.SetText("Target=a\r\nTarget=b\r\n");
    ASSERT_EQ(options.Get("Target"), "a");
    options.Set("Target", "");
    EXPECT_EQ(options.Get("Target"), "b");
}

TEST(OptionListTest, TextEndsEveryLineWithCrLfAndKeepsLinesWithoutEquals) {
    TqmOptionList options;
    options.SetText("a=1\rnote\n\nb=2\n");
    // The CR and the three LFs end four lines, the third of them blank. Each is written back with
    // CR LF, whatever ended it before.
    EXPECT_EQ(options.Text(), "a=1\r\nnote\r\n\r\nb=2\r\n");
    options.SetText("");
    // No lines give no break either.
    EXPECT_EQ(options.Text(), "");
}

struct BoolCase {
    const char* name;
    const char* text;
    // Where a row is to show that the text was understood, this is the opposite of the expected
    // answer.
    bool def;
    bool expected;
};

class ReadBoolTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(ReadBoolTest, FollowsTheBooleanRule) {
    EXPECT_EQ(ReadBool(GetParam().text, GetParam().def), GetParam().expected);
}

// A number is true if any digit of its mantissa is not zero. The value cannot come from a
// conversion to double: "1e-99999" would underflow to zero there, yet it counts as true, while
// "0E+99999" is false. Blanks may surround a number but not follow a word, so "False " gives the
// default.
INSTANTIATE_TEST_SUITE_P(
    Rule, ReadBoolTest,
    ::testing::Values(
        BoolCase{"One", "1", false, true}, BoolCase{"Zero", "0", true, false},
        BoolCase{"NegativeFraction", "-0.5", false, true},
        BoolCase{"ZeroWithFraction", "+0.000", true, false},
        BoolCase{"LeadingSeparator", ".5", false, true},
        BoolCase{"TrailingSeparator", "2.", false, true}, BoolCase{"Exponent", "1e3", false, true},
        BoolCase{"ZeroMantissaHugeExponent", "0E+99999", true, false},
        BoolCase{"TinyButNotZero", "1e-99999", false, true},
        BoolCase{"BlanksAroundNumber", " 1 ", false, true},
        BoolCase{"TrueWithoutCase", "tRUE", false, true},
        BoolCase{"FalseWithoutCase", "FALSE", true, false},
        BoolCase{"YesIsDefault", "yes", false, false}, BoolCase{"EmptyIsDefault", "", true, true},
        BoolCase{"SignOnly", "-", true, true}, BoolCase{"SeparatorOnly", ".", true, true},
        BoolCase{"ExponentWithoutDigits", "1e", true, true},
        BoolCase{"HexIsNoNumber", "$0", true, true},
        BoolCase{"CommaIsNoSeparatorHere", "0,5", true, true},
        BoolCase{"FalseWithBlank", "False ", true, true}),
    RowName<BoolCase>);

struct IntCase {
    const char* name;
    const char* text;
    // No row's text means 1, so an expected 1 shows that the text was refused.
    int expected; // with default 1
};

class ReadIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadIntTest, FollowsTheIntegerRule) {
    EXPECT_EQ(ReadInt(GetParam().text, 1), GetParam().expected);
}

// Decimal numbers must fit an int, so 2147483648 is accepted only with a minus. Hex digits fill
// the 32 bits directly, which makes "$FFFFFFFF" -1. Leading zeros do not count towards the size:
// "$000000010" is 16, while "$100000000" needs a 33rd bit and is refused. Blanks may lead, but not
// trail or follow the sign.
INSTANTIATE_TEST_SUITE_P(
    Rule, ReadIntTest,
    ::testing::Values(
        IntCase{"Decimal", "42", 42}, IntCase{"Zero", "0", 0}, IntCase{"LeadingBlanks", "   7", 7},
        IntCase{"Plus", "+7", 7}, IntCase{"Minus", "-7", -7},
        IntCase{"Min", "-2147483648", INT_MIN}, IntCase{"Max", "2147483647", INT_MAX},
        IntCase{"AboveMax", "2147483648", 1}, IntCase{"Dollar", "$10", 16},
        IntCase{"LowerX", "x1f", 31}, IntCase{"UpperX", "X1F", 31}, IntCase{"ZeroX", "0x10", 16},
        IntCase{"ZeroUpperX", "0X10", 16}, IntCase{"NegativeHex", "-$10", -16},
        IntCase{"HexIsBitPattern", "$FFFFFFFF", -1}, IntCase{"HexLeadingZeros", "$000000010", 16},
        IntCase{"HexNineDigits", "$100000000", 1}, IntCase{"LetterAfterDigits", "4x", 1},
        IntCase{"TrailingBlank", "42 ", 1}, IntCase{"Empty", "", 1}, IntCase{"SignOnly", "-", 1},
        IntCase{"DollarOnly", "$", 1}, IntCase{"ZeroXOnly", "0x", 1}, IntCase{"Fraction", "1.5", 1},
        IntCase{"BadHexDigit", "$1G", 1}, IntCase{"BlankAfterSign", "- 1", 1}),
    RowName<IntCase>);

// The decimal separator is the user's: a German locale reads "0,5" as a number and "0.5" not.
TEST(ReadBoolLocaleTest, UsesTheLocalesDecimalSeparator) {
    test::TestFolder dir;
    // Built in the scratch folder, so the test does not need the locale to be installed.
    const auto made = test::ProgramOutput(
        {"localedef", "-i", "de_DE", "-f", "UTF-8", dir.Path() + "de_DE.UTF-8"});
    if (!made || made->ExitCode != 0)
        GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
    // Held in an optional so that the variable can be given back before the test ends.
    std::optional<test::TqmEnvScope> locales;
    locales.emplace("LOCPATH", dir.Path());
    // Only the numeric category is switched, as it holds the decimal separator. On failure
    // setlocale returns null and leaves the locale as it was.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    if (switched) {
        EXPECT_TRUE(ReadBool("0,5", false));
        EXPECT_FALSE(ReadBool("0,0", true));
        EXPECT_TRUE(ReadBool("0.5", true)); // not a number here: the default
        // The same text with the other default: answers that follow the default show that no
        // number was read.
        EXPECT_FALSE(ReadBool("0.5", false));
    }
    // Set back before the skip below, which leaves the function; later tests in this process
    // expect "." as the separator.
    std::setlocale(LC_NUMERIC, "C");
    locales.reset();
    if (!switched)
        GTEST_SKIP() << "the generated locale could not be selected";
}

} // namespace
