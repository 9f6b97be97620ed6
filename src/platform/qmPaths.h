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

// The per-user folder that holds side files when the program's folder is not writable:
// $XDG_CONFIG_HOME/lumetra-converter/ (default ~/.config/lumetra-converter/), with a
// trailing delimiter. Not created here.
std::string FallbackFolder();

// `path` names a file beside the program. When the folder of `path` can be written, `path`
// comes back unchanged; otherwise the same file name in FallbackFolder().
std::string BesideProgram(const std::string& path);

} // namespace lc
