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

// A run that cannot start or go on (a project or list that cannot be read, a log that cannot
// be written): exit status 2 with the reason alone, as it is no misuse of the options. what()
// is the whole text after the program's name.
class ERunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TqmProgressMode { Auto, On, Off };

// A file that lists further PATHs (--files-from, --files0-from); "-" is standard input.
struct TqmPathList {
    std::string File;
    bool NulSeparated = false;
};

struct TqmCliOptions {
    std::vector<std::string> Paths; // "-" is standard input
    std::vector<TqmPathList> PathLists;
    std::string ProjectFile;
    // Option lines of --set, then of the explicit flags, in that order, so that a flag wins.
    std::vector<std::pair<std::string, std::string>> Sets;
    std::vector<std::pair<std::string, std::string>> Flags;
    // The command's own: UTF-8 or the locale's character set, LF line ends, and a line end
    // closing every text, as the tools beside it expect.
    rtf::TqmTextFormat Format{
        .Charset = {}, .ByteOrderMark = false, .LfOnly = true, .FinalLineEnd = true};
    TqmProgressMode Progress = TqmProgressMode::Auto;
    bool ToStdout = false;
    bool Parents = false; // each text below the target folder at its source's path
    bool Update = false;  // convert only sources whose text is missing or older
    bool Watch = false;   // go on converting what arrives in the folders until a signal
    int SettleMs = 200;   // with Watch: quiet time after a file's last event before converting
    bool DryRun = false;
    bool Quiet = false;
    bool Verbose = false;
    bool Help = false;
    bool Version = false;
};

// Parses argv (argv[0] is the program). Throws EUsage for an unknown option, a missing or bad
// value, an unknown or mistyped --set, or a missing PATH.
TqmCliOptions ParseCliOptions(int argc, char** argv);

} // namespace lc::cli
