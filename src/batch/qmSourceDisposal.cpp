// Deleting or renaming a converted source after moving it aside and checking what was moved.
#include "batch/qmSourceDisposal.h"

#include "batch/qmSourceFile.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"

#include <cerrno>

namespace lc {

namespace {

const char* const kChangedLater = "it changed after it was converted";
const char* const kReplacedLater = "another file took its name after it was converted";
const char* const kStillWritten = "it was still open for writing by another program";

std::string Failed(const std::string& renameTo, int err) {
    return (renameTo.empty() ? "it could not be deleted: "
                             : "it could not be renamed to \"" + renameTo + "\": ") +
           SystemReason(err);
}

// A source reached through a link in the source folder is compared by the file it leads to,
// and the link is what goes, as with any removal by name.

// A file system without a no-replace rename: only the look right before the act can tell.
std::string DisposeWithoutMovingAside(const std::string& path, const TqmFileStatus& converted,
                                      const std::string& renameTo) {
    TqmFileStatus now;
    if (const int err = FileOps().Stat(path, now); err < 0)
        return err == -ENOENT ? "it was removed by another program before this run removed it"
                              : Failed(renameTo, -err);
    if (!SameState(now, converted))
        return now.Id == converted.Id ? kChangedLater : kReplacedLater;
    if (renameTo.empty()) {
        const int err = FileOps().Unlink(path);
        return err < 0 ? Failed(renameTo, -err) : std::string();
    }
    TqmFileStatus taken;
    if (FileOps().Lstat(renameTo, taken) == 0)
        return Failed(renameTo, EEXIST);
    const int err = FileOps().Rename(path, renameTo);
    return err < 0 ? Failed(renameTo, -err) : std::string();
}

std::string DisposeHeld(const std::string& path, const TqmFileStatus& converted,
                        const std::string& renameTo) {
    const std::string aside = PrivateName(ExtractFilePath(path), ".src");
    const int moved = FileOps().RenameNoReplace(path, aside);
    if (moved == -ENOENT)
        return "it was removed by another program before this run removed it";
    if (moved == -EINVAL || moved == -ENOSYS || moved == -EOPNOTSUPP)
        return DisposeWithoutMovingAside(path, converted, renameTo);
    if (moved < 0)
        return Failed(renameTo, -moved);

    std::string why;
    TqmFileStatus now;
    if (const int err = FileOps().Stat(aside, now); err < 0)
        why = Failed(renameTo, -err);
    else if (!SameState(now, converted))
        why = now.Id == converted.Id ? kChangedLater : kReplacedLater;
    else if (const int err = renameTo.empty() ? FileOps().Unlink(aside)
                                              : FileOps().RenameNoReplace(aside, renameTo);
             err < 0)
        why = Failed(renameTo, -err);
    else
        return {};
    // Whatever was moved aside goes back where it was found.
    if (const int err = FileOps().RenameNoReplace(aside, path); err < 0)
        why += "; it is kept as \"" + aside +
               "\" since its name could not be given back: " + SystemReason(-err);
    return why;
}

} // namespace

std::string DisposeSource(const std::string& path, const TqmFileStatus& converted,
                          const std::string& renameTo) {
    // A writer still at work would lose what it writes next; one that opens the file while it
    // is held waits until it has gone. Where no hold can be taken, the checks below still
    // tell a changed file.
    const TqmHandle held = FileOps().OpenRead(path, TqmOpenFlags::NonBlock);
    if (held >= 0 && HoldAgainstWriters(held) == -EAGAIN) {
        FileOps().Close(held);
        return kStillWritten;
    }
    std::string why = DisposeHeld(path, converted, renameTo);
    if (held >= 0)
        FileOps().Close(held);
    return why;
}

} // namespace lc
