// Hands a link or path to the desktop's opener without a shell and without waiting for it.
#pragma once

#include <functional>
#include <string>

namespace lc {

// Spawns the opener (xdg-open on Linux) with `link` as its one argument. A missing opener is
// ignored. Returns at once; the opener is left to the system, never to a thread of ours.
void OpenWithShell(const std::string& link);

// Test seam: while set, OpenWithShell hands the link to this function instead of the opener.
void SetShellOpenHook(std::function<void(const std::string&)> hook);

} // namespace lc
