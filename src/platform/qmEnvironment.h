// What the process is given by whoever started it: environment variables and its terminal.
#pragma once

#include "platform/qmFileOps.h"

#include <string>
#include <vector>

namespace lc {

// The value of an environment variable; empty when it is not set.
std::string EnvironmentValue(const char* name);

// The program's arguments in UTF-8, as main() hands them on: argv itself here; on Windows read
// anew from the wide command line, since argv holds them in the ANSI code page there, which
// cannot spell every file name.
class TqmArguments {
public:
    TqmArguments(int argc, char** argv);
    TqmArguments(const TqmArguments&) = delete;
    TqmArguments& operator=(const TqmArguments&) = delete;

    int Count() const { return static_cast<int>(FText.size()); }
    // Count() values and a null pointer after them, as argv; valid while this lives.
    char** Values() { return FValues.data(); }

private:
    std::vector<std::string> FText;
    std::vector<char*> FValues;
};

// Whether the file is a terminal (someone may be watching it).
bool IsTerminal(TqmHandle file);

} // namespace lc
