// The lumetra-convert executable: the command for scripts, with no window.
#include "cli/qmCliRun.h"
#include "platform/qmEnvironment.h"

int main(int argc, char** argv) {
    lc::TqmArguments arguments(argc, argv);
    return lc::cli::RunCli(arguments.Count(), arguments.Values());
}
