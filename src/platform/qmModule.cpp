// Loading a shared module through the dynamic loader.
#include "platform/qmModule.h"

#include <dlfcn.h>
#include <stdexcept>

namespace lc {

// Loads a module with its symbols bound at once and kept local, then looks one up; the handle is
// not closed, so the returned address stays valid.
void* LoadModuleEntry(const std::string& path, const char* symbol) {
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw std::runtime_error(std::string("Cannot load the window: ") + ::dlerror());
    void* entry = ::dlsym(module, symbol);
    if (!entry)
        throw std::runtime_error("Cannot load the window: " + path + " has no entry point");
    return entry;
}

} // namespace lc
