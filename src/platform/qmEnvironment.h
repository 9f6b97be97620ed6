// What the process is given by whoever started it: environment variables and its terminal.
#pragma once

#include <string>

namespace lc {

// The value of an environment variable; empty when it is not set.
std::string EnvironmentValue(const char* name);

// Whether the descriptor is a terminal (someone may be watching it).
bool IsTerminal(int fd);

} // namespace lc
