// Deleting or renaming a converted source, and only the file that was converted.
#pragma once

#include "platform/qmFileOps.h"

#include <string>
#include <string_view>

namespace lc {

// Deletes the file at `path` (when `renameTo` is empty) or moves it to `renameTo` (never
// replacing a file there), but only while it is still the file `converted` describes, with
// the size and modification time it had when it was read. The file is first moved aside
// under a private name in its own folder, so that nothing put at `path` meanwhile (an editor
// saving by rename, a new drop) can be taken for it; anything else found there is moved
// back. `claimed`: this run holds the lock (LockNow) of the converted file already, through
// a descriptor of its own; else it is locked here. Returns empty when it was done, else why
// the source was kept (or that it was gone).
std::string DisposeSource(const std::string& path, const TqmFileStatus& converted,
                          const std::string& renameTo, bool claimed = false);

// Whether a file name is that of a source moved aside for its removal (".lumetra-*.src"), and
// the name of the source it was (empty when the aside does not tell it).
bool IsAside(std::string_view name);
std::string AsideOwner(std::string_view name);

// What became of an aside found in a folder: Said is empty when it was left alone (a run still
// at work holds it, or it went meanwhile); PutBack tells whether it has its source's name again.
struct TqmAsideFound {
    bool PutBack = false;
    std::string Said;
};

// For an aside `name` in `folder` that a run left behind when it was killed: puts it back under
// its source's name when that is free, never replacing a file of that name.
TqmAsideFound PutAsideBack(const std::string& folder, const std::string& name);

} // namespace lc
