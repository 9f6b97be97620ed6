// What tests need of the operating system, the same on every platform: temporary folders,
// environment variables, links, FIFOs and other processes. Tests call nothing of the system
// themselves, so that they build for Windows as they do here.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lc::test {

// Whether the tests run on Windows, where the programs keep some promises in Windows' own way
// (side files beside the program, console lines ending in CR LF).
#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// The first line of a test named Posix…: it needs what Windows lacks (named in `lacking`), so
// there it is skipped, saying so.
#define LC_POSIX_ONLY(lacking)                                                                     \
    if (::lc::test::kOnWindows)                                                                    \
    GTEST_SKIP() << "Windows has no " << (lacking)

// A fresh folder below the system's temporary folder, removed with everything in it (read-only
// folders too) when the object goes.
class TqmTempFolder {
public:
    explicit TqmTempFolder(const std::string& prefix = "lc-test");
    ~TqmTempFolder();
    TqmTempFolder(const TqmTempFolder&) = delete;
    TqmTempFolder& operator=(const TqmTempFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return FPath / relative;
    }

private:
    std::filesystem::path FPath;
};

// A folder of its own below the system's temporary folder, named `prefix` and something unique;
// throws when none can be made.
std::filesystem::path MakeTempFolder(const std::string& prefix);
// Removes a tree, giving its folders and files write access back first (Windows deletes no
// read-only file); quiet about what cannot go.
void RemoveTree(const std::filesystem::path& root);

// This process's environment variables.
std::optional<std::string> GetEnv(const std::string& name);
void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);
// Every variable as "NAME=value".
std::vector<std::string> Environment();
// What separates the folders of PATH.
char PathListSeparator();

// Sets (or, with no value, removes) a variable for the life of the object.
class TqmEnvScope {
public:
    TqmEnvScope(std::string name, const std::optional<std::string>& value);
    ~TqmEnvScope();
    TqmEnvScope(const TqmEnvScope&) = delete;
    TqmEnvScope& operator=(const TqmEnvScope&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

// A symbolic link at `link` to `target` (a file or a folder, which Windows tells apart); the
// reason when it cannot be made (Windows grants links only to some users).
std::optional<std::string> MakeLink(const std::filesystem::path& target,
                                    const std::filesystem::path& link);
// A FIFO at `path`; the reason when there is none, as on Windows, which has no named pipes
// in its file system. Tests that need one are POSIX-only and skip with that reason.
std::optional<std::string> MakeFifo(const std::filesystem::path& path);

// A file time: seconds since 1970 and nanoseconds. Windows keeps steps of 100 ns.
struct TqmStamp {
    std::int64_t Sec = 0;
    std::int32_t Nsec = 0;
    bool operator==(const TqmStamp&) const = default;
};
struct TqmStamps {
    TqmStamp Accessed;
    TqmStamp Modified;
};
// Sets a file's or a folder's times, the access time left as it was when none is given;
// whether it could (a file system may not hold the time).
bool SetFileTimes(const std::filesystem::path& path, TqmStamp modified,
                  std::optional<TqmStamp> accessed = std::nullopt);
std::optional<TqmStamps> FileTimes(const std::filesystem::path& path);

// POSIX permission bits. Windows has none (a file takes its folder's access list, and its
// read-only attribute is no mode): SetPermissions gives the reason there, as when it fails,
// and Permissions nothing. Tests of the bits are POSIX-only and skip with that reason.
std::optional<std::string> SetPermissions(const std::filesystem::path& path, unsigned mode);
std::optional<unsigned> Permissions(const std::filesystem::path& path);
// The bits that new files leave out (the umask); none on Windows.
unsigned CreationMask();

// Runs `body` while no file of this process may grow past `bytes`, where a write beyond it
// fails with EFBIG; the reason, without running it, when the system has no such limit
// (Windows).
std::optional<std::string> WithFileSizeLimit(std::uint64_t bytes,
                                             const std::function<void()>& body);

// What the system's own decoder makes of one byte of Windows code page 1252 (glibc's iconv,
// or Windows' tables): its character, or nothing for a byte the page leaves undefined.
std::optional<char32_t> SystemDecodesCp1252(unsigned char byte);

// The null device, for a standard stream that is to go nowhere.
std::string NullDevice();
// This process's own id.
std::int64_t ProcessId();
// The processor time all of this process's threads have used so far, in seconds: what an
// endless loop spends, and a process the system holds up (a busy machine, a busy emulator)
// does not.
double ProcessCpuSeconds();

// What to start: Args[0] is a path, or a name looked for on PATH; Env the whole environment
// ("NAME=value") or, left out, this process's; In/Out/Err the files for the standard streams
// (created or emptied for the output), this process's own ones when empty; Dir the folder it
// starts in, this process's own when empty; OwnConsole, on Windows, a fresh console that it shares
// with this process alone, so that Press can send it console keys there.
struct TqmLaunch {
    std::vector<std::string> Args{};
    std::optional<std::vector<std::string>> Env{};
    std::string In{};
    std::string Out{};
    std::string Err{};
    std::string Dir{};
    bool OwnConsole = false;
};

// What a user presses in a program's console to end it.
enum class EqmConsoleKey { CtrlC, CtrlBreak };

// A process started from a launch; ended at once and waited for when the object goes while it
// still runs.
class TqmProcess {
public:
    // Throws std::runtime_error when the program cannot be started.
    explicit TqmProcess(const TqmLaunch& launch);
    ~TqmProcess();
    TqmProcess(TqmProcess&& other) noexcept;
    TqmProcess& operator=(TqmProcess&& other) noexcept;
    TqmProcess(const TqmProcess&) = delete;
    TqmProcess& operator=(const TqmProcess&) = delete;

    // Waits for the end: the exit code, or 128 + the signal that ended it.
    int Wait();
    // Waits at most `limit` for the end; whether it came (Wait then tells the code at once).
    bool Ended(std::chrono::milliseconds limit);
    // Sends it what `key` sends from its console: SIGINT for Ctrl+C here; on Windows the
    // console event, in the console it was started with (TqmLaunch::OwnConsole). The reason
    // when that cannot be sent (POSIX has no Ctrl+Break; Wine sends no Ctrl+Break event).
    std::optional<std::string> Press(EqmConsoleKey key);
    // Ends it at once (SIGKILL, TerminateProcess), as a crash or a power cut would.
    void Kill();
    // A copy of this process that runs `body` and exits with what it returns, its standard
    // output on the file `out` when given (opened here, so that a copy that gives up its
    // privileges can still write it). Nothing on Windows, which cannot copy a process, or when
    // no copy can be made: the tests that need one are POSIX-only and skip then.
    static std::optional<TqmProcess> Fork(const std::function<int()>& body,
                                          const std::string& out = {});

    // The system's id, for POSIX-only tests that signal the process.
    std::int64_t Id() const { return FId; }

    // What Wait gives for a process that was killed, or that killed itself.
    static constexpr int kKilled = 128 + 9;
    // Ends this process at once, with no handler, flush or destructor run, as Kill would.
    [[noreturn]] static void KillSelf();

private:
    TqmProcess() = default;

    std::int64_t FId = -1;
    std::intptr_t FHandle = 0; // the process handle on Windows
    bool FOwnConsole = false;  // on a console of its own (Windows)
    std::optional<int> FExit;
};

// Runs a program to its end with this process's environment and streams: its exit code, or
// -1 when it could not be started.
int RunProgram(const std::vector<std::string>& args);
struct TqmProgramOutput {
    int ExitCode = -1;
    std::string Out{};
};
// Runs a program to its end with standard error on the null device: its exit code and what it
// wrote on standard output, or nothing when it could not be started.
std::optional<TqmProgramOutput> ProgramOutput(const std::vector<std::string>& args);

// Whether this process runs as root, who passes every permission check.
bool IsPrivileged();
// Makes this process the user nobody, for whom permissions hold (in a copy made by Fork):
// whether it could. The user's id, 65534 here.
bool BecomeNobody();
inline constexpr unsigned kNobody = 65534;

} // namespace lc::test
