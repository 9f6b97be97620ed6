// The window's guard around what an action or a timer runs: nothing escapes into Qt's loop.
#pragma once

#include <functional>

class QWidget;

namespace lc {

// Runs `handler`; an error escaping it goes to the program's error report, never further.
void Guarded(const std::function<void()>& handler);
// Guarded, and the reason is also shown in a message box over `window`: for what the user
// asked to be written (a project, the list), whose failure must not pass unnoticed.
void GuardedWithMessage(QWidget* window, const std::function<void()>& handler);

} // namespace lc
