// Loading a DLL through the Windows loader.
#include "platform/qmModule.h"
#include "platform/qmText.h"

#include <stdexcept>
#include <windows.h>

namespace lc {

namespace {

std::string Reason(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason =
        n ? Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), n))
          : "error " + std::to_string(code);
    ::LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

} // namespace

void* LoadModuleEntry(const std::string& path, const char* symbol) {
    const std::u16string wide = Utf8ToUtf16(path);
    // Only the module's own folder and the system's are searched for what it needs, never the
    // current folder, which a document's folder may be.
    const HMODULE module =
        ::LoadLibraryExW(reinterpret_cast<const wchar_t*>(wide.c_str()), nullptr,
                         LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module)
        throw std::runtime_error("Cannot load the window: " + path + ": " +
                                 Reason(::GetLastError()));
    // GetProcAddress gives a function of any type; the caller knows which one it is.
    auto* entry = reinterpret_cast<void*>(::GetProcAddress(module, symbol));
    if (!entry)
        throw std::runtime_error("Cannot load the window: " + path + " has no entry point");
    return entry;
}

} // namespace lc
