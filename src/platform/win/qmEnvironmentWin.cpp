// Environment variables and consoles on Windows.
#include "platform/qmEnvironment.h"
#include "platform/win/qmWinFiles.h"

#include <cwchar>
#include <shellapi.h>

namespace lc {

std::string EnvironmentValue(const char* name) {
    // The wide environment, since the narrow one is in the ANSI code page.
    const std::wstring wideName = WideText(name);
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    return length < size ? Utf8Of(value.data(), length) : std::string();
}

TqmArguments::TqmArguments(int argc, char** argv) {
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            FText.push_back(Utf8Of(wide[i], std::wcslen(wide[i])));
        ::LocalFree(wide);
    } else {
        FText.assign(argv, argv + argc); // no memory for the wide ones: the narrow ones
    }
    for (std::string& text : FText)
        FValues.push_back(text.data());
    FValues.push_back(nullptr);
}

bool IsTerminal(TqmHandle file) {
    // A console; the null device is a character device too, but has no console mode.
    const HANDLE handle = HandleOf(file);
    DWORD mode = 0;
    return ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode) != 0;
}

} // namespace lc
