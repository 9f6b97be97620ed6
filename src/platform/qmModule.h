// Loading a shared module for the rest of the process and finding its entry point.
#pragma once

#include <string>

namespace lc {

// Loads the module at `path` (for good: Qt does not expect to be unloaded) and returns the
// address of its `symbol`. Throws std::runtime_error("Cannot load the window: ...") when the
// module cannot be loaded or has no such symbol.
void* LoadModuleEntry(const std::string& path, const char* symbol);

} // namespace lc
