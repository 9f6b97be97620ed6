// Expansion of the dialect's replacement texts ($1..$99, $<name>, $&, $`, $' and $$).
#pragma once

#include "match/RegexEngine.h"

#include <string>
#include <string_view>

namespace lc {

// Appends the replacement for one match of `pattern` in `subject` to `out`.
void AppendReplacement(std::u16string& out, std::u16string_view replacement,
                       std::u16string_view subject, const MatchOffsets& match,
                       const CompiledPattern& pattern);

} // namespace lc
