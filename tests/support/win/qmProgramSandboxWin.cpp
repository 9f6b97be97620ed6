// What the sandbox cannot have on Windows: its tests skip with the reason given here.
#include "support/qmProgramSandbox.h"

#include <windows.h>

namespace lc::test {

namespace {

// Windows keeps users out of folders with access lists; a folder's POSIX mode only marks it
// read-only, which its owner's programs pass.
const char* const kNoModes = "POSIX permission bits do not keep a user out on Windows";

} // namespace

std::optional<TqmRunResult> TqmProgramSandbox::RunUnprivileged(std::vector<std::string>,
                                                               std::string& why) const {
    why = kNoModes;
    return std::nullopt;
}

std::optional<TqmProcess> TqmProgramSandbox::StartUnprivileged(std::vector<std::string>,
                                                               std::string& why) const {
    why = kNoModes;
    return std::nullopt;
}

std::optional<std::string> TqmProgramSandbox::RunOnTerminal(std::vector<std::string>,
                                                            const std::vector<std::string>&) const {
    return std::nullopt;
}

std::string InLocale(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
    const int m = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(m), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), n, text.data(), m, nullptr, nullptr);
    return text;
}

} // namespace lc::test
