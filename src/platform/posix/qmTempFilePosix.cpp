// Private files' system calls on Linux: naming through /proc, reads at an offset, flushing one
// file and reading it back past the cache.
#include "platform/qmFolderWatch.h"
#include "platform/qmTempFile.h"
#include "platform/qmTempFileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lc {

bool NamelessFilesLinkable() {
    // Nameless files are given their name through their /proc entry; without /proc they could
    // never be placed, so named ones are used instead.
    return ::access("/proc/self/fd", X_OK) == 0;
}

std::int64_t ReadAt(TqmHandle file, char* buffer, size_t size, std::uint64_t at) {
    for (;;) {
        const ssize_t n = ::pread(file, buffer, size, static_cast<off_t>(at));
        if (n >= 0 || errno != EINTR)
            return n < 0 ? -errno : n;
    }
}

bool WholeFlushUnproved(const std::string& folder) {
    return OnNetworkFileSystem(folder);
}

int ProveOnDisk(const std::string& path, const TqmTextDigest& expected) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -errno;
    int result = ::fsync(fd) == 0 ? 0 : -errno;
    // What the system still caches is what was written; only a read past it asks the file
    // system what it now holds.
    if (result == 0)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    TqmTextDigest found;
    if (result == 0)
        result = DigestOf(fd, found);
    if (result == 0 && !(found == expected))
        result = -EIO;
    ::close(fd);
    return result;
}

} // namespace lc
