// The whole lumetra-convert command.
#pragma once

namespace lc::cli {

// Parses the command line, sets up the core and runs it. Returns the exit status: 0 every
// file converted or skipped by rule, 1 at least one failed, 2 a usage or run error.
int RunCli(int argc, char** argv);

} // namespace lc::cli
