// What only POSIX offers a sandboxed run: a pseudo-terminal, and a user without privileges.
#include "support/qmProgramSandbox.h"

#include <fcntl.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace lc::test {

namespace fs = std::filesystem;

namespace {

// Borrows the characters of a TqmLaunch, which must outlive this and keep its strings unchanged
// until execve has run.
struct TqmCArgs {
    std::vector<char*> Args;
    std::vector<char*> Env;
};

TqmCArgs CArgs(TqmLaunch& launch) {
    TqmCArgs c;
    for (std::string& s : launch.Args)
        c.Args.push_back(s.data());
    // execve takes no count and finds the end of each array by its null pointer.
    c.Args.push_back(nullptr);
    for (std::string& s : *launch.Env)
        c.Env.push_back(s.data());
    c.Env.push_back(nullptr);
    return c;
}

// Root's tree becomes nobody's, so that the program may write there once it is nobody.
void GiveToNobody(const fs::path& root) {
    std::error_code ec;
    // The iterator does not yield the root itself, hence the separate call after the loop. lchown
    // changes a symbolic link and not its target, so a link out of the tree leaves the file there
    // alone.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        ::lchown(it->path().c_str(), kNobody, kNobody);
    ::lchown(root.c_str(), kNobody, kNobody);
}

int ExitCode(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal is reported as shells do, as 128 plus the signal: SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

// Without privileges to shed, this is a plain Run. Otherwise a forked child becomes nobody and
// executes the command while the parent waits; nullopt comes with the reason in `why`.
std::optional<TqmRunResult> TqmProgramSandbox::RunUnprivileged(std::vector<std::string> args,
                                                               std::string& why) const {
    if (!IsPrivileged())
        return Run(std::move(args));
    GiveToNobody(Root);
    TqmLaunch launch = Launch(std::move(args), {});
    // Built before the fork, so that the child has nothing left to allocate.
    const TqmCArgs c = CArgs(launch);
    const pid_t pid = ::fork();
    if (pid < 0) {
        why = "cannot fork";
        return std::nullopt;
    }
    if (pid == 0) {
        // The files are opened while the child still has its privileges; the descriptors stay
        // usable after it becomes nobody.
        const int o = ::open(launch.Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(launch.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int i = ::open(launch.In.c_str(), O_RDONLY);
        if (o < 0 || e < 0 || i < 0 || ::dup2(i, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(125);
        // The exit codes tell the steps apart: 125 for the redirection, 126 for the change of
        // user, 127 for execve.
        if (!BecomeNobody())
            ::_exit(126);
        ::execve(c.Args[0], c.Args.data(), c.Env.data());
        ::_exit(127);
    }
    TqmRunResult r;
    r.ExitCode = ExitCode(pid);
    // These codes are reserved for the child's setup, so a command that itself exits with 125 to
    // 127 also yields nullopt.
    if (r.ExitCode >= 125 && r.ExitCode <= 127) {
        why = "cannot run the command as nobody";
        return std::nullopt;
    }
    r.Out = ReadFile(launch.Out);
    r.Err = ReadFile(launch.Err);
    return r;
}

// Returns without waiting for the command. `why` is set only when the fork fails; a setup step
// that fails later shows as the child's code.
std::optional<TqmProcess> TqmProgramSandbox::StartUnprivileged(std::vector<std::string> args,
                                                               std::string& why) const {
    if (!IsPrivileged())
        return Start(std::move(args));
    GiveToNobody(Root);
    TqmLaunch launch = Launch(std::move(args), {});
    const TqmCArgs c = CArgs(launch);
    std::optional<TqmProcess> process = TqmProcess::Fork(
        [&] {
            // Standard output is absent here because launch.Out is handed to Fork.
            const int e = ::open(launch.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int i = ::open(launch.In.c_str(), O_RDONLY);
            if (e < 0 || i < 0 || ::dup2(i, 0) < 0 || ::dup2(e, 2) < 0)
                return 125;
            if (!BecomeNobody())
                return 126;
            ::execve(c.Args[0], c.Args.data(), c.Env.data());
            return 127;
        },
        launch.Out);
    if (!process)
        why = "cannot fork";
    return process;
}

// The terminal serves as the child's input, output and error alike, so the result holds both
// output streams interleaved.
std::optional<std::string>
TqmProgramSandbox::RunOnTerminal(std::vector<std::string> args,
                                 const std::vector<std::string>& env) const {
    TqmLaunch launch = Launch(std::move(args), {.Env = env});
    const TqmCArgs c = CArgs(launch);
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("no pseudo-terminal");
    if (pid == 0) {
        ::execve(c.Args[0], c.Args.data(), c.Env.data());
        ::_exit(127);
    }
    std::string seen;
    char buffer[4096];
    // Reading ends with EIO once the child has closed the terminal's last descriptor.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, static_cast<size_t>(n));
    ::close(master);
    // Waiting comes after reading to the end: a child blocked on a full terminal buffer would
    // never exit. The call reaps the child, and its code is dropped.
    ExitCode(pid);
    return seen;
}

std::string InLocale(const std::string& utf8) {
    return utf8;
}

} // namespace lc::test
