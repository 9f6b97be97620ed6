// Program entry: the global objects in their order, the product profile and the choice of run.
#pragma once

namespace lc {

// The window run: creates the application object and the main window, runs the message loop
// and returns the exit code when the window closes.
using TqmWindowRun = int (*)(int argc, char** argv);

// The whole program. `windowRun` is null in a build without the window; a window run is then
// refused with a message on standard error.
int RunProgram(int argc, char** argv, TqmWindowRun windowRun);

} // namespace lc
