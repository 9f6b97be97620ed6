// The program's own path and its first command-line argument, fixed at start-up.
#pragma once

#include <string>

namespace lc {

class TqmApp {
public:
    // `argv` as main() received it; only the first argument after the program counts.
    TqmApp(int argc, char** argv);
    const std::string ExePath;
    const std::string FirstArg;
};

extern TqmApp* App;

} // namespace lc
