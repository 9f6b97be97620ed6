// Private files put in place whole by a link or a rename.
#include "platform/qmTempFile.h"

#include "platform/qmFileSystem.h"
#include "platform/qmTempFileSystem.h"
#include "platform/qmText.h"

#include <atomic>
#include <cerrno>

namespace lc {

namespace {

std::atomic<bool> gNamelessAllowed{true};

bool NamelessFilesCanBeLinked() {
    static const bool linkable = NamelessFilesLinkable();
    return linkable && gNamelessAllowed.load(std::memory_order_relaxed);
}

// What a file system answers for an operation it does not have (FAT and exFAT have no links,
// some network and FUSE file systems no flags for rename).
bool Unsupported(int err) {
    return err == -EINVAL || err == -ENOSYS || err == -EOPNOTSUPP || err == -EPERM;
}

constexpr int kNameAttempts = 100;

} // namespace

TqmTempFile::TqmTempFile(const std::string& folder, const std::string& finalPath,
                         std::uint32_t mode)
    : FFinalPath(finalPath) {
    if (NamelessFilesCanBeLinked()) {
        FFd = FileOps().CreateNameless(folder, mode);
        if (FFd >= 0)
            return;
    }
    // A file system without nameless files, or a folder that refuses any new file, which the
    // named create then reports.
    if (const int err = OpenNamed(folder, mode); err < 0) {
        FPath.clear();
        FFd = -1;
        Fail("Cannot create file", -err);
    }
}

int TqmTempFile::OpenNamed(const std::string& folder, std::uint32_t mode) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        FPath = PrivateName(folder, ".tmp");
        FFd = FileOps().CreateExclusive(FPath, mode);
        if (FFd != -EEXIST)
            return FFd < 0 ? FFd : 0;
    }
    return -EEXIST;
}

TqmTempFile::~TqmTempFile() {
    if (FFd >= 0)
        FileOps().Close(FFd);
    if (!FPlaced && !FPath.empty())
        FileOps().Unlink(FPath);
}

void TqmTempFile::Fail(const std::string& what, int err, const std::string& path) const {
    throw EFileError(what + " \"" + (path.empty() ? FFinalPath : path) + "\". " + SystemReason(err),
                     SystemReason(err));
}

TqmFileId TqmTempFile::Id() const {
    TqmFileStatus st;
    if (const int err = FileOps().Fstat(FFd, st); err < 0)
        Fail("Cannot write file", -err);
    return st.Id;
}

void TqmTempFile::Write(std::string_view bytes) {
    if (const int err = WriteAll(FFd, bytes))
        Fail("Cannot write file", err);
}

void TqmTempFile::Sync() {
    if (const int err = FileOps().Sync(FFd); err < 0)
        Fail("Cannot write file", -err);
}

void TqmTempFile::Close() {
    if (FPath.empty())
        return;
    const int fd = FFd;
    FFd = -1;
    if (fd >= 0)
        if (const int err = FileOps().Close(fd); err < 0)
            Fail("Cannot write file", -err);
}

void TqmTempFile::NameHidden(const std::string& path) {
    const std::string folder = ExtractFilePath(path);
    int err = -EEXIST;
    std::string hidden;
    for (int attempt = 0; attempt < kNameAttempts && err == -EEXIST; ++attempt)
        err = FileOps().NameNameless(FFd, hidden = PrivateName(folder, ".tmp"));
    if (err < 0)
        Fail("Cannot create file", -err, path);
    FPath = hidden;
}

void TqmTempFile::ClosePlaced() {
    FPlaced = true;
    if (FFd >= 0)
        FileOps().Close(FFd);
    FFd = -1;
}

void TqmTempFile::PlaceReplacing(const std::string& path) {
    if (FPath.empty()) {
        const int err = FileOps().NameNameless(FFd, path);
        if (err == 0) {
            ClosePlaced();
            return;
        }
        if (err != -EEXIST)
            Fail("Cannot create file", -err, path);
        // Only a rename replaces a taken name in one step, and it needs a name to move.
        NameHidden(path);
    }
    if (const int err = FileOps().Rename(FPath, path); err < 0)
        Fail("Cannot create file", -err, path);
    ClosePlaced();
}

bool TqmTempFile::PlaceNew(const std::string& path) {
    // Whichever way the text gets its name, a taken name refuses it the same way.
    int err =
        FPath.empty() ? FileOps().NameNameless(FFd, path) : FileOps().RenameNoReplace(FPath, path);
    if (!FPath.empty() && Unsupported(err)) {
        // A hard link fails on a taken name just the same.
        err = FileOps().Link(FPath, path);
        if (err == 0)
            FileOps().Unlink(FPath);
        else if (Unsupported(err))
            return PlaceOverPlaceholder(path);
    }
    if (err == -EEXIST)
        return false;
    if (err < 0)
        Fail("Cannot create file", -err, path);
    ClosePlaced();
    return true;
}

bool TqmTempFile::PlaceOverPlaceholder(const std::string& path) {
    const int placeholder = FileOps().CreateExclusive(path, 0600);
    if (placeholder == -EEXIST)
        return false;
    if (placeholder < 0)
        Fail("Cannot create file", -placeholder, path);
    FileOps().Close(placeholder);
    if (const int err = FileOps().Rename(FPath, path); err < 0) {
        FileOps().Unlink(path);
        Fail("Cannot create file", -err, path);
    }
    ClosePlaced();
    return true;
}

bool TqmTempFile::PlaceOver(const std::string& path, TqmFileId old) {
    if (FPath.empty())
        NameHidden(path);
    const int err = FileOps().Exchange(FPath, path);
    if (err == -ENOENT)
        return PlaceNew(path); // the old file went meanwhile
    if (Unsupported(err)) {
        // Without an exchange only the look right before the rename can tell.
        TqmFileStatus now;
        const int look = FileOps().Lstat(path, now);
        if (look == -ENOENT)
            return PlaceNew(path);
        if (look < 0 || now.Id != old)
            return false;
        if (const int moved = FileOps().Rename(FPath, path); moved < 0)
            Fail("Cannot create file", -moved, path);
        ClosePlaced();
        return true;
    }
    if (err < 0)
        Fail("Cannot create file", -err, path);
    // FPath now names whatever had the final name: it goes only when it was the file meant.
    TqmFileStatus moved;
    if (FileOps().Lstat(FPath, moved) == 0 && moved.Id == old) {
        FileOps().Unlink(FPath);
        ClosePlaced();
        return true;
    }
    if (const int back = FileOps().Exchange(FPath, path); back < 0) {
        // Both files still exist; the other one is only under another name.
        FPlaced = true;
        Fail("Cannot create file", -back, path);
    }
    return false;
}

void ReplaceFileWhole(const std::string& path, std::string_view bytes) {
    TqmFileStatus st;
    const bool exists = FileOps().Lstat(path, st) == 0;
    // A device, a pipe or a socket at the path would be swapped for a file, and the next
    // program that opens it (as root, /dev/null itself) would find a file.
    if (exists && st.Kind != TqmFileKind::Regular && st.Kind != TqmFileKind::Link) {
        const std::string why = "It is not a regular file.";
        throw EFileError("Cannot create file \"" + path + "\". " + why, why);
    }
    const std::uint32_t mode = exists && st.Kind == TqmFileKind::Regular ? st.Mode : 0666;
    TqmTempFile file(ExtractFilePath(path), path, mode);
    file.Write(bytes);
    file.Sync();
    file.Close();
    file.PlaceReplacing(path);
}

void AllowNamelessTempFiles(bool allowed) {
    gNamelessAllowed.store(allowed, std::memory_order_relaxed);
}

namespace {

std::atomic<bool> gProveEveryFlush{false};

// FNV-1a: the digest only has to tell bytes a file system changed, not resist an attacker.
void AddToDigest(TqmTextDigest& digest, const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i)
        digest.Hash = (digest.Hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ull;
    digest.Size += size;
}

} // namespace

bool FlushNeedsProof(const std::string& folder) {
    return gProveEveryFlush.load(std::memory_order_relaxed) || WholeFlushUnproved(folder);
}

int DigestOf(TqmHandle file, TqmTextDigest& digest) {
    digest = {0, 0xCBF29CE484222325ull};
    char buffer[64 * 1024];
    for (std::uint64_t at = 0;;) {
        const std::int64_t n = ReadAt(file, buffer, sizeof buffer, at);
        if (n < 0)
            return static_cast<int>(n);
        if (n == 0)
            return 0;
        AddToDigest(digest, buffer, static_cast<size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
}

void ProveEveryFlush(bool every) {
    gProveEveryFlush.store(every, std::memory_order_relaxed);
}

} // namespace lc
