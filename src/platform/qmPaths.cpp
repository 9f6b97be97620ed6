// Program location and the fallback folder for side files of an installed program.
#include "platform/qmPaths.h"

#include "platform/qmText.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace lc {

std::string ProgramPath() {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string FallbackFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return base + "/lumetra-converter/";
}

std::string BesideProgram(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0)
        return path;
    return FallbackFolder() + ExtractFileName(path);
}

} // namespace lc
