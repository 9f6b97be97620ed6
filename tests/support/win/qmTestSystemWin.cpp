// The tests' view of the system on Windows: the wide API, CreateProcessW, CreateSymbolicLinkW.
#include "support/qmTestSystem.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <windows.h>

namespace lc::test {

namespace fs = std::filesystem;

namespace {

// Asks for the length first, then converts into a string of just that size. The source length is
// passed explicitly, so the count holds no terminator and a NUL inside the text would be converted
// like other characters. The API fails on a length of 0, hence the early return for empty text.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// The way back from Wide, by the same two calls. It takes a pointer and a length because its
// callers hold pieces of larger buffers, such as one entry of the environment block.
std::string Narrow(const wchar_t* wide, size_t size) {
    if (size == 0)
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(size), nullptr, 0,
                                        nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(size), s.data(), n, nullptr, nullptr);
    return s;
}

// With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address through
// the pointer, which is why the address of `text` is passed in the guise of a buffer. That memory
// must go back through LocalFree. If the code has no message, n is 0, `text` stays null, which
// LocalFree accepts, and the number is reported instead.
std::string Reason(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = n ? Narrow(text, n) : "error " + std::to_string(code);
    ::LocalFree(text);
    // System messages end in CR LF, which would break the line of an exception text or a skip
    // reason.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    return reason;
}

// One argument as the C runtime's command-line parser reads it back: quoted, with the
// backslashes before a quote doubled.
void AppendArgument(std::wstring& line, const std::wstring& arg) {
    if (!line.empty())
        line += L' ';
    // An argument without blanks or quotes goes in bare, its backslashes untouched, since they are
    // special only before a quote. An empty argument must be quoted, or it would vanish from the
    // line.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    size_t slashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Before a quote, each pending backslash is doubled and one more escapes the quote itself:
        // two backslashes and a quote become five backslashes and a quote. Before another
        // character the backslashes are written as they were counted.
        line.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        line += c;
    }
    // Backslashes at the end stand before the closing quote, so they are doubled without the extra
    // one; otherwise the last would escape that quote and the argument would run on into the next.
    line.append(2 * slashes, L'\\');
    line += L'"';
}

// An inheritable handle on a file for a standard stream, or the caller's own stream.
HANDLE StreamHandle(const std::string& path, bool write, DWORD own) {
    if (path.empty())
        return ::GetStdHandle(own);
    // TRUE makes the handle inheritable; without it the new program would get a handle value that
    // means nothing in its own process.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE h =
        ::CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                      write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure by INVALID_HANDLE_VALUE, not by null.
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + path + ": " + Reason(::GetLastError()));
    return h;
}

// This process's answer to the console events it sends to a program: it goes on.
BOOL WINAPI KeepRunning(DWORD) {
    // TRUE marks the event as handled, so the default handler, which would end this process, is
    // not called.
    return TRUE;
}

} // namespace

// Names are made of the prefix, the process id and a counter, for example lc-process-4711-0 and
// then lc-process-4711-1. The atomic counter keeps threads of one process apart, the id keeps
// processes running at the same time apart.
fs::path MakeTempFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path path =
            fs::temp_directory_path() / (prefix + "-" + std::to_string(::GetCurrentProcessId()) +
                                         "-" + std::to_string(counter++));
        if (::CreateDirectoryW(path.wstring().c_str(), nullptr))
            return path;
        // Only a name already taken, perhaps left by an earlier process with the same id, is worth
        // another try with the next number. Other errors would come again, so the loop ends at
        // once.
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw std::runtime_error("cannot make a temporary folder: " + Reason(::GetLastError()));
}

std::optional<std::string> GetEnv(const std::string& name) {
    const std::wstring wname = Wide(name);
    // Without a buffer the call returns the size needed including the terminator, so a variable
    // set to nothing gives 1 and not 0. The second call returns the length without the terminator,
    // and that is what Narrow is given.
    const DWORD n = ::GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
    if (n == 0)
        return ::GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt
                                                          : std::optional<std::string>("");
    std::wstring value(n, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(wname.c_str(), value.data(), n);
    return Narrow(value.data(), got);
}

// The C runtime keeps a copy of its own, which getenv and tzset read.
void SetEnv(const std::string& name, const std::string& value) {
    ::SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
    ::_wputenv_s(Wide(name).c_str(), Wide(value).c_str());
}

void UnsetEnv(const std::string& name) {
    ::SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
    // An empty value takes the runtime's variable away.
    ::_wputenv_s(Wide(name).c_str(), L"");
}

std::vector<std::string> Environment() {
    std::vector<std::string> vars;
    wchar_t* block = ::GetEnvironmentStringsW();
    // The block is a run of NUL-terminated entries closed by an empty one: each step skips an
    // entry and its terminator, and the loop stops where the next entry would start with NUL. The
    // strings come out as NAME=value, the form that TqmLaunch's Env takes.
    for (const wchar_t* e = block; e && *e; e += wcslen(e) + 1)
        // Entries of the drive's own folders ("=C:=C:\\") are no variables.
        if (*e != L'=')
            vars.push_back(Narrow(e, wcslen(e)));
    ::FreeEnvironmentStringsW(block);
    return vars;
}

// A colon could not separate paths here, as it follows the drive letter.
char PathListSeparator() {
    return ';';
}

// Returns nothing on success and otherwise the reason, so that a test can tell why it cannot go
// on.
std::optional<std::string> MakeLink(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    // Windows has separate kinds of links for files and folders, so the target is looked at first.
    // The error code overload keeps a missing target from throwing; such a target gets a file
    // link.
    const DWORD folder = fs::is_directory(target, ec) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    if (!::CreateSymbolicLinkW(link.wstring().c_str(), target.wstring().c_str(),
                               folder | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return Reason(::GetLastError());
    // Wine says yes and makes nothing.
    const DWORD made = ::GetFileAttributesW(link.wstring().c_str());
    if (made == INVALID_FILE_ATTRIBUTES || !(made & FILE_ATTRIBUTE_REPARSE_POINT))
        return "the system told of a link it did not make";
    return std::nullopt;
}

std::optional<std::string> MakeFifo(const fs::path&) {
    return "Windows has no FIFOs in its file system";
}

namespace {

// FILETIME counts steps of 100 ns since 1601.
constexpr std::int64_t kTicksTo1970 = 116'444'736'000'000'000;

// One second is 10,000,000 ticks, and nanoseconds below a full 100 are dropped: second 1 with 250
// ns gives 10,000,002 ticks past 1970. A time before 1601 would be negative, which FILETIME cannot
// hold, so it gives nothing.
std::optional<FILETIME> ToFileTime(TqmStamp stamp) {
    const std::int64_t ticks = stamp.Sec * 10'000'000 + stamp.Nsec / 100 + kTicksTo1970;
    if (ticks < 0)
        return std::nullopt;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

TqmStamp FromFileTime(FILETIME time) {
    const std::int64_t ticks =
        static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime) -
        kTicksTo1970;
    // Division in C++ rounds toward zero, but the seconds must round down to keep the nanoseconds
    // from going negative. One tick before 1970 is -1: (-1 - 9,999,999) / 10,000,000 gives second
    // -1, and the rest is 9,999,999 ticks or 999,999,900 ns.
    const std::int64_t sec = ticks >= 0 ? ticks / 10'000'000 : (ticks - 9'999'999) / 10'000'000;
    return {sec, static_cast<std::int32_t>((ticks - sec * 10'000'000) * 100)};
}

} // namespace

bool SetFileTimes(const fs::path& path, TqmStamp modified, std::optional<TqmStamp> accessed) {
    // Both times are converted before the file is opened, so a time out of range changes nothing.
    const std::optional<FILETIME> written = ToFileTime(modified);
    const std::optional<FILETIME> read = accessed ? ToFileTime(*accessed) : std::nullopt;
    if (!written || (accessed && !read))
        return false;
    // Backup semantics open folders too.
    const HANDLE h = ::CreateFileW(path.wstring().c_str(), FILE_WRITE_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // A null pointer leaves that time as it is: the creation time in each case, the access time
    // when the caller gave none.
    const BOOL set = ::SetFileTime(h, nullptr, read ? &*read : nullptr, &*written);
    ::CloseHandle(h);
    return set != 0;
}

std::optional<TqmStamps> FileTimes(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.wstring().c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return TqmStamps{FromFileTime(data.ftLastAccessTime), FromFileTime(data.ftLastWriteTime)};
}

std::optional<std::string> SetPermissions(const fs::path&, unsigned) {
    return "Windows has no POSIX permission bits";
}

std::optional<unsigned> Permissions(const fs::path&) {
    return std::nullopt;
}

unsigned CreationMask() {
    return 0;
}

// The function passed in is not run: the reason comes back instead.
std::optional<std::string> WithFileSizeLimit(std::uint64_t, const std::function<void()>&) {
    return "Windows has no limit on the size of a process's files";
}

// Tells what the system's own table makes of one byte: 0x80 gives U+20AC, the euro sign, while
// 0x81, which the table leaves undefined, gives nothing.
std::optional<char32_t> SystemDecodesCp1252(unsigned char byte) {
    const char in = static_cast<char>(byte);
    wchar_t out = 0;
    if (::MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, &in, 1, &out, 1) != 1)
        return std::nullopt;
    // Windows gives a byte its table leaves undefined as the C1 control of the same value.
    if (byte >= 0x80 && byte <= 0x9F && out == byte)
        return std::nullopt;
    return static_cast<char32_t>(out);
}

std::string NullDevice() {
    return "NUL";
}

std::int64_t ProcessId() {
    return ::GetCurrentProcessId();
}

double ProcessCpuSeconds() {
    FILETIME created, ended, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    const auto ticks = [](FILETIME t) {
        return static_cast<double>(static_cast<std::uint64_t>(t.dwHighDateTime) << 32 |
                                   t.dwLowDateTime);
    };
    // Kernel and user time are added: 5,000,000 and 2,500,000 ticks make 0.75 seconds.
    return (ticks(kernel) + ticks(user)) / 1e7; // 100 ns ticks
}

bool IsPrivileged() {
    // An administrator still meets the permission checks that the tests make (read-only
    // attributes, access lists), unlike root.
    return false;
}

bool BecomeNobody() {
    return false;
}

TqmProcess::TqmProcess(const TqmLaunch& launch) {
    if (launch.Args.empty())
        throw std::runtime_error("nothing to start");
    std::wstring line;
    for (const std::string& arg : launch.Args)
        AppendArgument(line, Wide(arg));
    // The block is each NAME=value with its NUL, then one more NUL as the end: A=1 and B=2 become
    // A=1, NUL, B=2, NUL, NUL. Without launch.Env a null pointer is passed further down, and the
    // program inherits this process's environment.
    std::wstring block;
    if (launch.Env) {
        for (const std::string& var : *launch.Env)
            block += Wide(var) + L'\0';
        block += L'\0';
    }
    // This comes before the standard handles are fetched below, as a change of console can change
    // what GetStdHandle returns.
    if (launch.OwnConsole) {
        // A console event goes to every process on the console: a fresh one holds only this
        // process, which lets the events pass, and the program.
        static const BOOL handled = ::SetConsoleCtrlHandler(KeepRunning, TRUE);
        (void)handled;
        ::FreeConsole();
        if (!::AllocConsole())
            throw std::runtime_error("no console of its own: " + Reason(::GetLastError()));
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    // With this flag the program takes all three handles from the structure, so a stream that is
    // not redirected must be filled in as well, with this process's own.
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = StreamHandle(launch.In, false, STD_INPUT_HANDLE);
    start.hStdOutput = StreamHandle(launch.Out, true, STD_OUTPUT_HANDLE);
    start.hStdError = StreamHandle(launch.Err, true, STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    // No application name: CreateProcessW then looks for a bare name on the search path.
    const BOOL started =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                         launch.Env ? block.data() : nullptr,
                         launch.Dir.empty() ? nullptr : Wide(launch.Dir).c_str(), &start, &info);
    // Kept at once, because the CloseHandle calls that follow may overwrite the last error.
    const DWORD error = ::GetLastError();
    // The program holds inherited copies by now, so the files opened here are closed whether or
    // not it started. Streams without a path are this process's own and must stay open.
    for (const auto& [path, h] :
         {std::pair{&launch.In, start.hStdInput}, std::pair{&launch.Out, start.hStdOutput},
          std::pair{&launch.Err, start.hStdError}})
        if (!path->empty())
            ::CloseHandle(h);
    if (!started)
        throw std::runtime_error("cannot start " + launch.Args[0] + ": " + Reason(error));
    ::CloseHandle(info.hThread);
    FId = info.dwProcessId;
    // The process handle is kept until the destructor: it is what Wait, Ended and Kill work on,
    // and while it is open Windows does not give the process id to another process.
    FHandle = reinterpret_cast<std::intptr_t>(info.hProcess);
    FOwnConsole = launch.OwnConsole;
}

// Windows cannot split a running process in two, so the function is never called and the caller
// gets no process.
std::optional<TqmProcess> TqmProcess::Fork(const std::function<int()>&, const std::string&) {
    return std::nullopt;
}

TqmProcess::~TqmProcess() {
    if (FHandle) {
        // A program whose exit was not collected is killed and then waited for, so that it no
        // longer runs, or holds files open, once the object is gone. A moved-from object has
        // handle 0 and skips all this.
        if (!FExit) {
            Kill();
            Wait();
        }
        ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
    }
}

// The handle has one owner: the source is left with 0, so its destructor neither kills the program
// nor closes the handle a second time.
TqmProcess::TqmProcess(TqmProcess&& other) noexcept
    : FId(std::exchange(other.FId, -1)), FHandle(std::exchange(other.FHandle, 0)),
      FOwnConsole(other.FOwnConsole), FExit(other.FExit) {}

TqmProcess& TqmProcess::operator=(TqmProcess&& other) noexcept {
    if (this != &other) {
        this->~TqmProcess();
        FId = std::exchange(other.FId, -1);
        FHandle = std::exchange(other.FHandle, 0);
        FOwnConsole = other.FOwnConsole;
        FExit = other.FExit;
    }
    return *this;
}

// Blocks until the program ends, then keeps the code in FExit, so later calls return the same
// answer without asking the system. A failed wait or query is kept too, as -1.
int TqmProcess::Wait() {
    if (!FExit) {
        const auto h = reinterpret_cast<HANDLE>(FHandle);
        DWORD code = 0;
        FExit =
            ::WaitForSingleObject(h, INFINITE) == WAIT_OBJECT_0 && ::GetExitCodeProcess(h, &code)
                ? static_cast<int>(code)
                : -1;
    }
    return *FExit;
}

// Ends at once, without destructors or exit handlers, and with the same code that Kill gives, so
// whoever waits sees the same result from both.
void TqmProcess::KillSelf() {
    ::TerminateProcess(::GetCurrentProcess(), kKilled);
    ::ExitProcess(kKilled); // never reached: a process cannot outlive its termination
}

// A limit of 0 only looks. Once the program has ended, Wait returns without blocking and stores
// the code, which also keeps Kill from touching the process afterwards.
bool TqmProcess::Ended(std::chrono::milliseconds limit) {
    if (!FExit && ::WaitForSingleObject(reinterpret_cast<HANDLE>(FHandle),
                                        static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
        return false;
    Wait();
    return true;
}

std::optional<std::string> TqmProcess::Press(EqmConsoleKey key) {
    // On the console this process came with, the event would reach whoever else is on it.
    if (!FOwnConsole)
        return "it was started without a console of its own";
    // Group 0 addresses every process on the console, this one included, which is why the
    // constructor registers KeepRunning.
    if (!::GenerateConsoleCtrlEvent(key == EqmConsoleKey::CtrlC ? CTRL_C_EVENT : CTRL_BREAK_EVENT,
                                    0))
        return "the console event was not sent: " + Reason(::GetLastError());
    return std::nullopt;
}

void TqmProcess::Kill() {
    if (FHandle && !FExit)
        // The code a process killed with SIGKILL is told by here.
        ::TerminateProcess(reinterpret_cast<HANDLE>(FHandle), kKilled);
}

} // namespace lc::test
