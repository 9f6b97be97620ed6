// The file-system operations over the system calls of Linux.
#include "platform/posix/qmPosixStatus.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileOpsSystem.h"
#include "platform/qmFolderReader.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <unistd.h>

namespace lc {

namespace {

int Result(int rc) {
    return rc < 0 ? -errno : rc;
}

int StatusResult(int rc, const struct stat& st, TqmFileStatus& status) {
    if (rc < 0)
        return -errno;
    status = StatusOf(st);
    return 0;
}

int OpenFlags(TqmOpenFlags flags) {
    return (Has(flags, TqmOpenFlags::NonBlock) ? O_NONBLOCK : 0) |
           (Has(flags, TqmOpenFlags::Folder) ? O_DIRECTORY : 0) |
           (Has(flags, TqmOpenFlags::NoFollow) ? O_NOFOLLOW : 0);
}

const char* FolderOrHere(const std::string& folder) {
    return folder.empty() ? "." : folder.c_str();
}

} // namespace

// std::random_device probes the processor first, which inside a virtual machine costs more
// than the whole conversion of a small document.
std::uint64_t SystemSeed() {
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed))
        return seed;
    // Early in boot the pool may not be ready; the names need only differ, and the exclusive
    // create refuses one that is taken.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The stack's address tells this thread's generator from another's seeded at the same time.
    return static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(now.tv_sec) << 20 ^
           static_cast<std::uint64_t>(::getpid()) << 40 ^ reinterpret_cast<std::uintptr_t>(&now);
}

TqmFileTime CoarseNow() {
    timespec coarse{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &coarse);
    return TimeOf(coarse);
}

int TqmSystemFileOps::OpenRead(const std::string& path, TqmOpenFlags flags) {
    return Result(::open(path.c_str(), O_RDONLY | O_CLOEXEC | OpenFlags(flags)));
}

int TqmSystemFileOps::CreateNameless(const std::string& folder, std::uint32_t mode) {
    return Result(::open(FolderOrHere(folder), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
}

int TqmSystemFileOps::CreateExclusive(const std::string& path, std::uint32_t mode) {
    return Result(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

namespace {

// Linking the descriptor itself saves the walk through /proc that costs more than the link.
// Kernels before 6.10 allow it only with CAP_DAC_READ_SEARCH and answer ENOENT without it,
// which a missing target folder answers too: it is given up only once /proc links instead.
std::atomic<bool> gDescriptorLinkRefused{false};

int LinkThroughProc(TqmHandle fd, const std::string& path) {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return Result(::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW));
}

} // namespace

int TqmSystemFileOps::NameNameless(TqmHandle fd, const std::string& path) {
    if (gDescriptorLinkRefused.load(std::memory_order_relaxed))
        return LinkThroughProc(fd, path);
    const int linked = Result(::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH));
    if (linked != -ENOENT)
        return linked;
    const int again = LinkThroughProc(fd, path);
    if (again != -ENOENT)
        gDescriptorLinkRefused.store(true, std::memory_order_relaxed);
    return again;
}

int TqmSystemFileOps::Link(const std::string& from, const std::string& to) {
    return Result(::link(from.c_str(), to.c_str()));
}

int TqmSystemFileOps::Rename(const std::string& from, const std::string& to) {
    return Result(::rename(from.c_str(), to.c_str()));
}

int TqmSystemFileOps::RenameNoReplace(const std::string& from, const std::string& to) {
    return Result(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

int TqmSystemFileOps::Exchange(const std::string& a, const std::string& b) {
    return Result(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE));
}

int TqmSystemFileOps::Unlink(const std::string& path) {
    return Result(::unlink(path.c_str()));
}

int TqmSystemFileOps::Stat(const std::string& path, TqmFileStatus& status) {
    struct stat st {};
    return StatusResult(::stat(path.c_str(), &st), st, status);
}

int TqmSystemFileOps::Lstat(const std::string& path, TqmFileStatus& status) {
    struct stat st {};
    return StatusResult(::lstat(path.c_str(), &st), st, status);
}

int TqmSystemFileOps::Fstat(TqmHandle fd, TqmFileStatus& status) {
    struct stat st {};
    return StatusResult(::fstat(fd, &st), st, status);
}

int TqmSystemFileOps::SyncFs(const std::string& path) {
    const int fd = ::open(FolderOrHere(path), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    const int rc = Result(::syncfs(fd));
    ::close(fd);
    return rc;
}

int TqmSystemFileOps::Close(TqmHandle fd) {
    return Result(::close(fd));
}

int TqmSystemFileOps::SetTimes(const std::string& path, TqmFileTime accessed,
                               TqmFileTime modified) {
    const timespec times[2] = {TimespecOf(accessed), TimespecOf(modified)};
    return Result(::utimensat(AT_FDCWD, path.c_str(), times, 0));
}

int TqmSystemFileOps::ChangeMode(TqmHandle fd, std::uint32_t mode) {
    return Result(::fchmod(fd, mode));
}

std::int64_t TqmSystemFileOps::Read(TqmHandle fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n < 0 ? -errno : n;
    }
}

TqmFolderReader TqmSystemFileOps::ListFolder(const std::string& folder) {
    return TqmFolderReader(folder);
}

int TqmSystemFileOps::MakeFolder(const std::string& path, std::uint32_t mode) {
    return Result(::mkdir(path.c_str(), mode));
}

int TqmSystemFileOps::OpenWrite(const std::string& path, TqmWriteOpen how, bool noFollow,
                                std::uint32_t mode) {
    const int flags = how == TqmWriteOpen::Truncate         ? O_CREAT | O_TRUNC
                      : how == TqmWriteOpen::Append         ? O_CREAT | O_APPEND
                      : how == TqmWriteOpen::AppendExisting ? O_APPEND
                                                            : O_CREAT | O_EXCL;
    return Result(
        ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags | (noFollow ? O_NOFOLLOW : 0), mode));
}

int TqmSystemFileOps::Write(TqmHandle fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int TqmSystemFileOps::Sync(TqmHandle fd) {
    return Result(::fsync(fd));
}

int TqmSystemFileOps::RealPath(const std::string& path, std::string& resolved) {
    char* real = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
    if (!real)
        return -errno;
    resolved = real;
    std::free(real);
    return 0;
}

int HoldAgainstWriters(TqmHandle fd) {
    // A read lease is refused while the file is open for writing anywhere and breaks on a
    // later open for writing, which then waits until this descriptor is closed. With no owner
    // set for the descriptor, a break sends this process no signal.
    return Result(::fcntl(fd, F_SETLEASE, F_RDLCK));
}

int LockNow(TqmHandle fd) {
    return Result(::flock(fd, LOCK_EX | LOCK_NB));
}

size_t DescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024; // what nearly every system gives a process
    if (limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    return static_cast<size_t>(limit.rlim_cur);
}

} // namespace lc
