// What the Windows half of the layer shares among its files: UTF-8 paths as the wide API takes
// them, Windows' errors as errno values, and the layer's handles over Windows' own.
#pragma once

#include "platform/qmFileOps.h"

#include <string>
#include <string_view>
#include <windows.h>

namespace lc {

// The path for the wide API; "" is the current folder. A path that is not UTF-8 comes back
// empty, which no file has. One that would pass the system's length limit (MAX_PATH) comes
// made absolute and normalised in the \\?\ (or \\?\UNC\) form that lifts it; others are
// left as written, so that short paths mean to the system exactly what they say.
std::wstring WidePath(const std::string& utf8);
// The same, always in the \\?\ form, for one who appends names to it (it may grow past the
// limit) or compares it with others made so.
std::wstring LongWidePath(const std::string& utf8);
// UTF-8 text (a name, a variable) in UTF-16, and back; nothing made of paths.
std::wstring WideText(const std::string& utf8);
std::string Utf8Of(const wchar_t* wide, size_t size);
// A path the system gives (\\?\C:\..., \\?\UNC\server\share\...) as people write it, for
// what is shown and logged.
std::string OrdinaryPath(std::wstring_view path);

// The errno value the layer reports for a Windows error.
int ErrnoOf(DWORD error);
// The negated errno of the calling thread's last Windows error.
int LastError();

// The Windows handle under a layer handle (INVALID_HANDLE_VALUE for none).
HANDLE HandleOf(TqmHandle file);
// A layer handle over `handle`, which it then owns (closed on failure too); a negated errno
// when none can be made.
int HandleFor(HANDLE handle);

// Files are shared for reading, writing and deleting with others, as a POSIX descriptor is,
// so that a file one reads can still be moved aside or removed by name.
inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Opens a file or a folder (whose status is read through a handle too) at `path`.
HANDLE OpenEntry(const std::string& path, DWORD access, DWORD disposition, DWORD flags);
// The status of the entry at `path`; `asLink`: a link there is told as itself.
int StatusAt(const std::string& path, bool asLink, TqmFileStatus& status);

// The status of an open file or folder; `asLink` tells a link opened as itself for one.
int StatusOf(HANDLE handle, bool asLink, TqmFileStatus& status);

// Windows' time stamps (100 ns since 1601) in the layer's terms and back.
TqmFileTime TimeOf(LONGLONG stamp);
FILETIME FileTimeOf(TqmFileTime time);

} // namespace lc
