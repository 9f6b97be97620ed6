// A file written under a private name in its folder and put in place whole, by one rename.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace lc {

// Created exclusively under an unpredictable hidden name in `folder`, so nobody can plant it
// beforehand and no reader ever sees a half-written file under the final name. Unless it was
// placed, the destructor removes it: every failure leaves nothing behind.
class TqmTempFile {
public:
    // `folder` ends with the delimiter; the file gets the permission bits `mode` less the
    // umask, as any new file. Throws EFileError("Cannot create file ...") naming `finalPath`,
    // the path the caller means to write.
    TqmTempFile(const std::string& folder, const std::string& finalPath, mode_t mode = 0666);
    ~TqmTempFile();
    TqmTempFile(const TqmTempFile&) = delete;
    TqmTempFile& operator=(const TqmTempFile&) = delete;

    int Fd() const { return FFd; }
    const std::string& Path() const { return FPath; }

    // Appends the bytes. Throws EFileError naming `finalPath`.
    void Write(std::string_view bytes);
    // Flushes the contents to the disk. Throws EFileError naming `finalPath`.
    void Sync();
    // Closes the descriptor. Throws EFileError naming `finalPath` when the close reports a
    // late write error.
    void Close();
    // Renames the closed file to `path`, replacing whatever entry has that name (a link is
    // replaced, never followed). Throws EFileError.
    void PlaceReplacing(const std::string& path);
    // Renames the closed file to `path` only when no entry has that name; false when one has.
    // Throws EFileError for other failures.
    bool PlaceNew(const std::string& path);

private:
    [[noreturn]] void Fail(const std::string& what, int err) const;

    std::string FPath;
    std::string FFinalPath;
    int FFd = -1;
    bool FPlaced = false;
};

// Flushes a folder's entries (a rename into it) to the disk; false when that failed.
bool SyncFolder(const std::string& folder);

} // namespace lc
