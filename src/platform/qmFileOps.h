// The file-system operations the engine needs, behind one interface that tests can replace.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace lc {

class TqmFolderReader;

// The kinds of operation, so that a test can fail or interrupt the Nth call of one kind.
enum class TqmFsOp {
    OpenRead,        // open an existing file for reading
    CreateNameless,  // a new file with no name yet, in a folder
    CreateExclusive, // a new file under a name nobody has
    NameNameless,    // give a nameless file its name, never replacing
    Link,            // a second name for a file, never replacing
    Rename,          // move, replacing what has the new name
    RenameNoReplace, // move, failing when the new name is taken
    Exchange,        // swap two names atomically
    Unlink,
    Stat,  // links followed
    Lstat, // links not followed
    Fstat,
    SyncFs, // everything written to the file system holding a path
    Close,
    SetTimes,
    ChangeMode,
    Read,
    ListFolder,
    Count
};

// A file's identity: it stays with the file whatever its name becomes.
struct TqmFileId {
    dev_t Dev = 0;
    ino_t Ino = 0;
    bool operator==(const TqmFileId&) const = default;
};

struct TqmFileIdHash {
    size_t operator()(const TqmFileId& id) const {
        return static_cast<size_t>(id.Ino * 0x9E3779B97F4A7C15ull ^ id.Dev);
    }
};

inline TqmFileId IdOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

// Each operation returns what the system call returns on success (a descriptor, or 0) and the
// negated errno on failure, so that a failure can be handed on or injected without errno.
class IFileOps {
public:
    virtual ~IFileOps() = default;

    // O_RDONLY | O_CLOEXEC | `flags` (O_NONBLOCK, O_DIRECTORY, O_NOFOLLOW ...).
    virtual int OpenRead(const std::string& path, int flags) = 0;
    virtual int CreateNameless(const std::string& folder, mode_t mode) = 0;
    // Never follows a link at `path`.
    virtual int CreateExclusive(const std::string& path, mode_t mode) = 0;
    virtual int NameNameless(int fd, const std::string& path) = 0;
    virtual int Link(const std::string& from, const std::string& to) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
    virtual int Exchange(const std::string& a, const std::string& b) = 0;
    virtual int Unlink(const std::string& path) = 0;
    virtual int Stat(const std::string& path, struct stat& st) = 0;
    virtual int Lstat(const std::string& path, struct stat& st) = 0;
    virtual int Fstat(int fd, struct stat& st) = 0;
    virtual int SyncFs(const std::string& path) = 0;
    virtual int Close(int fd) = 0;
    // Access and modification times, links followed.
    virtual int SetTimes(const std::string& path, const timespec (&times)[2]) = 0;
    virtual int ChangeMode(int fd, mode_t mode) = 0;
    // Up to `size` bytes into `buffer`: how many (0 at the end), going on after interruptions.
    virtual ssize_t Read(int fd, char* buffer, size_t size) = 0;
    // The folder's entries, with the errors met opening and listing it.
    virtual TqmFolderReader ListFolder(const std::string& folder) = 0;
};

// The operating system's own operations.
class TqmSystemFileOps : public IFileOps {
public:
    int OpenRead(const std::string& path, int flags) override;
    int CreateNameless(const std::string& folder, mode_t mode) override;
    int CreateExclusive(const std::string& path, mode_t mode) override;
    int NameNameless(int fd, const std::string& path) override;
    int Link(const std::string& from, const std::string& to) override;
    int Rename(const std::string& from, const std::string& to) override;
    int RenameNoReplace(const std::string& from, const std::string& to) override;
    int Exchange(const std::string& a, const std::string& b) override;
    int Unlink(const std::string& path) override;
    int Stat(const std::string& path, struct stat& st) override;
    int Lstat(const std::string& path, struct stat& st) override;
    int Fstat(int fd, struct stat& st) override;
    int SyncFs(const std::string& path) override;
    int Close(int fd) override;
    int SetTimes(const std::string& path, const timespec (&times)[2]) override;
    int ChangeMode(int fd, mode_t mode) override;
    ssize_t Read(int fd, char* buffer, size_t size) override;
    TqmFolderReader ListFolder(const std::string& folder) override;
};

// The time the file system stamps a change made now in `folder` with: a file whose status
// changed earlier has an older stamp, one changed later never has an older one, even where
// stamps are taken from a coarse clock. Found by changing a private file there; where that
// cannot be done, the coarse clock's time.
timespec FileSystemNow(const std::string& folder);

// Holds the open file `fd` (opened for reading only) against writers until it is closed: fails
// with -EAGAIN while any process has the file open for writing, and a writer that opens it
// meanwhile waits for the close. Another negated errno where no hold can be taken (a file of
// another user, a file system without leases): nothing can be told then.
int HoldAgainstWriters(int fd);

// Whether some process has the file at `path` open for writing, as far as a hold can tell
// (false where none can be taken).
bool OpenForWriting(const std::string& path);

// The operations in use: the system's, unless a test installed others.
IFileOps& FileOps();

// Installs `ops` for the process while it lives (tests only; not while a run is going on),
// and the previous operations again afterwards.
class TqmFileOpsScope {
public:
    explicit TqmFileOpsScope(IFileOps& ops);
    ~TqmFileOpsScope();
    TqmFileOpsScope(const TqmFileOpsScope&) = delete;
    TqmFileOpsScope& operator=(const TqmFileOpsScope&) = delete;

private:
    IFileOps* FPrevious;
};

// A name no other file in `folder` (ending with the delimiter) is likely to have, hidden, with
// `ending`; only an exclusive create or a no-replace move may claim it.
std::string PrivateName(const std::string& folder, std::string_view ending);

} // namespace lc
