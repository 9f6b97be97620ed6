// Runs the real programs in a scratch folder of their own and records what they did.
#pragma once

#include "support/qmTestSystem.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lc::test {

// Which program a sandbox runs, and in what surroundings.
enum class EqmSandbox {
    // A private copy of lumetra-converter in prog/, so that its side files (counters, recent
    // list) never mix with another test's; in the caller's locale, with its settings in config/.
    Window,
    // lumetra-convert where the build made it, in the C.UTF-8 locale and on a terminal that
    // can redraw a line (TERM=xterm), as its messages' tests expect.
    Command,
};

struct TqmRunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// What a run takes besides its arguments.
struct TqmRunWith {
    // "NAME=value" replaces the variable of that name, "NAME=" removes it.
    std::vector<std::string> Env{};
    // Standard input's bytes.
    std::string Input{};
    // A file for standard output instead of the sandbox's own (the result's Out stays empty).
    std::string Out{};
    // Another program run in the same surroundings (lumetra-convert beside the window).
    std::string Program{};
    // A console of its own on Windows, for console keys (TqmProcess::Press).
    bool OwnConsole = false;
};

// A scratch folder (with prog/ for a window, in/ and out/ for a command) and a bin/ folder first on
// PATH whose xdg-open records every link it is given in links.txt; "{root}" in an argument becomes
// the folder. On Windows a window starts in the folder, its %LOCALAPPDATA% is local/ there, and
// the links that Wine hands to the host's xdg-open are recorded by tests/support/win/xdg-open,
// which the Windows tests find first on the host's PATH.
class TqmProgramSandbox {
public:
    explicit TqmProgramSandbox(EqmSandbox kind);
    ~TqmProgramSandbox();
    TqmProgramSandbox(const TqmProgramSandbox&) = delete;
    TqmProgramSandbox& operator=(const TqmProgramSandbox&) = delete;

    // Runs the program to its end; standard error goes to the file "stderr" of Root.
    TqmRunResult Run(std::vector<std::string> args, const TqmRunWith& with = {}) const;
    // Run in two steps, for tests that act on the running program; Finish waits for its end.
    TqmProcess Start(std::vector<std::string> args, const TqmRunWith& with = {}) const;
    TqmRunResult Finish(TqmProcess& process) const;

    // The links handed to the opener, once `expected` of them have arrived (or a few seconds
    // have passed); with 0, after a short grace time, as the program never waits for its
    // opener.
    std::vector<std::string> OpenedLinks(size_t expected) const;
    // A side file beside the program: its name with `ext` (counters ".ext", recent list ".log")
    // for its extension, as the program names them (lumetra-converter.ext beside
    // lumetra-converter.exe).
    std::string SidePath(const std::string& ext) const;
    // The raw bytes of that file.
    std::string SideFile(const std::string& ext) const;
    // The program the sandbox runs.
    std::string Exe() const;
    // "{root}" in `text` replaced by Root, and the path that follows it up to a space or a
    // quote written with the system's own separator, as a user there types it.
    std::string Expand(std::string text) const;

    // Runs the command on a pseudo-terminal with `env` changed as Run does, and returns
    // everything it wrote there; nothing on Windows, which has no pseudo-terminal to read.
    std::optional<std::string> RunOnTerminal(std::vector<std::string> args,
                                             const std::vector<std::string>& env = {}) const;
    // Runs as a user without privileges, for whom a folder of mode 000 cannot be opened: as
    // itself when that is not root, else as nobody (Root then becomes nobody's). Nothing, with
    // the reason in `why`, when that cannot be had, as on Windows, where a folder's mode
    // keeps nobody out.
    std::optional<TqmRunResult> RunUnprivileged(std::vector<std::string> args,
                                                std::string& why) const;
    // Starts it so, as Start does; nothing, with the reason in `why`, when it cannot be
    // started so.
    std::optional<TqmProcess> StartUnprivileged(std::vector<std::string> args,
                                                std::string& why) const;

    const EqmSandbox Kind;
    const std::filesystem::path Root;

private:
    // The program's full argument vector and environment for a run.
    TqmLaunch Launch(std::vector<std::string> args, const TqmRunWith& with) const;
};

// A text (UTF-8 here) in the character set of the command's surroundings, which it writes by
// default: UTF-8 in the C.UTF-8 locale, the ANSI code page on Windows.
std::string InLocale(const std::string& utf8);

// Writes a file, creating its folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
// `text` as a program's console streams carry it: with CR LF line ends on Windows, whose C
// runtime writes them so.
std::string ConsoleText(const std::string& text);
// Lines of a CR LF text.
std::vector<std::string> CrLfLines(const std::string& text);
// ASCII text as raw UTF-16 LE bytes.
std::string Utf16Le(const std::string& ascii);
// Checks `done` whenever a little time has passed, until it holds or `limit` is over; whether
// it held. For waiting on what another process writes, without guessing how long it takes.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(60));

} // namespace lc::test
