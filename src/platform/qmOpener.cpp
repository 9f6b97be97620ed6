// The platform opener, spawned with an argument vector (never through a shell).
#include "platform/qmOpener.h"

#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace lc {

namespace {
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

void OpenWithShell(const std::string& link) {
    {
        std::lock_guard lock(HookLock());
        if (Hook()) {
            Hook()(link);
            return;
        }
    }
    std::string program = "xdg-open";
    std::string arg = link;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return;
    // The browser may run for hours; reap the opener without making anyone wait for it.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

} // namespace lc
