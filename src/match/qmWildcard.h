// File masks such as "*.rtf" turned into regular expressions.
#pragma once

#include <string>
#include <string_view>

namespace lc {

// The pattern for a file mask: "*" is any run, "?" zero or one character, the other
// metacharacters of a file name are taken literally (except "\" and "|", which keep their
// pattern meaning); anchored at the end only, so it may match anywhere in a full path.
std::string WildcardToPattern(std::string_view mask);

} // namespace lc
