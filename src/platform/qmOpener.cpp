// The platform opener, spawned with an argument vector (never through a shell).
#include "platform/qmOpener.h"

#include "platform/qmOpenerHook.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lc {

namespace {

// The first executable `name` on PATH, or empty. Looked up before forking, since the child of
// a threaded program may only make async-signal-safe calls.
std::string FindOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // An empty entry means the current folder, as for the shell.
        std::string candidate = folder.empty() ? std::string(".") : std::string(folder);
        candidate += '/';
        candidate += name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

// Ends a forked child at once. The raw system call skips what a sanitizer hooks into _exit:
// its end-of-process checks would report, in this copy of the process, the threads that the
// parent has not joined yet, as if they were the child's.
[[noreturn]] void EndForkedChild(int status) {
#ifdef SYS_exit_group
    ::syscall(SYS_exit_group, status);
#endif
    ::_exit(status);
}

} // namespace

void OpenWithShell(const std::string& link) {
    if (HandedToOpenHook(link))
        return;
    std::string program = FindOnPath("xdg-open");
    if (program.empty())
        return;
    std::string arg = link;
    char* argv[] = {program.data(), arg.data(), nullptr};
    char** env = environ;
    // The opener may outlive the program (a browser runs for hours). Forking twice hands it to
    // the system's reaper at once: the intermediate child ends right after the second fork and
    // is reaped here, so no thread and no zombie is left to this process.
    const pid_t middle = ::fork();
    if (middle < 0)
        return;
    if (middle == 0) {
        const pid_t opener = ::fork();
        if (opener == 0) {
            ::execve(argv[0], argv, env);
            EndForkedChild(127);
        }
        EndForkedChild(opener < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace lc
