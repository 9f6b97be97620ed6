// The command line of lumetra-convert: GNU-style options parsed into one plain record.
#pragma once

#include "rtf/qmTextShape.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lc::cli {

// A command line that cannot be carried out: exit status 2 with a hint to --help.
class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TqmProgressMode { Auto, On, Off };

struct TqmCliOptions {
    std::vector<std::string> Paths; // "-" is standard input
    std::string ProjectFile;
    // Option lines of --set, then of the explicit flags, in that order, so that a flag wins.
    std::vector<std::pair<std::string, std::string>> Sets;
    std::vector<std::pair<std::string, std::string>> Flags;
    rtf::TqmTextFormat Format;
    TqmProgressMode Progress = TqmProgressMode::Auto;
    bool ToStdout = false;
    bool DryRun = false;
    bool Quiet = false;
    bool Help = false;
    bool Version = false;
};

// Parses argv (argv[0] is the program). Throws EUsage for an unknown option, a missing or bad
// value, or a missing PATH.
TqmCliOptions ParseCliOptions(int argc, char** argv);

// The text of --help.
std::string CliHelpText();

} // namespace lc::cli
