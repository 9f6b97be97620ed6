// Deleting or renaming a converted source, and only the file that was converted.
#pragma once

#include "platform/qmFileOps.h"

#include <string>

namespace lc {

// Deletes the file at `path` (when `renameTo` is empty) or moves it to `renameTo` (never
// replacing a file there), but only while it is still the file `converted` describes, with
// the size and modification time it had when it was read. The file is first moved aside
// under a private name in its own folder, so that nothing put at `path` meanwhile (an editor
// saving by rename, a new drop) can be taken for it; anything else found there is moved
// back. Returns empty when it was done, else why the source was kept (or that it was gone).
std::string DisposeSource(const std::string& path, const TqmFileStatus& converted,
                          const std::string& renameTo);

} // namespace lc
