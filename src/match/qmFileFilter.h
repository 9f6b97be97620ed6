// The batch's file-name filter: the source mask, then the optional extra pattern.
#pragma once

#include "match/qmMatchBase.h"

#include <string>
#include <string_view>

namespace lc {

// Whether a found file becomes a work item. Both tests run on the full path: first the
// pattern of `fileMask` (e.g. "*.rtf"), then, when not empty, `extraPattern` (the RegExt
// option) as it stands. A null matcher accepts every path. A path on which the extra pattern
// cannot be evaluated (the engine's match limit) is refused, never let through, and with
// `failure` given the reason is put there.
bool AcceptsPath(const TqmMatchBase* matcher, std::string_view path, std::string_view fileMask,
                 std::string_view extraPattern, std::string* failure = nullptr);

// Why the extra pattern (the RegExt option) cannot filter a run, or empty when it can (also when
// it is empty or there is no matcher). A run must not start with a filter it cannot apply.
std::string ExtraPatternError(const TqmMatchBase* matcher, std::string_view extraPattern);

// A pattern as a message quotes it: whole when short, else its start and its length, so that a
// pattern of megabytes does not become a message of megabytes.
std::string PatternForMessage(std::string_view pattern);

} // namespace lc
