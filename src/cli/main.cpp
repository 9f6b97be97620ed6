// The lumetra-convert executable: the command for scripts, with no window.
#include "cli/qmCliRun.h"

int main(int argc, char** argv) {
    return lc::cli::RunCli(argc, argv);
}
