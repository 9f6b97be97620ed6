// What the process is given by whoever started it: environment variables and its terminal.
#pragma once

#include "platform/qmFileOps.h"

#include <string>

namespace lc {

// The value of an environment variable; empty when it is not set.
std::string EnvironmentValue(const char* name);

// Whether the file is a terminal (someone may be watching it).
bool IsTerminal(TqmHandle file);

} // namespace lc
