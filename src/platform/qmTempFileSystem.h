// What private files and their proofs take from each system's half; for the layer only.
#pragma once

#include "platform/qmFileOps.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lc {

// Whether a nameless file can ever be given a name here.
bool NamelessFilesLinkable();

// Up to `size` bytes of the open file from offset `at`, its position left as it was: how many
// (0 at the end), or the negated errno.
std::int64_t ReadAt(TqmHandle file, char* buffer, size_t size, std::uint64_t at);

// Whether a flush of the whole file system holding `folder` is not known to put a text there
// on the disk.
bool WholeFlushUnproved(const std::string& folder);

} // namespace lc
