// Runs the real lumetra-convert in a scratch folder and records what it did.
#pragma once

#include <filesystem>
#include <string>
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
    // in the C.UTF-8 locale.
    TqmCliResult Run(std::vector<std::string> args, const std::string& input = {}) const;
    // Runs the command on a pseudo-terminal and returns everything it wrote there.
    std::string RunOnTerminal(std::vector<std::string> args) const;
    // "{root}" in `text` replaced by Root.
    std::string Expand(std::string text) const;
    bool OpenedLinks() const;

    const std::filesystem::path Root;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

} // namespace lc::test
