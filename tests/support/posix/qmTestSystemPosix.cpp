// The tests' view of the system on POSIX: mkdtemp, setenv, symlink, mkfifo, posix_spawn, fork.
#include "support/qmTestSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <iconv.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <utility>

// Carries out the tests' file, environment and process requests through POSIX calls. Most file
// helpers report failure in what they return, as errno's text, false or an empty optional, while a
// temporary folder that cannot be made or a program that does not start throws. A child comes
// either from a spawn, with its streams, environment and folder set, or from a fork that runs a
// function; both end in a TqmProcess holding the pid. Waiting and polling store the exit code once
// the child is reaped, and the code that signals the pid looks at that stored value first.
extern char** environ;

namespace lc::test {

namespace fs = std::filesystem;

fs::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the unique name over the X's in place, so the pattern must be a writable
    // string and is itself the result.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder: " +
                                 std::string(std::strerror(errno)));
    return pattern;
}

std::optional<std::string> GetEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A variable set to nothing gives an empty string, an unset one no value.
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnv(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnv(const std::string& name) {
    ::unsetenv(name.c_str());
}

std::vector<std::string> Environment() {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
        vars.emplace_back(*e);
    return vars;
}

char PathListSeparator() {
    return ':';
}

std::optional<std::string> MakeLink(const fs::path& target, const fs::path& link) {
    // The target is stored as given and need not exist; a relative one is resolved from the link's
    // folder.
    if (::symlink(target.c_str(), link.c_str()) != 0)
        return std::strerror(errno);
    return std::nullopt;
}

std::optional<std::string> MakeFifo(const fs::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0)
        return std::strerror(errno);
    return std::nullopt;
}

bool SetFileTimes(const fs::path& path, TqmStamp modified, std::optional<TqmStamp> accessed) {
    // utimensat takes the access time first, then the modification time. UTIME_OMIT in the
    // nanoseconds leaves the access time alone, and the seconds beside it are ignored.
    const timespec times[2] = {accessed ? timespec{accessed->Sec, accessed->Nsec}
                                        : timespec{0, UTIME_OMIT},
                               {modified.Sec, modified.Nsec}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

std::optional<TqmStamps> FileTimes(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return TqmStamps{{st.st_atim.tv_sec, static_cast<std::int32_t>(st.st_atim.tv_nsec)},
                     {st.st_mtim.tv_sec, static_cast<std::int32_t>(st.st_mtim.tv_nsec)}};
}

std::optional<std::string> SetPermissions(const fs::path& path, unsigned mode) {
    if (::chmod(path.c_str(), mode) != 0)
        return std::strerror(errno);
    return std::nullopt;
}

std::optional<unsigned> Permissions(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    // st_mode also holds the file type: a regular file's 0100644 becomes 0644 here.
    return st.st_mode & 07777;
}

unsigned CreationMask() {
    // The mask can only be read by setting it; no other thread of a test makes files meanwhile.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::optional<std::string> WithFileSizeLimit(std::uint64_t bytes,
                                             const std::function<void()>& body) {
    rlimit old{};
    if (::getrlimit(RLIMIT_FSIZE, &old) != 0)
        return std::strerror(errno);
    rlimit limited = old;
    // Only the soft limit is lowered; the hard one stays, so that a process without privileges can
    // raise the soft limit again afterwards.
    limited.rlim_cur = bytes;
    // Past the limit the write fails with EFBIG instead of the process being ended.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
        std::signal(SIGXFSZ, oldHandler);
        return std::strerror(errno);
    }
    // A destructor restores both settings, so they come back even when `body` throws.
    struct TRestore {
        rlimit Old;
        void (*Handler)(int);
        ~TRestore() {
            ::setrlimit(RLIMIT_FSIZE, &Old);
            // The handler comes back after the limit, so SIGXFSZ stays ignored for as long as the
            // lower limit holds.
            std::signal(SIGXFSZ, Handler);
        }
    } restore{old, oldHandler};
    body();
    return std::nullopt;
}

std::optional<char32_t> SystemDecodesCp1252(unsigned char byte) {
    iconv_t cd = ::iconv_open("UTF-32LE", "CP1252");
    // iconv_open reports failure as (iconv_t)-1, not as a null pointer.
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv has no CP1252");
    char in[1] = {static_cast<char>(byte)};
    char out[4] = {};
    char* src = in;
    char* dst = out;
    size_t srcLeft = 1;
    size_t dstLeft = sizeof out;
    const size_t rc = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    ::iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return std::nullopt;
    // UTF-32LE puts the lowest byte first: 0x80, the euro sign, arrives as AC 20 00 00 and gives
    // 0x20AC. The casts to unsigned char keep bytes from 0x80 up from being sign-extended into the
    // higher bits. The fourth byte is zero for every Unicode character.
    return static_cast<char32_t>(static_cast<unsigned char>(out[0]) |
                                 static_cast<unsigned char>(out[1]) << 8 |
                                 static_cast<unsigned char>(out[2]) << 16);
}

std::string NullDevice() {
    return "/dev/null";
}

std::int64_t ProcessId() {
    return ::getpid();
}

double ProcessCpuSeconds() {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

bool IsPrivileged() {
    return ::geteuid() == 0;
}

bool BecomeNobody() {
    // The user id goes last: once root is given up, the process may no longer change its groups.
    // The && stops at the first step that fails, with the earlier ones already done.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

namespace {

// The C string vector a spawn takes, pointing into `strings`.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
    // The pointers stay good only while `strings` and its elements are neither changed nor
    // destroyed. The closing null marks the end of the vector for the spawn.
    std::vector<char*> c;
    for (std::string& s : strings)
        c.push_back(s.data());
    c.push_back(nullptr);
    return c;
}

int ExitCode(int status) {
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137, which is kKilled.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

TqmProcess::TqmProcess(const TqmLaunch& launch) {
    if (launch.Args.empty())
        throw std::runtime_error("nothing to start");
    // Copies, because the spawn wants pointers to non-const characters and `launch` is const; they
    // live until the constructor returns, past the spawn.
    std::vector<std::string> args = launch.Args;
    std::vector<std::string> env = launch.Env ? *launch.Env : Environment();
    std::vector<char*> cargs = CStrings(args), cenv = CStrings(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!launch.In.empty())
        posix_spawn_file_actions_addopen(&actions, 0, launch.In.c_str(), O_RDONLY, 0);
    if (!launch.Out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, launch.Out.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!launch.Err.empty())
        posix_spawn_file_actions_addopen(&actions, 2, launch.Err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // After the streams, which are named from this process's folder.
    if (!launch.Dir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, launch.Dir.c_str());
    pid_t pid = 0;
    // A bare name is looked for on PATH, as a shell would; a path is taken as it is.
    const int rc =
        args[0].find('/') == std::string::npos
            ? ::posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data())
            : ::posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    // The spawn functions return the error number themselves, so the message is made from rc and
    // not from errno.
    if (rc != 0)
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    FId = pid;
}

std::optional<TqmProcess> TqmProcess::Fork(const std::function<int()>& body,
                                           const std::string& out) {
    int outFd = -1;
    // Opened before the fork, so a failure is reported to the caller with no copy made. O_CLOEXEC
    // applies to this descriptor; the duplicate that dup2 makes as standard output stays open
    // across an exec.
    if (!out.empty() &&
        (outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) < 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (outFd >= 0 && ::dup2(outFd, 1) < 0)
            ::_exit(125);
        // Nothing of the test framework may run in the copy: it leaves without unwinding.
        ::_exit(body());
    }
    // The parent has no use for the file; this close also covers a fork that failed.
    if (outFd >= 0)
        ::close(outFd);
    if (pid < 0)
        return std::nullopt;
    TqmProcess p;
    p.FId = pid;
    return p;
}

TqmProcess::~TqmProcess() {
    // Kill alone would leave a zombie; Wait reaps the child. A moved-from object has FId -1 and is
    // passed over.
    if (FId > 0 && !FExit) {
        Kill();
        Wait();
    }
}

TqmProcess::TqmProcess(TqmProcess&& other) noexcept
    : FId(std::exchange(other.FId, -1)), FHandle(other.FHandle), FExit(other.FExit) {}

TqmProcess& TqmProcess::operator=(TqmProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended and reaped before its id is overwritten, as nothing could
        // wait for it afterwards.
        if (FId > 0 && !FExit) {
            Kill();
            Wait();
        }
        FId = std::exchange(other.FId, -1);
        FHandle = other.FHandle;
        FExit = other.FExit;
    }
    return *this;
}

int TqmProcess::Wait() {
    // A child can be reaped only once, so the code is kept and later calls return it without
    // asking the system.
    if (!FExit) {
        int status = 0;
        pid_t got = 0;
        while ((got = ::waitpid(static_cast<pid_t>(FId), &status, 0)) < 0 && errno == EINTR) {
        }
        // When waitpid fails for a reason other than an interruption, -1 is stored as the code.
        FExit = got < 0 ? -1 : ExitCode(status);
    }
    return *FExit;
}

void TqmProcess::KillSelf() {
    ::raise(SIGKILL);
    ::_exit(kKilled); // never reached: SIGKILL cannot be caught
}

bool TqmProcess::Ended(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Each round polls before it looks at the clock, so a child that has already ended is noticed
    // even with a limit of zero. An interrupted poll counts as still running, and the pause
    // between polls is 5 ms.
    while (!FExit) {
        int status = 0;
        const pid_t got = ::waitpid(static_cast<pid_t>(FId), &status, WNOHANG);
        if (got < 0 && errno != EINTR)
            FExit = -1;
        else if (got > 0)
            FExit = ExitCode(status);
        else if (std::chrono::steady_clock::now() > end)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::optional<std::string> TqmProcess::Press(EqmConsoleKey key) {
    if (key == EqmConsoleKey::CtrlBreak)
        return "POSIX has no Ctrl+Break";
    if (FId <= 0 || FExit || ::kill(static_cast<pid_t>(FId), SIGINT) != 0)
        return std::string("SIGINT was not sent: ") + std::strerror(errno);
    return std::nullopt;
}

void TqmProcess::Kill() {
    // After reaping, the system may give the same pid to another process, so no signal is sent
    // once FExit is set.
    if (FId > 0 && !FExit)
        ::kill(static_cast<pid_t>(FId), SIGKILL);
}

} // namespace lc::test
