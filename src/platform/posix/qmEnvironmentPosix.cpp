// Environment variables and terminals.
#include "platform/qmEnvironment.h"

#include <cstdlib>
#include <unistd.h>

namespace lc {

// Reads the process's variables, copies its arguments and tests descriptors for a terminal.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

TqmArguments::TqmArguments(int argc, char** argv) : FText(argv, argv + argc) {
    // The pointers lead into FText's own strings, so FText must not grow afterwards.
    for (std::string& text : FText)
        FValues.push_back(text.data());
    FValues.push_back(nullptr);
}

bool IsTerminal(TqmHandle file) {
    return ::isatty(file) == 1;
}

} // namespace lc
