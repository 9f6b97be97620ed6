// The Windows opener: the shell's own association for the link or file, no command line.
#include "platform/qmOpener.h"
#include "platform/qmOpenerHook.h"
#include "platform/qmText.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace lc {

void OpenWithShell(const std::string& link) {
    if (HandedToOpenHook(link))
        return;
    const std::u16string wide = Utf8ToUtf16(link);
    // The link is one argument of its own, never parsed as a command; a failure (no program
    // for it) is ignored, as a missing xdg-open is, and nothing waits for what opens.
    ::ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(wide.c_str()), nullptr,
                    nullptr, SW_SHOWNORMAL);
}

} // namespace lc
