// The matcher that tests paths with regular expressions.
#include "match/qmMatch.h"

#include "match/VBScriptRegex.h"

namespace lc {

bool TqmMatch::IsMatch(std::string_view input, std::string_view pattern) const {
    // A filter that cannot be evaluated must not hide files from the user.
    try {
        return Regex::IsMatch(pattern, rxIgnoreCase, input);
    } catch (...) {
        return true;
    }
}

} // namespace lc
