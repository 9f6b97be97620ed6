// Reading from a descriptor someone else opened: all the converter library asks of the system.
#pragma once

#include <cstddef>

namespace lc {

// Reads up to `size` bytes of `fd` into `buffer`, retrying an interrupted call: the number of
// bytes read, 0 at the end, or a negated errno value.
long ReadDescriptor(int fd, char* buffer, size_t size);

} // namespace lc
