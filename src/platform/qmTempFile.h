// A file written out of sight in its folder and put in place whole, by one link or rename.
#pragma once

#include "platform/qmFileOps.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lc {

// Where the file system allows it the file has no name at all until it is placed (O_TMPFILE),
// so a killed run leaves nothing behind and placing it is one link instead of a create and a
// rename. Elsewhere it is created exclusively under an unpredictable hidden name in `folder`,
// so nobody can plant it beforehand. Either way no reader ever sees a half-written file under
// the final name, and unless it was placed the destructor removes it: every failure leaves
// nothing behind. All its operations go through FileOps().
class TqmTempFile {
public:
    // `folder` ends with the delimiter; the file gets the permission bits `mode` less the
    // umask, as any new file. Throws EFileError("Cannot create file ...") naming `finalPath`,
    // the path the caller means to write.
    TqmTempFile(const std::string& folder, const std::string& finalPath, std::uint32_t mode = 0666);
    ~TqmTempFile();
    TqmTempFile(const TqmTempFile&) = delete;
    TqmTempFile& operator=(const TqmTempFile&) = delete;

    TqmHandle Fd() const { return FFd; }
    // The file's identity, while it is open; it keeps it under whatever name it is placed.
    // Throws EFileError.
    TqmFileId Id() const;

    // Appends the bytes. Throws EFileError naming `finalPath`.
    void Write(std::string_view bytes);
    // Puts what was written on the disk before the file is placed, so that a crash leaves the
    // old file or the new one whole, never an empty one under the name. Throws EFileError
    // naming `finalPath`.
    void Sync();
    // Ends the writing. Throws EFileError naming `finalPath` when closing a named file reports
    // a late write error; a nameless one stays open until it is placed, which needs it.
    void Close();
    // Puts the file in place under `path`, replacing whatever entry has that name (a link is
    // replaced, never followed). Throws EFileError.
    void PlaceReplacing(const std::string& path);
    // Puts the file in place under `path` only when no entry has that name, as the file
    // system itself decides (so a name differing only in case is taken where the file system
    // folds case); false when one has. Throws EFileError for other failures.
    bool PlaceNew(const std::string& path);
    // Puts the file in place under `path` in place of the file `old` that had that name when
    // the caller looked, and of no other: false, with nothing replaced, when another file has
    // the name by then. Throws EFileError.
    bool PlaceOver(const std::string& path, TqmFileId old);

private:
    // Throws EFileError naming `path`, the name that failed, or else `finalPath`.
    [[noreturn]] void Fail(const std::string& what, int err, const std::string& path = {}) const;
    // Opens a file under an unpredictable hidden name in `folder`; 0 or the negated errno.
    int OpenNamed(const std::string& folder, std::uint32_t mode);
    // Gives the nameless file a hidden name in `path`'s folder, which it then has as FPath.
    void NameHidden(const std::string& path);
    // Where neither a no-replace rename nor a link is to be had: the final name is claimed
    // by an exclusive create, and the text renamed over that placeholder.
    bool PlaceOverPlaceholder(const std::string& path);
    // The nameless file's descriptor is no longer needed once it has a name.
    void ClosePlaced();

    std::string FPath; // empty for a nameless file
    std::string FFinalPath;
    TqmHandle FFd = -1;
    bool FPlaced = false;
};

// Gives the file `path` the content `bytes`, whole: written to a private file in its folder
// (which must exist), put on the disk and then in its place, so that no reader sees half of it and
// a link at `path` is replaced, never followed. The new file has the permission bits of the regular
// file it replaces, else 0666 less the umask. A device, pipe or socket at `path` is never
// replaced: EFileError, as for every other failure.
void ReplaceFileWhole(const std::string& path, std::string_view bytes);

// Whether new files are made nameless where the file system allows it (on by default); the
// tests turn it off to check the named way too.
void AllowNamelessTempFiles(bool allowed);

// What a text holds, to tell it again after the file system has had it: its size and a
// 64-bit digest of its bytes.
struct TqmTextDigest {
    std::uint64_t Size = 0;
    std::uint64_t Hash = 0;
    bool operator==(const TqmTextDigest&) const = default;
};

// Whether a flush of the whole file system (syncfs) is not known to put a text in `folder` on
// the disk: FUSE and network file systems, whose daemon or server answers for that. There a
// text is flushed by itself and read back before its source goes.
bool FlushNeedsProof(const std::string& folder);

// The digest of the open file's bytes from its start (read at its position 0, not moving it);
// a negated errno when it cannot be read.
int DigestOf(TqmHandle file, TqmTextDigest& digest);

// Flushes the file at `path` by itself, drops what the system caches of it and reads it back
// from the file system: 0 when it holds `expected`, -EIO when it holds anything else, another
// negated errno when it cannot be flushed or read.
int ProveOnDisk(const std::string& path, const TqmTextDigest& expected);

// Tests only: every file system is treated as one whose flush needs proof.
void ProveEveryFlush(bool every);

} // namespace lc
