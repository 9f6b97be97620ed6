// Control-word lookup: names of every length found as they are, near misses not found.
#include "rtf/qmRtfKeywords.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TqmLookup {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* Name;
    std::string Word;
    // Tells whether the lookup table holds the word, not whether RTF defines it: "b" is RTF's bold
    // switch, yet it is expected to be absent.
    bool Known;
};

class RtfKeywordTest : public testing::TestWithParam<TqmLookup> {};

TEST_P(RtfKeywordTest, FindsExactlyTheListedNames) {
    const lc::rtf::TqmKeyword* k = lc::rtf::FindKeyword(GetParam().Word);
    // A null result means the word is not listed, so one comparison covers both the hits and the
    // near misses.
    ASSERT_EQ(k != nullptr, GetParam().Known);
    if (k) {
        // A non-null result is not enough: a lookup that landed on a neighbouring entry would pass
        // the check above, so the entry must also carry the very word asked for.
        EXPECT_EQ(k->Name, GetParam().Word);
    }
}

// Names are compared eight letters at a time: each row probes one side of such an edge.
INSTANTIATE_TEST_SUITE_P(
    Names, RtfKeywordTest,
    testing::Values(TqmLookup{"OneLetter", "b", false}, TqmLookup{"Short", "par", true},
                    TqmLookup{"EightLetters", "aftnsepc", true},
                    TqmLookup{"EightLettersLastDiffers", "aftnsepd", false},
                    TqmLookup{"NineLetters", "ldblquote", true},
                    TqmLookup{"NinthLetterDiffers", "ldblquotf", false},
                    TqmLookup{"SixteenLetters", "writereservation", true},
                    TqmLookup{"SixteenthLetterDiffers", "writereservatioo", false},
                    TqmLookup{"EighteenLetters", "colorschememapping", true},
                    TqmLookup{"LastOfEighteenDiffers", "colorschememappinh", false},
                    TqmLookup{"KnownNameCutShort", "colorschememappin", false},
                    TqmLookup{"KnownNameGoingOn", "colorschememappings", false},
                    TqmLookup{"CaseMatters", "Par", false},
                    TqmLookup{"CapitalsWhereListed", "NeXTGraphic", true},
                    TqmLookup{"Unknown", "insrsid", false}),
    [](const testing::TestParamInfo<TqmLookup>& info) { return info.param.Name; });

} // namespace
