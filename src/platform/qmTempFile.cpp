// Private files put in place whole by a link or a rename, and the flushes that make that durable.
#include "platform/qmTempFile.h"

#include "platform/qmFileSystem.h"
#include "platform/qmText.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lc {

namespace {

// A seed from the system's random source. std::random_device probes the processor first,
// which inside a virtual machine costs more than the whole conversion of a small document.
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

// Names only need to be unguessable enough that nobody plants them ahead (the exclusive
// create refuses a planted one anyway): a generator seeded once per thread from the system
// saves a system call per file.
std::string RandomSuffix() {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generator{SystemSeed()};
    std::string s;
    for (int i = 0; i < 12; ++i)
        s += kDigits[generator() % (sizeof kDigits - 1)];
    return s;
}

// Nameless files are given their name through their /proc entry; without /proc they could
// never be placed, so named ones are used instead.
std::atomic<bool> gNamelessAllowed{true};

bool NamelessFilesCanBeLinked() {
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable && gNamelessAllowed.load(std::memory_order_relaxed);
}

std::string HiddenName(const std::string& folder) {
    return folder + ".lumetra-" + RandomSuffix() + ".tmp";
}

} // namespace

TqmTempFile::TqmTempFile(const std::string& folder, const std::string& finalPath, mode_t mode)
    : FFinalPath(finalPath) {
    if (NamelessFilesCanBeLinked()) {
        FFd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (FFd >= 0)
            return;
    }
    // A file system without nameless files, or a folder that refuses any new file, which the
    // named create then reports.
    if (OpenNamed(folder, mode))
        return;
    const int err = errno;
    FPath.clear();
    throw EFileError("Cannot create file \"" + finalPath + "\". " + SystemReason(err),
                     SystemReason(err));
}

bool TqmTempFile::OpenNamed(const std::string& folder, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        FPath = HiddenName(folder);
        FFd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (FFd >= 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

TqmTempFile::~TqmTempFile() {
    if (FFd >= 0)
        ::close(FFd);
    if (!FPlaced && !FPath.empty())
        ::unlink(FPath.c_str());
}

void TqmTempFile::Fail(const std::string& what, int err) const {
    throw EFileError(what + " \"" + FFinalPath + "\". " + SystemReason(err), SystemReason(err));
}

void TqmTempFile::Write(std::string_view bytes) {
    if (const int err = WriteAll(FFd, bytes))
        Fail("Cannot write file", err);
}

void TqmTempFile::Sync() {
    if (::fsync(FFd) != 0)
        Fail("Cannot write file", errno);
}

void TqmTempFile::Close() {
    if (FPath.empty())
        return;
    const int fd = FFd;
    FFd = -1;
    if (fd >= 0 && ::close(fd) != 0)
        Fail("Cannot write file", errno);
}

int TqmTempFile::LinkAs(const std::string& path) const {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", FFd);
    return ::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

void TqmTempFile::ClosePlaced() {
    FPlaced = true;
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
}

void TqmTempFile::PlaceReplacing(const std::string& path) {
    if (!FPath.empty()) {
        if (::rename(FPath.c_str(), path.c_str()) != 0)
            Fail("Cannot create file", errno);
        FPlaced = true;
        return;
    }
    int err = LinkAs(path);
    if (err == EEXIST) {
        // Only a rename replaces a taken name in one step, and it needs a name to move.
        const std::string folder = ExtractFilePath(path);
        std::string hidden;
        for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt)
            err = LinkAs(hidden = HiddenName(folder));
        if (err == 0 && ::rename(hidden.c_str(), path.c_str()) != 0) {
            err = errno;
            ::unlink(hidden.c_str());
        }
    }
    if (err != 0)
        Fail("Cannot create file", err);
    ClosePlaced();
}

bool TqmTempFile::PlaceNew(const std::string& path) {
    if (FPath.empty()) {
        if (const int err = LinkAs(path); err != 0) {
            if (err == EEXIST)
                return false;
            Fail("Cannot create file", err);
        }
        ClosePlaced();
        return true;
    }
    if (::renameat2(AT_FDCWD, FPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        FPlaced = true;
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        Fail("Cannot create file", errno);
    // A file system without that rename: a hard link fails on a taken name just the same.
    if (::link(FPath.c_str(), path.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        Fail("Cannot create file", errno);
    }
    ::unlink(FPath.c_str());
    FPlaced = true;
    return true;
}

void AllowNamelessTempFiles(bool allowed) {
    gNamelessAllowed.store(allowed, std::memory_order_relaxed);
}

bool SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace lc
