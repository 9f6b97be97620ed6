// File masks such as "*.rtf" turned into regular expressions.
#include "match/qmWildcard.h"

#include "platform/qmText.h"

#include <array>
#include <utility>

namespace lc {

std::string WildcardToPattern(std::string_view mask) {
    // The order matters: "." goes first, so the dots that "*" and "?" bring stay wildcards.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kSteps{{
        {".", "\\."},
        {"*", ".*"},
        {"?", ".?"},
        {"+", "\\+"},
        {"^", "\\^"},
        {"$", "\\$"},
        {"(", "\\("},
        {")", "\\)"},
        {"[", "\\["},
        {"]", "\\]"},
        {"{", "\\{"},
        {"}", "\\}"},
    }};
    std::string pattern(mask);
    for (const auto& [from, to] : kSteps)
        pattern = ReplaceAll(pattern, from, to);
    return pattern + "$";
}

} // namespace lc
