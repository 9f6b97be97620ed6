// Program location and the fallback folder for side files of an installed program.
#include "platform/qmPaths.h"

#include "platform/qmText.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lc {

// Finds the running program and chooses folders for its side files, from the environment, the
// desktop entry and write access. BesideProgram joins these: an installed program gets a per-user
// folder by kind, another one keeps its own folder if that is writable. The functions only work
// out and check paths; they create nothing.
std::string ProgramPath() {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

namespace {

// $NAME when it holds an absolute path, else ~/`home`, else /tmp; then our own folder.
std::string XdgFolder(const char* name, const char* home) {
    std::string base;
    // A relative value counts as unset. With HOME=/home/u and no XDG_CONFIG_HOME, FallbackFolder
    // gives /home/u/.config/lumetra-converter/.
    if (const char* xdg = std::getenv(name); xdg && *xdg == '/')
        base = xdg;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/" + home;
    else
        base = "/tmp";
    return base + "/lumetra-converter/";
}

} // namespace

std::string FallbackFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

bool IsInstalledProgram(const std::string& exePath) {
    const std::string folder = ExtractFilePath(exePath);
    if (folder.empty())
        return false;
    // With an error code, a failed lookup means "not installed" instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(
        folder + LC_DATA_FROM_BIN "/applications/lumetra-converter.desktop", ec);
}

std::string BesideProgram(const std::string& path, TqmSideKind kind) {
    if (IsInstalledProgram(path))
        return (kind == TqmSideKind::State ? StateFolder() : FallbackFolder()) +
               ExtractFileName(path);
    const std::string folder = ExtractFilePath(path);
    // A bare file name has no folder part, so the current folder is tested.
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0)
        return path;
    return FallbackFolder() + ExtractFileName(path);
}

std::string SideFolderProblem(const std::string& folder) {
    std::string path = folder.empty() ? "." : folder;
    // With a trailing delimiter lstat would follow a link and hide it; the size test keeps "/"
    // itself.
    while (path.size() > 1 && path.back() == kPathDelimiter)
        path.pop_back();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    // The first match is named. A link is tested first, since it would otherwise be reported as
    // not a folder. Mode 0755 passes, 0777 does not.
    const char* why = S_ISLNK(st.st_mode)           ? "is a symbolic link"
                      : !S_ISDIR(st.st_mode)        ? "is not a folder"
                      : st.st_uid != ::geteuid()    ? "belongs to another user"
                      : (st.st_mode & S_IWOTH) != 0 ? "may be written by other users"
                                                    : nullptr;
    return why ? "the folder \"" + path + "\" " + why : std::string();
}

} // namespace lc
