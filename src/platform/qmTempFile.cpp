// Private temporary files put in place by rename, and the flushes that make a rename durable.
#include "platform/qmTempFile.h"

#include "platform/qmFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <cstdint>
#include <ctime>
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

} // namespace

TqmTempFile::TqmTempFile(const std::string& folder, const std::string& finalPath, mode_t mode)
    : FFinalPath(finalPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        FPath = folder + ".lumetra-" + RandomSuffix() + ".tmp";
        FFd = ::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (FFd >= 0)
            return;
        if (errno != EEXIST)
            break;
    }
    const int err = errno;
    FPath.clear();
    throw EFileError("Cannot create file \"" + finalPath + "\". " + SystemReason(err),
                     SystemReason(err));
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
    const int fd = FFd;
    FFd = -1;
    if (fd >= 0 && ::close(fd) != 0)
        Fail("Cannot write file", errno);
}

void TqmTempFile::PlaceReplacing(const std::string& path) {
    if (::rename(FPath.c_str(), path.c_str()) != 0)
        Fail("Cannot create file", errno);
    FPlaced = true;
}

bool TqmTempFile::PlaceNew(const std::string& path) {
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
