// The text that --help and --version print: the command line and the option table.
#include "app/qmUsage.h"

#include "app/qmVersion.h"

namespace lc {

namespace {
constexpr const char* kTitle = kLcProductName;
} // namespace

// The result ends with a line break, so the caller prints it as it is. The first line reads:
// program, title in parentheses, version.
std::string VersionText(std::string_view program) {
    return std::string(program) + " (" + kTitle + ") " + kLcVersion + "\n" + kLcCopyright +
           "\nLicense MIT: <https://opensource.org/licenses/MIT>.\n";
}

// The option table is literal text and is not built from the parser, so a renamed option or a
// changed default has to be edited here as well.
std::string UsageText(const std::string& programName) {
    // The raw literal keeps its line breaks and column spacing exactly as typed, and it starts on
    // the usage line right after the program name. A closing parenthesis directly followed by a
    // double quote inside the text would end it early.
    return std::string(kTitle) + " " + kLcVersion + "\n\nUsage: " + programName + R"( [ARGUMENT]

Converts Rich Text Format documents (*.rtf) into plain-text files (.txt).
Only the first argument counts:
  PROJECT.batch-korvane   open a project (its option lines)
  PATH                    a source file or folder; its text goes beside it
  -P:Name=Value;Name=Value;...
                          options given inline ("," and ";" separate lines)
  -I[TEXT]                open the install page and end
  -U                      open the uninstall page and end
  --help, --version       print this text or the version and end
Any other argument starting with "--" is refused (exit code 2).
Without an argument the default project beside the program is loaded.

Options (Name=Value; names ignore case; booleans take True/False or numbers):
  Source=FOLDER/MASK|FILE  what to convert, e.g. /home/me/docs/*.rtf
  Subdir=False             search subfolders of the source too
  Target=FOLDER            where the text files go (created when missing);
                           empty in a console run: each text goes beside its source
  PureConsole=False        convert once without a window, then end
  RunAndClose=False        the window converts once when shown, then closes
  Daemon=0                 after an automatic run, wait this many ms and run again
  ThreadsCount=1           converter threads (at most 256)
  IsOverwrite=True         existing target: True replace, False write beside
                           as -korvane-NAME, skip leave it and skip the file
  KeepTargetSubdirs=True   reproduce the source's subfolders below the target
  KeepFileTime=False       give the target the source's file times
  DeleteSource=False       delete the source after a successful conversion
  RenameSource=            append this text to the source's name afterwards
  RegExt=                  extra regular expression the full path must match
  SkipHidden=False         pass over hidden files (names starting with ".")
  LogFile=                 file that receives the run's log
  MacroEnabled=False       kept for project compatibility; no effect here

A console run prints nothing: its results are the text files, the log file
and the usage counters. Exit code 0, or 1 when the run failed.
)";
}

} // namespace lc
