// Loading the window module at run time, so that a console run never maps a GUI library.
#include "app/qmWindowLoader.h"

#include "app/qmApp.h"
#include "app/qmStartup.h"
#include "platform/qmFileSystem.h"
#include "platform/qmModule.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"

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
        const auto run = reinterpret_cast<TqmWindowRun>(LoadModuleEntry(path, "LcRunWindow"));
        return run(argc, argv);
    }
    throw std::runtime_error("Cannot load the window: " + name + " is missing beside the program");
}

} // namespace lc
