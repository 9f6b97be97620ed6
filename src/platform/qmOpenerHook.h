// The opener's test seam, shared by both platforms' openers.
#pragma once

#include <string>

namespace lc {

// Hands `link` to the hook SetShellOpenHook set, if one is; whether it did.
bool HandedToOpenHook(const std::string& link);

} // namespace lc
