// Where the program is and where its side files (recent list, counters, default project) live.
#pragma once

#include <string>

namespace lc {

#ifdef _WIN32
inline constexpr char kPathDelimiter = '\\';
#else
inline constexpr char kPathDelimiter = '/';
#endif

// Full path of the running program file (/proc/self/exe on Linux); empty when unknown.
std::string ProgramPath();

// The per-user folder that holds side files when the program's folder is not writable, and
// the configuration of an installed program: $XDG_CONFIG_HOME/lumetra-converter/ (default
// ~/.config/lumetra-converter/), with a trailing delimiter. Not created here.
std::string FallbackFolder();

// The per-user folder for the state of an installed program (recent list, usage counters):
// $XDG_STATE_HOME/lumetra-converter/ (default ~/.local/state/lumetra-converter/). Not created.
std::string StateFolder();

// Whether the program file `exePath` is installed: it lies in a prefix's program folder whose
// data folder holds the program's desktop entry (as `cmake --install` and the package lay it
// out). A program run from its build folder is not.
bool IsInstalledProgram(const std::string& exePath);

// What a side file holds, which decides where an installed program keeps it.
enum class TqmSideKind { State, Config };

// `path` names a file beside the program. An installed program never writes beside itself,
// whoever runs it: the same file name comes back in StateFolder() or FallbackFolder() by
// `kind`. Otherwise `path` comes back unchanged when its folder can be written, and in
// FallbackFolder() when it cannot.
std::string BesideProgram(const std::string& path, TqmSideKind kind);

// Why the folder must not hold the program's side files: it is a link, or belongs to another
// user, or others may write to it (whoever controls it could make the program write where
// they choose). Empty when it may, or when it does not exist yet.
std::string SideFolderProblem(const std::string& folder);

} // namespace lc
