// The executable: start-up, with the window loaded as a module when the build has one.
#include "app/qmStartup.h"
#include "app/qmWindowLoader.h"

int main(int argc, char** argv) {
#ifdef LC_WITH_GUI
    return lc::RunProgram(argc, argv, &lc::RunWindowModule);
#else
    return lc::RunProgram(argc, argv, nullptr);
#endif
}
