// The window's guard around what an action or a timer runs: nothing escapes into Qt's loop.
#pragma once

#include <functional>

namespace lc {

// Runs `handler`; an error escaping it goes to the program's error report, never further.
void Guarded(const std::function<void()>& handler);

} // namespace lc
