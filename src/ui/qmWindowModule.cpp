// The window module's entry point: the one symbol the program looks up after loading it.
#include "ui/qmWindowRun.h"

// The core's globals (Project, ProductInfo, Matcher, ...) are not linked into the module: they
// resolve to the program's own, which it exports.
extern "C" __attribute__((visibility("default"))) int LcRunWindow(int argc, char** argv) {
    return lc::RunWindow(argc, argv);
}
