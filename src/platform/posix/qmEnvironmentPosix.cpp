// Environment variables and terminals.
#include "platform/qmEnvironment.h"

#include <cstdlib>
#include <unistd.h>

namespace lc {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsTerminal(TqmHandle file) {
    return ::isatty(file) == 1;
}

} // namespace lc
