// Whether a window run can open its window, judged before the window toolkit is started.
#pragma once

#include <functional>
#include <string>

namespace lc {

// Reads one environment variable; empty when it is not set.
using TqmEnvReader = std::function<std::string(const char* name)>;

// Whether the window toolkit will find a display, from what it reads: QT_QPA_PLATFORM when set
// (platforms separated by ';', each with optional ':' arguments; the first usable one wins),
// else an X (DISPLAY) or Wayland (WAYLAND_DISPLAY) display. Platforms that need no display
// server (offscreen, minimal, vnc, linuxfb, eglfs, ...) always count as a display.
bool CanOpenWindow(const TqmEnvReader& env);
// The same for this process's environment.
bool CanOpenWindow();

} // namespace lc
