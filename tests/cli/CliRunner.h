// Runs the real lumetra-convert in a scratch folder and records what it did.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lc::test {

struct TqmCliResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// A scratch folder with in/ and out/, and a bin/ folder whose xdg-open records every link it
// is given (the command must never open one).
class TqmCliSandbox {
public:
    TqmCliSandbox();
    ~TqmCliSandbox();
    TqmCliSandbox(const TqmCliSandbox&) = delete;
    TqmCliSandbox& operator=(const TqmCliSandbox&) = delete;

    // Runs the command with `args` ("{root}" in them becomes Root), `input` on standard input,
    // in the C.UTF-8 locale, with `env` ("NAME=VALUE") added; its standard output goes to
    // `out` when given (Out stays empty), its standard error to the file "stderr" of Root.
    TqmCliResult Run(std::vector<std::string> args, const std::string& input = {},
                     const std::string& out = {}, const std::vector<std::string>& env = {}) const;
    // Starts the command in the background (as Run does, standard input empty) and returns its
    // process id; its standard error and output go to the files "stderr" and "stdout" of Root.
    pid_t Start(std::vector<std::string> args) const;
    // Waits for a started command to end.
    TqmCliResult Finish(pid_t pid) const;
    // Runs the command on a pseudo-terminal with `env` ("NAME=VALUE") added, and returns
    // everything it wrote there.
    std::string RunOnTerminal(std::vector<std::string> args,
                              const std::vector<std::string>& env = {}) const;
    // Run as a user without privileges, for whom a folder of mode 000 cannot be opened: as
    // itself when that is not root, else as nobody (Root then becomes nobody's). Null, with
    // the reason in `why`, when that cannot be had.
    std::optional<TqmCliResult> RunUnprivileged(std::vector<std::string> args,
                                                std::string& why) const;
    // "{root}" in `text` replaced by Root.
    std::string Expand(std::string text) const;
    bool OpenedLinks() const;

    const std::filesystem::path Root;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Runs a program (found on PATH) with the arguments and returns its exit status.
int RunProgram(const std::vector<std::string>& args);
// Checks `done` whenever a little time has passed, until it holds or `limit` is over; whether
// it held. For waiting on what another process writes, without guessing how long it takes.
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(60));
std::string ReadFile(const std::filesystem::path& path);

} // namespace lc::test
