// The options of lumetra-convert, described once: the parser, --help, the manual page and the
// bash completion are all made from this table.
#pragma once

#include <span>
#include <string_view>

namespace lc::cli {

// What the parser does with an option; one value per row of the table.
enum class TqmCliOptionId {
    Output,
    Parents,
    Stdout,
    Overwrite,
    Encoding,
    Eol,
    Recursive,
    Filter,
    SkipHidden,
    FilesFrom,
    Files0From,
    Update,
    DeleteSource,
    RenameSource,
    KeepTimes,
    Jobs,
    Project,
    Set,
    DryRun,
    Log,
    Progress,
    NoProgress,
    Verbose,
    Quiet,
    Help,
    Version,
    Watch,
    Settle,
};

// The headings that --help and the manual page list the options under, in this order.
enum class TqmCliGroup { Output, Selection, Sources, Watch, Run };

// What the shell offers after an option that takes a value.
enum class TqmCliComplete {
    Nothing, // free text
    File,
    Folder,
    Project, // *.batch-korvane files
    Words,   // the row's Words
};

struct TqmCliOptionRow {
    TqmCliOptionId Id;
    char Short;            // 0: no short form
    std::string_view Long; // without the leading "--"
    std::string_view Arg;  // the value's name in the help (DIR); empty: takes no value
    TqmCliGroup Group;
    // One line of --help: lower case, no full stop. The manual page starts with it.
    std::string_view Help;
    // What the manual page says beyond Help; may be empty.
    std::string_view More;
    TqmCliComplete Complete = TqmCliComplete::Nothing;
    std::string_view Words = {}; // the values to offer, separated by spaces
};

// Every option, in the order --help lists them within their group.
std::span<const TqmCliOptionRow> CliOptionTable();

// The heading of a group ("Output").
std::string_view GroupTitle(TqmCliGroup group);
// Every group, in the order they are listed.
std::span<const TqmCliGroup> CliGroups();

} // namespace lc::cli
