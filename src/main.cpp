// The executable: start-up, with the window loaded as a module when the build has one.
#include "app/qmStartup.h"
#include "app/qmWindowLoader.h"
#include "platform/qmEnvironment.h"

int main(int argc, char** argv) {
    lc::TqmArguments arguments(argc, argv);
#ifdef LC_WITH_GUI
    return lc::RunProgram(arguments.Count(), arguments.Values(), &lc::RunWindowModule);
#else
    return lc::RunProgram(arguments.Count(), arguments.Values(), nullptr);
#endif
}
