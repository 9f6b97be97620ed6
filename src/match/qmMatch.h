// The matcher that tests paths with regular expressions.
#pragma once

#include "match/qmMatchBase.h"

namespace lc {

class TqmMatch : public TqmMatchBase {
public:
    // True when Pattern matches somewhere in Input, letters compared without regard to case;
    // also true when the test cannot be made (a bad pattern, an engine failure).
    bool IsMatch(std::string_view input, std::string_view pattern) const override;
    // The engine's message for a pattern that does not compile.
    std::string PatternError(std::string_view pattern) const override;
    bool MatchOrFail(std::string_view input, std::string_view pattern,
                     std::string& failure) const override;
};

} // namespace lc
