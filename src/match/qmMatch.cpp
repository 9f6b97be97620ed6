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

bool TqmMatch::MatchOrFail(std::string_view input, std::string_view pattern,
                           std::string& failure) const {
    try {
        return Regex::IsMatch(pattern, rxIgnoreCase, input);
    } catch (const std::exception& error) {
        failure = error.what();
        return false;
    }
}

std::string TqmMatch::PatternError(std::string_view pattern) const {
    // The engine compiles on first use; an empty subject makes that use cheap.
    try {
        Regex::IsMatch(pattern, rxIgnoreCase, {});
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace lc
