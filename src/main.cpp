// The executable: start-up with or without the window, as the build was configured.
#include "app/qmStartup.h"

#ifdef LC_WITH_GUI
#include "ui/qmWindowRun.h"
#endif

int main(int argc, char** argv) {
#ifdef LC_WITH_GUI
    return lc::RunProgram(argc, argv, &lc::RunWindow);
#else
    return lc::RunProgram(argc, argv, nullptr);
#endif
}
