// Parsing the command line of lumetra-convert with getopt_long.
#include "cli/qmCliOptions.h"

#include <charconv>
#include <getopt.h>

namespace lc::cli {

namespace {

enum LongOnly {
    kOverwrite = 256,
    kDeleteSource,
    kRenameSource,
    kKeepTimes,
    kFilter,
    kSkipHidden,
    kProject,
    kSet,
    kEncoding,
    kEol,
    kLog,
    kProgress,
    kNoProgress,
    kHelp,
    kVersion,
};

constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"stdout", no_argument, nullptr, 'c'},
    {"recursive", no_argument, nullptr, 'r'},
    {"jobs", required_argument, nullptr, 'j'},
    {"overwrite", required_argument, nullptr, kOverwrite},
    {"delete-source", no_argument, nullptr, kDeleteSource},
    {"rename-source", required_argument, nullptr, kRenameSource},
    {"keep-times", no_argument, nullptr, kKeepTimes},
    {"filter", required_argument, nullptr, kFilter},
    {"skip-hidden", no_argument, nullptr, kSkipHidden},
    {"project", required_argument, nullptr, kProject},
    {"set", required_argument, nullptr, kSet},
    {"encoding", required_argument, nullptr, kEncoding},
    {"eol", required_argument, nullptr, kEol},
    {"log", required_argument, nullptr, kLog},
    {"quiet", no_argument, nullptr, 'q'},
    {"progress", no_argument, nullptr, kProgress},
    {"no-progress", no_argument, nullptr, kNoProgress},
    {"dry-run", no_argument, nullptr, 'n'},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

int ParseJobs(const std::string& text) {
    int jobs = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (ec != std::errc() || end != text.data() + text.size() || jobs < 1)
        throw EUsage("invalid number of jobs '" + text + "'");
    return jobs;
}

std::string OverwriteValue(const std::string& text) {
    if (text == "replace")
        return "True";
    if (text == "beside")
        return "False";
    if (text == "skip")
        return "skip";
    throw EUsage("invalid --overwrite '" + text + "' (replace, beside or skip)");
}

rtf::TqmTextFormat WithEncoding(rtf::TqmTextFormat format, const std::string& text) {
    if (text == "locale") {
        format.Charset.clear();
        format.ByteOrderMark = false;
    } else if (text == "utf-8" || text == "utf-8-bom") {
        format.Charset = "UTF-8";
        format.ByteOrderMark = text == "utf-8-bom";
    } else if (text == "utf-16le") {
        // With its mark, as a Windows "Unicode" text file and the program's own reader expect.
        format.Charset = "UTF-16LE";
        format.ByteOrderMark = true;
    } else {
        throw EUsage("invalid --encoding '" + text + "' (locale, utf-8, utf-8-bom or utf-16le)");
    }
    return format;
}

std::pair<std::string, std::string> SetValue(const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw EUsage("invalid --set '" + text + "' (NAME=VALUE)");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

} // namespace

TqmCliOptions ParseCliOptions(int argc, char** argv) {
    TqmCliOptions o;
    auto flag = [&o](const char* name, std::string value) {
        o.Flags.emplace_back(name, std::move(value));
    };
    // getopt_long keeps its place in globals; a fresh scan starts at 0. Its own messages are
    // off: ours name the option the same way and add the hint.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, ":o:crj:qn", kLongOptions, nullptr);
        if (c == -1)
            break;
        const std::string arg = optarg ? optarg : "";
        switch (c) {
        case 'o':
            flag("Target", arg);
            break;
        case 'c':
            o.ToStdout = true;
            break;
        case 'r':
            flag("Subdir", "True");
            break;
        case 'j':
            flag("ThreadsCount", std::to_string(ParseJobs(arg)));
            break;
        case 'q':
            o.Quiet = true;
            break;
        case 'n':
            o.DryRun = true;
            break;
        case kOverwrite:
            flag("IsOverwrite", OverwriteValue(arg));
            break;
        case kDeleteSource:
            flag("DeleteSource", "True");
            break;
        case kRenameSource:
            flag("RenameSource", arg);
            break;
        case kKeepTimes:
            flag("KeepFileTime", "True");
            break;
        case kFilter:
            flag("RegExt", arg);
            break;
        case kSkipHidden:
            flag("SkipHidden", "True");
            break;
        case kProject:
            o.ProjectFile = arg;
            break;
        case kSet:
            o.Sets.push_back(SetValue(arg));
            break;
        case kEncoding:
            o.Format = WithEncoding(o.Format, arg);
            break;
        case kEol:
            if (arg != "crlf" && arg != "lf")
                throw EUsage("invalid --eol '" + arg + "' (crlf or lf)");
            o.Format.LfOnly = arg == "lf";
            break;
        case kLog:
            flag("LogFile", arg);
            break;
        case kProgress:
            o.Progress = TqmProgressMode::On;
            break;
        case kNoProgress:
            o.Progress = TqmProgressMode::Off;
            break;
        case kHelp:
            o.Help = true;
            break;
        case kVersion:
            o.Version = true;
            break;
        case ':': {
            const std::string word = argv[optind - 1];
            if (optopt != 0 && !word.starts_with("--"))
                throw EUsage(std::string("option requires an argument -- '") +
                             static_cast<char>(optopt) + "'");
            throw EUsage("option '" + word + "' requires an argument");
        }
        default: {
            // An unknown long option is the word just passed; an unknown short one is optopt;
            // a known long option given a value it does not take has both.
            const std::string word = argv[optind - 1];
            if (optopt != 0 && word.starts_with("--") && word.find('=') != std::string::npos)
                throw EUsage("option '" + word.substr(0, word.find('=')) +
                             "' doesn't allow an argument");
            if (optopt == 0)
                throw EUsage("unrecognized option '" + word.substr(0, word.find('=')) + "'");
            throw EUsage(std::string("invalid option -- '") + static_cast<char>(optopt) + "'");
        }
        }
    }
    // getopt_long has moved the operands behind the options, the GNU way; "--" ends options.
    for (int i = optind; i < argc; ++i)
        o.Paths.emplace_back(argv[i]);
    if (!o.Help && !o.Version && o.Paths.empty() && o.ProjectFile.empty())
        throw EUsage("no PATH given");
    return o;
}

} // namespace lc::cli
