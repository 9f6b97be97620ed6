// Private files' system calls on Windows: reads at an offset, flushing one file and reading it
// back.
#include "platform/qmTempFile.h"
#include "platform/qmTempFileSystem.h"
#include "platform/win/qmWinFiles.h"

#include <cerrno>
#include <io.h>

namespace lc {

bool NamelessFilesLinkable() {
    return false;
}

std::int64_t ReadAt(TqmHandle file, char* buffer, size_t size, std::uint64_t at) {
    const HANDLE handle = HandleOf(file);
    // A read at an offset moves a handle's position on Windows: it is put back.
    LARGE_INTEGER position{};
    const LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(handle, zero, &position, FILE_CURRENT))
        return LastError();
    OVERLAPPED from{};
    from.Offset = static_cast<DWORD>(at);
    from.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    const DWORD want = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    const bool read = ::ReadFile(handle, buffer, want, &got, &from) != 0;
    const DWORD error = ::GetLastError();
    ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
    if (read)
        return got;
    return error == ERROR_HANDLE_EOF ? 0 : -ErrnoOf(error);
}

bool WholeFlushUnproved(const std::string&) {
    // No flush of a whole volume is to be had without an administrator's rights.
    return true;
}

int ProveOnDisk(const std::string& path, const TqmTextDigest& expected) {
    // FlushFileBuffers needs a handle that may write.
    const HANDLE handle =
        OpenEntry(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    const int fd = HandleFor(handle);
    if (fd < 0)
        return fd;
    // Windows offers no way to drop what it caches of one file: what is read back is what the
    // cache holds once the file system has taken it.
    int result = ::FlushFileBuffers(handle) ? 0 : LastError();
    TqmTextDigest found;
    if (result == 0)
        result = DigestOf(fd, found);
    if (result == 0 && !(found == expected))
        result = -EIO;
    ::_close(fd);
    return result;
}

} // namespace lc
