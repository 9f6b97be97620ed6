// Names quoted for a terminal or standard error, as ls quotes them.
#include "cli/qmCliQuote.h"
#include "platform/qmPaths.h"

#include <gtest/gtest.h>

namespace {

// Each case gives QuoteName a raw name and the exact text expected back, which a shell would read
// as the same name.
struct QuoteCase {
    const char* Name;
    std::string In;
    std::string Out;
};

class QuoteNameTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteNameTest, QuotesAsLsDoes) {
    EXPECT_EQ(lc::cli::QuoteName(GetParam().In), GetParam().Out);
}

// Single quotes are the usual form. Double quotes serve a name with an apostrophe, but not beside
// a dollar, which a shell would expand there, so the apostrophe is then closed off and escaped.
// Bytes that cannot be shown go into $'...' in octal: 0xE9 is 233, or 3*64 + 5*8 + 1, hence \351.
INSTANTIATE_TEST_SUITE_P(
    Names, QuoteNameTest,
    ::testing::Values(
        QuoteCase{"PlainStaysAsItIs", "/srv/docs/a-1_b.rtf", "/srv/docs/a-1_b.rtf"},
        QuoteCase{"PathDelimiterStays", std::string("docs") + lc::kPathDelimiter + "a.rtf",
                  std::string("docs") + lc::kPathDelimiter + "a.rtf"},
        QuoteCase{"LettersBeyondAsciiStay", "/in/\xC3\xA9t\xC3\xA9.rtf",
                  "/in/\xC3\xA9t\xC3\xA9.rtf"},
        QuoteCase{"SpaceInSingleQuotes", "/in/a b.rtf", "'/in/a b.rtf'"},
        QuoteCase{"SingleQuoteInDoubleQuotes", "/in/it's.rtf", "\"/in/it's.rtf\""},
        QuoteCase{"SingleQuoteBesideDollar", "/in/it's $5.rtf", "'/in/it'\\''s $5.rtf'"},
        QuoteCase{"NewlineCannotStartALine", "/in/a\n1 converted.rtf",
                  "'/in/a'$'\\n''1 converted.rtf'"},
        QuoteCase{"EscapeCannotMoveTheCursor", "\x1b[2Ja", "$'\\033''[2Ja'"},
        QuoteCase{"ByteThatIsNoUtf8", "/in/\xE9.rtf", "'/in/'$'\\351''.rtf'"},
        QuoteCase{"C1Control",
                  "a\xC2\x9B"
                  "b",
                  "'a'$'\\302\\233''b'"},
        QuoteCase{"Empty", "", "''"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
