// The hook that tests put in the opener's place.
#include "platform/qmOpenerHook.h"

#include "platform/qmOpener.h"

#include <mutex>

namespace lc {

namespace {
// Holds one hook for the whole process behind one mutex, both made at first use and so ready even
// during static initialisation.
std::mutex& HookLock() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& Hook() {
    static std::function<void(const std::string&)> h;
    return h;
}
} // namespace

void SetShellOpenHook(std::function<void(const std::string&)> hook) {
    std::lock_guard lock(HookLock());
    Hook() = std::move(hook);
}

bool HandedToOpenHook(const std::string& link) {
    std::lock_guard lock(HookLock());
    if (!Hook())
        return false;
    // Runs under the lock, so the hook must not call SetShellOpenHook or OpenWithShell.
    Hook()(link);
    return true;
}

} // namespace lc
