// Loading the window module with dlopen, so that a console run never maps a GUI library.
#include "app/qmWindowLoader.h"

#include "app/qmApp.h"
#include "app/qmStartup.h"
#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace lc {

int RunWindowModule(int argc, char** argv) {
    const std::string folder = ExtractFilePath(App->ExePath);
    const std::string name = LC_WINDOW_MODULE_NAME;
    for (const std::string& path :
         {folder + name, folder + LC_WINDOW_MODULE_FROM_BIN + kPathDelimiter + name}) {
        if (!FileExists(path))
            continue;
        // Loaded for the rest of the process: Qt does not expect to be unloaded.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            throw std::runtime_error(std::string("Cannot load the window: ") + ::dlerror());
        const auto run = reinterpret_cast<TqmWindowRun>(::dlsym(module, "LcRunWindow"));
        if (!run)
            throw std::runtime_error("Cannot load the window: " + path + " has no entry point");
        return run(argc, argv);
    }
    throw std::runtime_error("Cannot load the window: " + name + " is missing beside the program");
}

} // namespace lc
