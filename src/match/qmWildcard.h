// File masks such as "*.rtf": turned into regular expressions, and tested on file names.
#pragma once

#include <string>
#include <string_view>

namespace lc {

// The pattern for a file mask: "*" is any run, "?" zero or one character, the other
// metacharacters of a file name are taken literally (except "\" and "|", which keep their
// pattern meaning); anchored at the end only, so it may match anywhere in a full path.
std::string WildcardToPattern(std::string_view mask);

// Whether a bare file name (UTF-8) fits `mask` as a whole: "*" any run, "?" zero or one
// character, every other character itself, letters without regard to case as the pattern
// service folds them (so "*é*.rtf" takes "É1.rtf", as the filter does). "*.*" takes every
// name. Linear in the name's length, whatever the mask.
bool NameMatchesMask(std::string_view name, std::string_view mask);

} // namespace lc
