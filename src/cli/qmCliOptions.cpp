// Parsing the command line of lumetra-convert with getopt_long, from the option table.
#include "cli/qmCliOptions.h"

#include "cli/qmCliOptionTable.h"
#include "project/qmOptionTable.h"

#include <charconv>
#include <getopt.h>

namespace lc::cli {

namespace {

// getopt_long's value for a row: past every character, so that no short option is taken for it.
constexpr int kLongBase = 256;

struct TqmGetoptTable {
    std::vector<option> Long;
    std::string Short;
};

TqmGetoptTable GetoptTable() {
    TqmGetoptTable t;
    // ':' first: a missing value is told apart from an unknown option.
    t.Short = ":";
    for (const TqmCliOptionRow& row : CliOptionTable()) {
        const int kind = row.Arg.empty() ? no_argument : required_argument;
        t.Long.push_back({row.Long.data(), kind, nullptr, kLongBase + static_cast<int>(row.Id)});
        if (row.Short) {
            t.Short += row.Short;
            if (kind == required_argument)
                t.Short += ':';
        }
    }
    t.Long.push_back({nullptr, 0, nullptr, 0});
    return t;
}

// The row of what getopt_long returned: a short option's character or a long option's value.
const TqmCliOptionRow* RowOf(int c) {
    for (const TqmCliOptionRow& row : CliOptionTable())
        if ((row.Short && c == row.Short) || c == kLongBase + static_cast<int>(row.Id))
            return &row;
    return nullptr;
}

// "--fil" when it begins more than one long option: getopt_long only calls it unrecognized.
std::string AmbiguousHint(const std::string& word) {
    const std::string given = word.substr(2, word.find('=') - 2);
    std::string names;
    int count = 0;
    for (const TqmCliOptionRow& row : CliOptionTable())
        if (row.Long.starts_with(given)) {
            names += " '--" + std::string(row.Long) + "'";
            ++count;
        }
    return count > 1 ? "option '--" + given + "' is ambiguous; possibilities:" + names : "";
}

int ParseJobs(const std::string& text) {
    int jobs = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (ec != std::errc() || end != text.data() + text.size() || jobs < 1)
        throw EUsage("invalid number of jobs '" + text + "'");
    return jobs;
}

int ParseSettle(const std::string& text) {
    int ms = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (ec != std::errc() || end != text.data() + text.size() || ms < 0 || ms > 3600000)
        throw EUsage("invalid --settle '" + text + "' (milliseconds, 0 to 3600000)");
    return ms;
}

// What --watch cannot go with: it needs folders to watch and texts written to files.
void CheckWatch(const TqmCliOptions& o) {
    if (!o.Watch)
        return;
    if (o.ToStdout || o.DryRun)
        throw EUsage(std::string("--watch cannot go with ") +
                     (o.ToStdout ? "--stdout" : "--dry-run"));
    for (const std::string& path : o.Paths)
        if (path == "-")
            throw EUsage("--watch cannot read standard input");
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

// The values an option of the project takes, as a usage message names them.
std::string TypeValues(TqmOptionType type) {
    switch (type) {
    case TqmOptionType::Boolean:
        return "True or False, or a number";
    case TqmOptionType::Integer:
        return "a whole number, decimal or hexadecimal ($10, 0x10)";
    case TqmOptionType::Overwrite:
        return "True, False or Skip";
    case TqmOptionType::Text:
        break;
    }
    return "any text";
}

std::string OptionNames() {
    std::string names;
    for (const TqmOptionInfo& option : OptionTable())
        names += (names.empty() ? "" : ", ") + std::string(option.Name);
    return names;
}

// A typo in a name or a value the reader would quietly take as the default would otherwise
// run with options the user never chose.
std::pair<std::string, std::string> SetValue(const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw EUsage("invalid --set '" + text + "' (NAME=VALUE)");
    std::string name = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    const TqmOptionInfo* option = FindOption(name);
    if (!option)
        throw EUsage("invalid --set '" + text + "': no option '" + name + "' (" + OptionNames() +
                     ")");
    if (!ValueReadsAsType(*option, value))
        throw EUsage("invalid --set '" + text + "': " + std::string(option->Name) + " takes " +
                     TypeValues(option->Type));
    return {std::move(name), std::move(value)};
}

// An option that removes or renames sources is taken only as its whole name: getopt_long
// would read "--del" as --delete-source, and a typo of another option must not destroy files.
// `word` is the argument getopt_long just read the option from.
void CheckSpelledOut(const TqmCliOptionRow& row, std::string_view word) {
    if (row.Id != TqmCliOptionId::DeleteSource && row.Id != TqmCliOptionId::RenameSource)
        return;
    const std::string_view given = word.substr(0, word.find('='));
    if (given != "--" + std::string(row.Long))
        throw EUsage("option '" + std::string(given) + "' must be spelled out: '--" +
                     std::string(row.Long) + "'");
}

// The word getopt_long stopped at names the option that lacks its value.
[[noreturn]] void ThrowMissingValue(char** argv) {
    const std::string word = argv[optind - 1];
    if (optopt != 0 && !word.starts_with("--"))
        throw EUsage(std::string("option requires an argument -- '") + static_cast<char>(optopt) +
                     "'");
    throw EUsage("option '" + word + "' requires an argument");
}

// An unknown long option is the word just passed; an unknown short one is optopt; a known long
// option given a value it does not take has both.
[[noreturn]] void ThrowUnknownOption(char** argv) {
    const std::string word = argv[optind - 1];
    if (optopt != 0 && word.starts_with("--") && word.find('=') != std::string::npos)
        throw EUsage("option '" + word.substr(0, word.find('=')) + "' doesn't allow an argument");
    if (optopt == 0 && word.starts_with("--")) {
        if (const std::string hint = AmbiguousHint(word); !hint.empty())
            throw EUsage(hint);
        throw EUsage("unrecognized option '" + word.substr(0, word.find('=')) + "'");
    }
    throw EUsage(std::string("invalid option -- '") + static_cast<char>(optopt) + "'");
}

// The project setting an option stands for, by the name a project file gives it: the flags are
// laid over the project's lines as --set's are.
std::pair<std::string, std::string> SettingOf(TqmCliOptionId id, const std::string& arg) {
    switch (id) {
    case TqmCliOptionId::Output:
        return {"Target", arg};
    case TqmCliOptionId::Overwrite:
        return {"IsOverwrite", OverwriteValue(arg)};
    case TqmCliOptionId::Recursive:
        return {"Subdir", "True"};
    case TqmCliOptionId::Filter:
        return {"RegExt", arg};
    case TqmCliOptionId::SkipHidden:
        return {"SkipHidden", "True"};
    case TqmCliOptionId::DeleteSource:
        return {"DeleteSource", "True"};
    case TqmCliOptionId::RenameSource:
        return {"RenameSource", arg};
    case TqmCliOptionId::KeepTimes:
        return {"KeepFileTime", "True"};
    case TqmCliOptionId::Jobs:
        return {"ThreadsCount", std::to_string(ParseJobs(arg))};
    case TqmCliOptionId::Log:
        return {"LogFile", arg};
    default:
        throw std::logic_error("option without a project setting");
    }
}

void ApplyOption(TqmCliOptions& o, TqmCliOptionId id, const std::string& arg) {
    switch (id) {
    case TqmCliOptionId::Output:
    case TqmCliOptionId::Overwrite:
    case TqmCliOptionId::Recursive:
    case TqmCliOptionId::Filter:
    case TqmCliOptionId::SkipHidden:
    case TqmCliOptionId::DeleteSource:
    case TqmCliOptionId::RenameSource:
    case TqmCliOptionId::KeepTimes:
    case TqmCliOptionId::Jobs:
    case TqmCliOptionId::Log:
        o.Flags.push_back(SettingOf(id, arg));
        break;
    case TqmCliOptionId::Stdout:
        o.ToStdout = true;
        break;
    case TqmCliOptionId::Parents:
        o.Parents = true;
        break;
    case TqmCliOptionId::Encoding:
        o.Format = WithEncoding(o.Format, arg);
        break;
    case TqmCliOptionId::Eol:
        if (arg != "crlf" && arg != "lf")
            throw EUsage("invalid --eol '" + arg + "' (lf or crlf)");
        o.Format.LfOnly = arg == "lf";
        break;
    case TqmCliOptionId::FilesFrom:
    case TqmCliOptionId::Files0From:
        o.PathLists.push_back({arg, id == TqmCliOptionId::Files0From});
        break;
    case TqmCliOptionId::Update:
        o.Update = true;
        break;
    case TqmCliOptionId::Watch:
        o.Watch = true;
        break;
    case TqmCliOptionId::Settle:
        o.SettleMs = ParseSettle(arg);
        break;
    case TqmCliOptionId::Project:
        o.ProjectFile = arg;
        break;
    case TqmCliOptionId::Set:
        o.Sets.push_back(SetValue(arg));
        break;
    case TqmCliOptionId::DryRun:
        o.DryRun = true;
        break;
    case TqmCliOptionId::Progress:
        o.Progress = TqmProgressMode::On;
        break;
    case TqmCliOptionId::NoProgress:
        o.Progress = TqmProgressMode::Off;
        break;
    case TqmCliOptionId::Verbose:
        o.Verbose = true;
        break;
    case TqmCliOptionId::Quiet:
        o.Quiet = true;
        break;
    case TqmCliOptionId::Help:
        o.Help = true;
        break;
    case TqmCliOptionId::Version:
        o.Version = true;
        break;
    }
}

} // namespace

TqmCliOptions ParseCliOptions(int argc, char** argv) {
    TqmCliOptions o;
    const TqmGetoptTable table = GetoptTable();
    // getopt_long keeps its place in globals; a fresh scan starts at 0. Its own messages are
    // off: ours name the option the same way and add the hint.
    optind = 0;
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, table.Short.c_str(), table.Long.data(), nullptr);
        if (c == -1)
            break;
        const std::string arg = optarg ? optarg : "";
        if (c == ':')
            ThrowMissingValue(argv);
        const TqmCliOptionRow* row = c == '?' ? nullptr : RowOf(c);
        if (!row)
            ThrowUnknownOption(argv);
        // A value given as the next argument was read after its option.
        const bool separateValue = optarg && optind >= 2 && optarg == argv[optind - 1] &&
                                   std::string_view(argv[optind - 2]).starts_with("--");
        CheckSpelledOut(*row, argv[separateValue ? optind - 2 : optind - 1]);
        ApplyOption(o, row->Id, arg);
    }
    // getopt_long has moved the operands behind the options, the GNU way; "--" ends options.
    for (int i = optind; i < argc; ++i)
        o.Paths.emplace_back(argv[i]);
    if (!o.Help && !o.Version && o.Paths.empty() && o.PathLists.empty() && o.ProjectFile.empty())
        throw EUsage("no PATH given");
    CheckWatch(o);
    return o;
}

} // namespace lc::cli
