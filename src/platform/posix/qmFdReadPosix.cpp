// Reading from a descriptor over the C library.
#include "platform/qmFdRead.h"

#include <cerrno>
#include <unistd.h>

namespace lc {

long ReadDescriptor(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno != EINTR)
            return -errno;
    }
}

} // namespace lc
