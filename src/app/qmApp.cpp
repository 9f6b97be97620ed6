// The program's own path and its first command-line argument.
#include "app/qmApp.h"

#include "platform/qmPaths.h"

namespace lc {

TqmApp* App = nullptr;

namespace {
std::string ExeOrArgv0(char** argv) {
    std::string p = ProgramPath();
    if (p.empty() && argv && argv[0])
        p = argv[0];
    return p;
}
} // namespace

TqmApp::TqmApp(int argc, char** argv)
    : ExePath(ExeOrArgv0(argv)), FirstArg(argc > 1 && argv[1] ? argv[1] : "") {}

} // namespace lc
