// The service's compiled patterns, errors and error table.
#include "match/VBScriptRegex.h"

#include <gtest/gtest.h>

using namespace lc;

namespace {

// The tests use Regex both through objects made by New and through its one-shot functions, and
// expect an ERegexException from either when a pattern is bad. The exception's text comes from
// VBScriptErrorTable, found by the low word of the code, with the engine's own text where the
// table has no entry. The last tests compare that table with a copy kept here, so a change to one
// needs the same change in the other.
TEST(RegexTest, PropertiesReadBackWhatNewWasGiven) {
    const auto plain = Regex::New("a(b)", 0);
    EXPECT_EQ(plain->Pattern(), "a(b)");
    EXPECT_FALSE(plain->IgnoreCase());
    EXPECT_FALSE(plain->Multiline());
    const auto both = Regex::New("x", rxIgnoreCase | rxMultiline);
    EXPECT_TRUE(both->IgnoreCase());
    EXPECT_TRUE(both->Multiline());
}

TEST(RegexTest, BadPatternIsReportedByEveryMatchingOperationNotByNew) {
    std::shared_ptr<IRegex> regex;
    // Making the object must succeed even for an unclosed group, and the pattern stays readable;
    // the error waits for the first use.
    ASSERT_NO_THROW(regex = Regex::New("(a", 0));
    EXPECT_EQ(regex->Pattern(), "(a");
    EXPECT_THROW(regex->IsMatch("a"), ERegexException);
    EXPECT_THROW(regex->ReplaceFirst("a", "b"), ERegexException);
    // The one-shot functions make and use the pattern in a single call, so for them the error
    // comes from that call.
    EXPECT_THROW(Regex::IsMatch("(a", 0, "a"), ERegexException);
    EXPECT_THROW(Regex::Replace("[a", "a", ""), ERegexException);
}

TEST(RegexTest, ErrorCodeCarriesTheEngineNumberInItsLowWord) {
    try {
        Regex::IsMatch("(", 0, "x");
        FAIL();
    } catch (const ERegexException& e) {
        EXPECT_STREQ(e.what(), "Expected ')' in regular expression");
        EXPECT_EQ(e.ErrorCode & 0xFFFF, 5020);
        EXPECT_LT(e.ErrorCode, 0) << "a failure code has its severity bit set";
    }
}

TEST(RegexTest, TableMessageWinsOverTheEngineText) {
    // The low word 139C is 5020 in decimal, which the table knows, so the engine's text is
    // dropped. The code itself is kept whole, including its upper half.
    const auto known = ERegexException::FromEngineError(std::int32_t(0x800A139Cu), "engine text");
    EXPECT_STREQ(known.what(), "Expected ')' in regular expression");
    EXPECT_EQ(known.ErrorCode, std::int32_t(0x800A139Cu));
    // The low word here is 1, which has no entry in the table.
    const auto unknown = ERegexException::FromEngineError(std::int32_t(0x800A0001u), "engine text");
    EXPECT_STREQ(unknown.what(), "engine text");
    EXPECT_EQ(unknown.ErrorCode, std::int32_t(0x800A0001u));
}

TEST(RegexTest, OneRegexKeepsItsOptionsAcrossOperations) {
    const auto regex = Regex::New("^b", rxIgnoreCase | rxMultiline);
    // Both options are needed for this match: one lets ^ match after the line break, the other
    // lets b match B.
    EXPECT_TRUE(regex->IsMatch("a\nB"));
    // The b on the third line would match too, but stays because only the first match is replaced.
    EXPECT_EQ(regex->ReplaceFirst("a\nB\nb", "x"), "a\nx\nb");
}

TEST(RegexTest, ReplaceIsCaseSensitiveAndFirstOnly) {
    // The star takes all three slashes, leaving the drive letter in front. Text without a match
    // comes back unchanged, as the upper-case FILE shows.
    EXPECT_EQ(Regex::Replace("^file:/*", "file:///C:/docs/a.rtf", ""), "C:/docs/a.rtf");
    EXPECT_EQ(Regex::Replace("^file:/*", "FILE:///C:/a.rtf", ""), "FILE:///C:/a.rtf");
    EXPECT_EQ(Regex::Replace("a", "aaa", "b"), "baa");
}

struct ErrorRow {
    std::int32_t Code;
    const char* Message;
};

// The whole table, in its order.
const ErrorRow kTable[] = {
    {429, "ActiveX component can't create object"},
    {507, "An exception occurred"},
    {449, "Argument not optional"},
    {17, "Can't perform requested operation"},
    {430, "Class doesn't support Automation"},
    {506, "Class not defined"},
    {11, "Division by zero"},
    {48, "Error in loading DLL"},
    {5020, "Expected ')' in regular expression"},
    {5019, "Expected ']' in regular expression"},
    {432, "File name or class name not found during Automation operation"},
    {92, "For loop not initialized"},
    {5008, "Illegal assignment"},
    {51, "Internal error"},
    {505, "Invalid or unqualified reference"},
    {481, "Invalid picture"},
    {5, "Invalid procedure call or argument"},
    {5021, "Invalid range in character set"},
    {94, "Invalid use of Null"},
    {448, "Named argument not found"},
    {447, "Object doesn't support current locale setting"},
    {445, "Object doesn't support this action"},
    {438, "Object doesn't support this property or method"},
    {451, "Object not a collection"},
    {504, "Object not safe for creating"},
    {503, "Object not safe for initializing"},
    {502, "Object not safe for scripting"},
    {424, "Object required"},
    {91, "Object variable not set"},
    {7, "Out of Memory"},
    {28, "Out of stack space"},
    {14, "Out of string space"},
    {6, "Overflow"},
    {35, "Sub or function not defined"},
    {9, "Subscript out of range"},
    {5017, "Syntax error in regular expression"},
    {462, "The remote server machine does not exist or is unavailable"},
    {10, "This array is fixed or temporarily locked"},
    {13, "Type mismatch"},
    {5018, "Unexpected quantifier"},
    {500, "Variable is undefined"},
    {458, "Variable uses an Automation type not supported in VBScript"},
    {450, "Wrong number of arguments or invalid property assignment"},
};

TEST(ErrorTableTest, HoldsExactlyTheListedEntriesInOrder) {
    // Equal lengths are checked when compiling, since the loop uses one index for both tables.
    static_assert(std::size(kTable) == std::size(VBScriptErrorTable));
    for (std::size_t i = 0; i < std::size(kTable); ++i) {
        SCOPED_TRACE(kTable[i].Message);
        EXPECT_EQ(VBScriptErrorTable[i].Code, kTable[i].Code);
        EXPECT_STREQ(VBScriptErrorTable[i].Message, kTable[i].Message);
        // Looking up by number must find this same message, so a number listed twice with
        // different texts would fail here. The rows are not in order of number, so a lookup cannot
        // rely on that.
        EXPECT_EQ(LookupVBScriptError(kTable[i].Code), kTable[i].Message);
    }
}

TEST(ErrorTableTest, UnknownNumbersHaveNoMessage) {
    EXPECT_EQ(LookupVBScriptError(1), "");
    EXPECT_EQ(LookupVBScriptError(0), "");
    // 5022 lies just above 5021, the highest number in the table, so neighbours of a known number
    // must not match. An unknown number gives empty text rather than an exception, which lets a
    // caller fall back to other text.
    EXPECT_EQ(LookupVBScriptError(5022), "");
    EXPECT_EQ(LookupVBScriptError(5), "Invalid procedure call or argument");
}

} // namespace
