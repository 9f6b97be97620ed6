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

// The aside's name: ".lumetra-", 12 private characters, then "-NAME.src" where that fits.
constexpr std::string_view kAsideStart = ".lumetra-";
constexpr size_t kAsidePrivate = 12;
constexpr std::string_view kAsideEnd = ".src";
constexpr size_t kNameMax = 255;

// Carries the source's name, so that whoever finds it after a killed run can put it back.
std::string AsideName(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const size_t length = kAsideStart.size() + kAsidePrivate + 1 + name.size() + kAsideEnd.size();
    return PrivateName(ExtractFilePath(path),
                       length <= kNameMax ? "-" + name + std::string(kAsideEnd) : kAsideEnd);
}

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
    const std::string aside = AsideName(path);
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

bool IsAside(std::string_view name) {
    return name.size() >= kAsideStart.size() + kAsidePrivate + kAsideEnd.size() &&
           name.starts_with(kAsideStart) && name.ends_with(kAsideEnd);
}

std::string AsideOwner(std::string_view name) {
    const size_t from = kAsideStart.size() + kAsidePrivate + 1;
    if (!IsAside(name) || name.size() <= from + kAsideEnd.size() || name[from - 1] != '-')
        return {};
    return std::string(name.substr(from, name.size() - from - kAsideEnd.size()));
}

TqmAsideFound PutAsideBack(const std::string& folder, const std::string& name) {
    const std::string aside = folder + name;
    const std::string owner = AsideOwner(name);
    const TqmHandle fd = FileOps().OpenRead(aside, TqmOpenFlags::NonBlock | TqmOpenFlags::NoFollow);
    if (fd < 0)
        return {}; // gone meanwhile: its run finished it
    // A run still at work holds the lock of its aside until it is done with it; where no lock
    // can be had (NFS takes no exclusive lock of a file opened for reading), nobody can tell.
    TqmAsideFound found;
    if (const int locked = LockNow(fd); locked == -EWOULDBLOCK) {
        // left alone
    } else if (locked < 0) {
        found.Said = "it is kept: whether a run is still at work with it cannot be told: " +
                     SystemReason(-locked);
    } else if (owner.empty()) {
        found.Said =
            "it is kept: a source moved aside by an older run, whose name it does not tell";
    } else if (const int err = FileOps().RenameNoReplace(aside, folder + owner); err < 0) {
        found.Said =
            "it is kept: it could not be put back as \"" + owner + "\": " + SystemReason(-err);
    } else {
        found.PutBack = true;
        found.Said = "put back as \"" + owner + "\", moved aside by a run that ended first";
    }
    FileOps().Close(fd);
    return found;
}

std::string DisposeSource(const std::string& path, const TqmFileStatus& converted,
                          const std::string& renameTo, bool claimed) {
    // A writer still at work would lose what it writes next; one that opens the file while it
    // is held waits until it has gone. Where no hold can be taken, the checks below still
    // tell a changed file.
    const TqmHandle held = FileOps().OpenRead(path, TqmOpenFlags::NonBlock);
    const auto release = [&] {
        if (held >= 0)
            FileOps().Close(held);
    };
    if (held >= 0 && HoldAgainstWriters(held) == -EAGAIN) {
        release();
        return kStillWritten;
    }
    // Locked while it is moved aside, so that another run finding the aside leaves it alone;
    // a claimed source is locked already, and a second lock of this run's would be refused.
    if (!claimed && held >= 0 && LockNow(held) == -EWOULDBLOCK) {
        release();
        return kTakenByAnotherRun;
    }
    std::string why;
    try {
        why = DisposeHeld(path, converted, renameTo);
    } catch (...) {
        // A hold left behind would keep the source from every later run, and on Windows from
        // being removed by anyone at all.
        release();
        throw;
    }
    release();
    return why;
}

} // namespace lc
