// Environment variables and consoles on Windows.
#include "platform/qmEnvironment.h"
#include "platform/win/qmWinFiles.h"

namespace lc {

std::string EnvironmentValue(const char* name) {
    // The wide environment, since the narrow one is in the ANSI code page.
    const std::wstring wideName = WidePath(name);
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    return length < size ? Utf8Of(value.data(), length) : std::string();
}

bool IsTerminal(TqmHandle file) {
    // A console; the null device is a character device too, but has no console mode.
    const HANDLE handle = HandleOf(file);
    DWORD mode = 0;
    return ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode) != 0;
}

} // namespace lc
