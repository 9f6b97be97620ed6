// What the file-system operations' shared part takes from each system's half; for the layer
// only.
#pragma once

#include "platform/qmFileOps.h"

#include <cstdint>

namespace lc {

// A seed from the system's random source, or where that is not ready from the clock, the
// process and the calling thread.
std::uint64_t SystemSeed();

// The wall clock as the system's coarse clock reads it (cheap; a tick or so behind).
TqmFileTime CoarseNow();

} // namespace lc
