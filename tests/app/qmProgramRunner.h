// Runs a private copy of the real executable and records what it did.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lc::test {

struct TqmRunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// A scratch folder holding prog/lumetra-converter (a copy of the built program) and a bin/
// folder whose xdg-open records every link it is given.
class TqmProgramSandbox {
public:
    TqmProgramSandbox();
    ~TqmProgramSandbox();
    TqmProgramSandbox(const TqmProgramSandbox&) = delete;
    TqmProgramSandbox& operator=(const TqmProgramSandbox&) = delete;

    // `env` entries ("NAME=value") replace the variables of the same name; "NAME=" removes one.
    // `exe` runs another program in the same surroundings (lumetra-convert).
    TqmRunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                     const std::string& exe = {}) const;
    // Run in two steps, for tests that act on the running program (signals).
    pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                const std::string& exe = {}) const;
    TqmRunResult Wait(pid_t pid) const;
    // The links handed to the opener, once `expected` of them have arrived (or a few seconds
    // have passed); with 0, after a short grace time.
    std::vector<std::string> OpenedLinks(size_t expected) const;
    // The raw bytes of a file beside the program (counters ".ext", recent list ".log").
    std::string SideFile(const std::string& suffix) const;
    std::string Exe() const { return (Root / "prog" / "lumetra-converter").string(); }

    const std::filesystem::path Root;
};

// Writes a file, creating its folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);
// Lines of a CR LF text.
std::vector<std::string> CrLfLines(const std::string& text);
// ASCII text as raw UTF-16 LE bytes.
std::string Utf16Le(const std::string& ascii);

} // namespace lc::test
