// Loading the window: the Qt part of the program is a module opened only when a window shows.
#pragma once

namespace lc {

// Opens the window module from the program's own library folder (beside the program in a
// build folder, the installed library folder otherwise; never the system's search path) and
// runs its window. Throws std::runtime_error when the module is missing or cannot be loaded.
// Needs the App global.
int RunWindowModule(int argc, char** argv);

} // namespace lc
