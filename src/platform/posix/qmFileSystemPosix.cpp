// The file-system helpers that ask the system itself: its words for an error, birth times,
// locks of folders.
#include "platform/qmFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lc {

std::string SystemReason(int err) {
    char buf[256];
    return std::string(strerror_r(err, buf, sizeof buf));
}

bool EntryTime(const std::string& path, bool creation, std::time_t& seconds) {
#ifdef STATX_BTIME
    struct statx stx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_BTIME | STATX_MTIME | STATX_CTIME, &stx) == 0) {
        if (!creation)
            seconds = stx.stx_mtime.tv_sec;
        else if (stx.stx_mask & STATX_BTIME)
            seconds = stx.stx_btime.tv_sec;
        else
            seconds = stx.stx_ctime.tv_sec;
        return true;
    }
    if (errno != ENOSYS)
        return false;
#endif
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    seconds = creation ? st.st_ctime : st.st_mtime;
    return true;
}

TqmFolderLock::TqmFolderLock(const std::string& folder)
    : FLock(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // The folder, not the file: a file replaced by renaming would leave a waiter holding
    // the lock of the file it replaced.
    if (FLock >= 0)
        while (::flock(static_cast<int>(FLock), LOCK_EX) != 0 && errno == EINTR) {
        }
}

TqmFolderLock::~TqmFolderLock() {
    if (FLock >= 0)
        ::close(static_cast<int>(FLock));
}

} // namespace lc
