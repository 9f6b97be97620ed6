// The rows of lumetra-convert's option table.
#include "cli/qmCliOptionTable.h"

#include <array>

namespace lc::cli {

namespace {

using Id = TqmCliOptionId;
using G = TqmCliGroup;
using C = TqmCliComplete;

// A new option is a row here and a case in the parser; --help, the manual page and the
// completion follow by themselves.
constexpr TqmCliOptionRow kRows[] = {
    {Id::Output, 'o', "output", "DIR", G::Output,
     "write the text files into DIR (default: beside each source); subfolders of a searched "
     "folder are kept below it",
     "A folder is created only for a text about to be written.", C::Folder},
    {Id::Parents, 0, "parents", "", G::Output,
     "with -o: write each text below DIR at its source's path as given, as cp --parents "
     "copies; a /./ in the path starts the part kept",
     "So a list of paths from several folders keeps them apart, and split over any number of "
     "runs gives the same tree as one run: -o text --parents docs/2024/a.rtf writes "
     "text/docs/2024/a.txt, /srv/./docs/a.rtf text/docs/a.txt. A path whose .. would leave "
     "DIR fails."},
    {Id::Stdout, 'c', "stdout", "", G::Output,
     "write the text of every input to standard output instead of files", ""},
    {Id::Overwrite, 0, "overwrite", "WHEN", G::Output,
     "an existing target: replace (default), beside (write -korvane-NAME next to it) or skip",
     "A text of this run never replaces another text of the same run: it goes beside it.", C::Words,
     "replace beside skip"},
    {Id::Encoding, 0, "encoding", "CHARSET", G::Output,
     "the character set: locale (default), utf-8, utf-8-bom or utf-16le",
     "The C locale counts as UTF-8; utf-8-bom and utf-16le begin the text with a byte-order "
     "mark.",
     C::Words, "locale utf-8 utf-8-bom utf-16le"},
    {Id::Eol, 0, "eol", "STYLE", G::Output, "line ends: lf (default) or crlf",
     "crlf writes the line ends of the window program and of Windows.", C::Words, "lf crlf"},
    {Id::Recursive, 'r', "recursive", "", G::Selection, "search the subfolders of folders too",
     "A folder that cannot be opened or listed is reported as a failure."},
    {Id::Filter, 0, "filter", "REGEX", G::Selection,
     "convert only the files of folders whose path the regular expression (JavaScript "
     "dialect) matches somewhere, ignoring case",
     "It tests the full path of each file found in a folder; a path it cannot test (the "
     "engine's match limit) fails, whichever way it is taken. Files given by name are taken "
     "as they are."},
    {Id::SkipHidden, 0, "skip-hidden", "", G::Selection,
     "pass over hidden files (names starting with \".\")", ""},
    {Id::FilesFrom, 0, "files-from", "FILE", G::Selection,
     "take further PATHs from FILE, one a line (\"-\": standard input)",
     "Empty lines are passed over.", C::File},
    {Id::Files0From, 0, "files0-from", "FILE", G::Selection,
     "take further PATHs from FILE, each ended by a NUL byte, as find -print0 writes them",
     "\"-\" reads standard input. There is no limit on the number of paths.", C::File},
    {Id::Update, 0, "update", "", G::Selection,
     "convert a source only when its text is missing or older than the source (as cp -u)",
     "The others are counted as skipped."},
    {Id::DeleteSource, 0, "delete-source", "", G::Sources,
     "delete each source whose text was written", ""},
    {Id::RenameSource, 0, "rename-source", "SUFFIX", G::Sources,
     "append SUFFIX to the name of each source whose text was written", ""},
    {Id::KeepTimes, 0, "keep-times", "", G::Sources, "give each text file its source's file times",
     ""},
    {Id::Watch, 0, "watch", "", G::Watch,
     "convert what the folders hold (as --update), then each file written or moved into them, "
     "until SIGINT or SIGTERM; with -r in new subfolders too",
     "See HOT FOLDER."},
    {Id::Settle, 0, "settle", "MS", G::Watch,
     "with --watch: convert a file once it has had no event for MS milliseconds (default 200)",
     "A file written in several steps is so converted once, whole."},
    {Id::Jobs, 'j', "jobs", "N", G::Run, "convert with N threads (default: one per processor)", ""},
    {Id::Project, 0, "project", "FILE", G::Run,
     "take the options of a project file (.batch-korvane)",
     "Option names it does not know and values that do not read as their type are reported "
     "on standard error and left as they are read.",
     C::Project},
    {Id::Set, 0, "set", "NAME=VALUE", G::Run,
     "set a project option by name (repeatable); the options above win over --set and "
     "--project",
     "A NAME that is no option, or a VALUE that does not read as its type, is a usage error."},
    {Id::DryRun, 'n', "dry-run", "", G::Run,
     "list each source and the target a run would write; convert nothing, create nothing", ""},
    {Id::Log, 0, "log", "FILE", G::Run, "write the run's log (one line per file) to FILE",
     "Its lines read Success => SOURCE => TARGET or Failure => SOURCE => REASON.", C::File},
    {Id::Progress, 0, "progress", "", G::Run,
     "show a progress line on standard error (the default on a terminal, unless TERM=dumb)", ""},
    {Id::NoProgress, 0, "no-progress", "", G::Run, "never show the progress line", ""},
    {Id::Verbose, 'v', "verbose", "", G::Run,
     "print the summary line also when every file converted",
     "Without it the summary is printed only after a failure or on a terminal."},
    {Id::Quiet, 'q', "quiet", "", G::Run, "never print the summary line", ""},
    {Id::Help, 0, "help", "", G::Run, "show this help and exit", ""},
    {Id::Version, 0, "version", "", G::Run, "show the version and exit", ""},
};

// The order here is the order CliGroups() hands out, and it matches the order in which the groups
// first appear in kRows. The array's size is deduced, so a new group needs no count changed, but
// it must be added here as well as to the enum: a caller that walks CliGroups() would otherwise
// pass over the group's rows.
constexpr std::array kGroups = {G::Output, G::Selection, G::Sources, G::Watch, G::Run};

} // namespace

// The view covers static data, so it and the addresses of its rows stay valid for the whole run;
// the parser's RowOf returns such an address. The parser also hands Long.data() to getopt_long as
// a C string, which works because each Long is a whole string literal with its terminating NUL. A
// Long cut out of a longer string would break that.
std::span<const TqmCliOptionRow> CliOptionTable() {
    // Rows must be found by their Id, not by using the Id as an index. Watch and Settle come last
    // in the enum but stand before Jobs here, so Id::Jobs has the value 14 while its row is at
    // index 16. The parser compares Ids: --jobs comes back from getopt_long as 256 + 14 = 270, and
    // -j as the character itself.
    return kRows;
}

// Returns a view of a string literal, so the caller has nothing to keep alive. The title has no
// colon or other layout; a caller adds what its format needs.
std::string_view GroupTitle(TqmCliGroup group) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a group is added without a title.
    switch (group) {
    case G::Output:
        return "Output";
    case G::Selection:
        return "Selection";
    case G::Sources:
        return "Sources after a conversion";
    case G::Watch:
        return "Hot folder";
    case G::Run:
        return "Run";
    }
    // Reached only with a value outside the enumerators, for instance one made by a cast; the
    // empty title keeps the function from running off its end without a return value.
    return {};
}

// Pairs with CliOptionTable(): a listing takes the groups in this order and, for each, the rows
// whose Group matches, in table order. The view stays valid for the whole run, as kGroups is
// static.
std::span<const TqmCliGroup> CliGroups() {
    return kGroups;
}

} // namespace lc::cli
