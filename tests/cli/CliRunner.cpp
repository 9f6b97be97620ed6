// Starting the real lumetra-convert with an argument vector, on pipes or on a terminal.
#include "CliRunner.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Builds a scratch folder per sandbox, starts the command in it with a controlled argument vector
// and environment, and collects its exit status and output. Most runs send the standard streams to
// files under Root and read them back after the child has ended, so no pipe can fill up and stall
// it. The terminal run instead reads a pseudo-terminal while the child is alive. MakeArgv prepares
// what the runs of the command pass on, and ExitCode reaps the child, so it must be called once
// per process id.
extern char** environ;

namespace lc::test {

namespace fs = std::filesystem;

namespace {

// The process id separates test programs running at once, the counter separates sandboxes within
// one: process 412 gets lc-cli-412-0, then lc-cli-412-1. A folder left by an earlier process with
// the same id is removed first, so each sandbox starts empty.
fs::path NewRoot() {
    static std::atomic<int> counter{0};
    fs::path root = fs::temp_directory_path() /
                    ("lc-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    for (const char* sub : {"in", "out", "bin"})
        fs::create_directories(root / sub);
    return root;
}

// CArgs and CEnv point into the strings of Args and Env. Moving the whole struct keeps them valid,
// but a copy would still point into the original, and adding to Args or Env afterwards may leave
// them dangling.
struct TqmArgv {
    std::vector<std::string> Args;
    std::vector<std::string> Env;
    std::vector<char*> CArgs;
    std::vector<char*> CEnv;
};

} // namespace

TqmCliSandbox::TqmCliSandbox() : Root(NewRoot()) {
    WriteFile(Root / "bin" / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$LC_LINKS\"\n");
    // Without the execute bit, the PATH search would pass over this script and could reach the
    // system's own xdg-open. Owner rights are enough for RunUnprivileged too, as it hands the file
    // to the user it runs as.
    fs::permissions(Root / "bin" / "xdg-open", fs::perms::owner_all);
}

TqmCliSandbox::~TqmCliSandbox() {
    // The error code overload reports failure without throwing, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(Root, ec);
}

std::string TqmCliSandbox::Expand(std::string text) const {
    for (size_t at; (at = text.find("{root}")) != std::string::npos;)
        text.replace(at, 6, Root.string());
    return text;
}

bool TqmCliSandbox::OpenedLinks() const {
    return fs::exists(Root / "links.txt");
}

namespace {

TqmArgv MakeArgv(const TqmCliSandbox& box, std::vector<std::string> args,
                 const std::vector<std::string>& env = {}) {
    TqmArgv a;
    a.Args.push_back(LC_CLI_EXE);
    for (std::string& arg : args)
        a.Args.push_back(box.Expand(std::move(arg)));
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        // These variables are dropped because they are set afresh below or would let the caller's
        // locale influence the output; keeping them could leave two entries of one name.
        if (!var.starts_with("PATH=") && !var.starts_with("LC_") && !var.starts_with("LANG") &&
            !var.starts_with("TERM="))
            a.Env.push_back(var);
    }
    // A terminal that can redraw a line, unless the caller says otherwise.
    if (std::none_of(env.begin(), env.end(),
                     [](const std::string& v) { return v.starts_with("TERM="); }))
        a.Env.push_back("TERM=xterm");
    const char* path = std::getenv("PATH");
    // The sandbox's bin folder comes first so that its xdg-open is found before an installed one.
    a.Env.push_back("PATH=" + (box.Root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    a.Env.push_back("LC_LINKS=" + (box.Root / "links.txt").string());
    a.Env.push_back("LC_ALL=C.UTF-8");
    a.Env.insert(a.Env.end(), env.begin(), env.end());
    // Pointers are taken only now that both vectors are complete, since growth could move the
    // strings. The null entries end the arrays, as exec requires.
    for (auto& s : a.Args)
        a.CArgs.push_back(s.data());
    a.CArgs.push_back(nullptr);
    for (auto& s : a.Env)
        a.CEnv.push_back(s.data());
    a.CEnv.push_back(nullptr);
    return a;
}

int ExitCode(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, as shells report it: SIGKILL, 9,
    // becomes 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Starts the command with its standard streams on the named files.
pid_t Spawn(TqmArgv& a, const std::string& in, const std::string& out, const std::string& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, a.CArgs[0], &actions, nullptr, a.CArgs.data(), a.CEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start lumetra-convert");
    return pid;
}

} // namespace

TqmCliResult TqmCliSandbox::Run(std::vector<std::string> args, const std::string& input,
                                const std::string& outPath,
                                const std::vector<std::string>& env) const {
    TqmArgv a = MakeArgv(*this, std::move(args), env);
    const std::string in = (Root / "stdin").string(),
                      out = outPath.empty() ? (Root / "stdout").string() : outPath,
                      err = (Root / "stderr").string();
    WriteFile(in, input);
    const pid_t pid = Spawn(a, in, out, err);
    TqmCliResult r;
    r.ExitCode = ExitCode(pid);
    r.Out = outPath.empty() ? ReadFile(out) : std::string();
    r.Err = ReadFile(err);
    return r;
}

// Output goes to the same two files that Run uses, so another run in this sandbox before Finish
// would overwrite them.
pid_t TqmCliSandbox::Start(std::vector<std::string> args) const {
    TqmArgv a = MakeArgv(*this, std::move(args));
    return Spawn(a, "/dev/null", (Root / "stdout").string(), (Root / "stderr").string());
}

TqmCliResult TqmCliSandbox::Finish(pid_t pid) const {
    TqmCliResult r;
    r.ExitCode = ExitCode(pid);
    r.Out = ReadFile(Root / "stdout");
    r.Err = ReadFile(Root / "stderr");
    return r;
}

std::optional<TqmCliResult> TqmCliSandbox::RunUnprivileged(std::vector<std::string> args,
                                                           std::string& why) const {
    if (::geteuid() != 0)
        return Run(std::move(args));
    constexpr uid_t kNobody = 65534;
    std::error_code ec;
    // lchown changes a link itself, not the file it points to, so nothing outside Root changes
    // owner.
    for (auto it = fs::recursive_directory_iterator(Root, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        ::lchown(it->path().c_str(), kNobody, kNobody);
    ::lchown(Root.c_str(), kNobody, kNobody);
    // Built before the fork, so the child needs no memory allocation between fork and exec.
    TqmArgv a = MakeArgv(*this, std::move(args));
    const std::string out = (Root / "stdout").string(), err = (Root / "stderr").string();
    const pid_t pid = ::fork();
    if (pid < 0) {
        why = "cannot fork";
        return std::nullopt;
    }
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int i = ::open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || i < 0 || ::dup2(i, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
            ::_exit(125);
        // Groups go first: once setuid has given up root, the process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(126);
        ::execve(a.CArgs[0], a.CArgs.data(), a.CEnv.data());
        ::_exit(127);
    }
    TqmCliResult r;
    r.ExitCode = ExitCode(pid);
    // The child uses 125 for streams, 126 for dropping privileges and 127 for a failed exec, so
    // these statuses count as "cannot be had" and not as results of the command.
    if (r.ExitCode >= 125 && r.ExitCode <= 127) {
        why = "cannot run the command as nobody";
        return std::nullopt;
    }
    r.Out = ReadFile(out);
    r.Err = ReadFile(err);
    return r;
}

std::string TqmCliSandbox::RunOnTerminal(std::vector<std::string> args,
                                         const std::vector<std::string>& env) const {
    TqmArgv a = MakeArgv(*this, std::move(args), env);
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        throw std::runtime_error("no pseudo-terminal");
    if (pid == 0) {
        ::execve(a.CArgs[0], a.CArgs.data(), a.CEnv.data());
        ::_exit(127);
    }
    // Output is drained before waiting, as a child blocked on a full terminal buffer would never
    // end. Standard output and error arrive mixed, in the order written.
    std::string seen;
    char buffer[4096];
    // Reading ends with EIO once the child has closed the terminal's last descriptor.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, static_cast<size_t>(n));
    ::close(master);
    ExitCode(pid);
    return seen;
}

int RunProgram(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& arg : copy)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns -1 when the program cannot be started, which no real exit status can be. The first
    // argument is the program's name, so the list must not be empty.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return ExitCode(pid);
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it is checked at least once even with a zero
    // limit, and once more after the last sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a child is started to read them.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that is missing gives an empty string, just as an empty one does.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace lc::test
