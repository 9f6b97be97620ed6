// The text of lumetra-convert --help.
#include "cli/qmCliOptions.h"

namespace lc::cli {

// Returns one fixed string. Nothing here reads the option table, so a row added or changed there
// leaves this text as it is, and the wording, defaults and order of the options are edited by hand
// below.
std::string CliHelpText() {
    // In a raw literal the line breaks, quotes and leading spaces reach the output exactly as
    // typed, so indenting these lines to match the code would shift the help. The text starts
    // right after the parenthesis to avoid an empty first line. The literal ends at the first
    // closing parenthesis directly followed by a double quote; the --skip-hidden line has the two
    // the other way round and so does not end it. Options without a short form are indented to
    // line up with the long names above them.
    return R"(Usage: lumetra-convert [OPTION]... PATH...
Convert Rich Text Format documents (*.rtf) to plain-text files (.txt).
PATH is an RTF file or a folder (its *.rtf files); "-" reads one document from
standard input and writes its text to standard output.

Output:
  -o, --output=DIR         write the text files into DIR (default: beside each
                             source); subfolders of a searched folder are kept
  -c, --stdout             write the text of every input to standard output
      --overwrite=WHEN     an existing target: replace (default), beside (write
                             -korvane-NAME next to it) or skip
      --encoding=CHARSET   locale (default), utf-8, utf-8-bom or utf-16le
      --eol=STYLE          line ends: crlf (default) or lf

Selection:
  -r, --recursive          search the subfolders of folders too
      --filter=REGEX       convert only paths the regular expression (JavaScript
                             dialect) matches somewhere, ignoring case
      --skip-hidden        pass over hidden files (names starting with ".")

Sources after a conversion:
      --delete-source      delete each source whose text was written
      --rename-source=SUF  append SUF to the name of each such source
      --keep-times         give each text file its source's file times

Run:
  -j, --jobs=N             convert with N threads (default: one per processor)
      --project=FILE       take the options of a project file (.batch-korvane)
      --set NAME=VALUE     set any project option by name (repeatable); the
                             options above win over --set and --project
  -n, --dry-run            list each source and its target; convert nothing
      --log=FILE           write the run's log (one line per file) to FILE
      --progress           show a progress line on standard error (the default
                             when standard error is a terminal)
      --no-progress        never show it
  -q, --quiet              no summary line at the end
      --help               show this help and exit
      --version            show the version and exit

Exit status: 0 every file converted or skipped by rule, 1 at least one file
failed, 2 a usage or run error (bad option, unreadable project, invalid filter,
unwritable log).

Examples:
  lumetra-convert -c letter.rtf | grep -i invoice
  lumetra-convert -r -o /srv/text /srv/docs
  lumetra-convert --overwrite=skip --encoding=utf-8 --eol=lf *.rtf
  lumetra-convert - < mail.rtf > mail.txt
)";
}

} // namespace lc::cli
