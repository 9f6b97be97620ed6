// Reading from a descriptor over Windows' own reads, in bytes, whatever mode the C runtime
// keeps for it.
#include "platform/qmFdRead.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

namespace lc {

long ReadDescriptor(int fd, char* buffer, size_t size) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return -EBADF;
    DWORD got = 0;
    const DWORD want = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    if (::ReadFile(handle, buffer, want, &got, nullptr))
        return static_cast<long>(got);
    // A pipe whose writer is gone has ended.
    const DWORD error = ::GetLastError();
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0
           : error == ERROR_ACCESS_DENIED                          ? -EACCES
                                                                   : -EIO;
}

} // namespace lc
