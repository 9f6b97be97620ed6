// The file-system operations the engine needs, behind one interface that tests can replace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
    MakeFolder,
    OpenWrite, // open or create a file for writing under its name
    Write,
    Sync, // one file's data and status on the disk
    RealPath,
    Count
};

// A file's identity: it stays with the file whatever its name becomes. The device and inode
// here; the volume's serial number and the file index on Windows.
struct TqmFileId {
    std::uint64_t Volume = 0;
    std::uint64_t Index = 0;
    bool operator==(const TqmFileId&) const = default;
};

struct TqmFileIdHash {
    size_t operator()(const TqmFileId& id) const {
        return static_cast<size_t>(id.Index * 0x9E3779B97F4A7C15ull ^ id.Volume);
    }
};

// A time stamp of the file system, to the nanosecond where it keeps that.
struct TqmFileTime {
    std::int64_t Sec = 0;
    std::int32_t Nsec = 0;
    // clang-tidy 14 takes the 0 its defaulted comparison is compared with for a null pointer.
    auto operator<=>(const TqmFileTime&) const = default; // NOLINT(modernize-use-nullptr)
};

enum class TqmFileKind { Regular, Folder, Link, Other };

// What the file system tells about an entry.
struct TqmFileStatus {
    TqmFileId Id;
    std::uint64_t Size = 0;
    TqmFileKind Kind = TqmFileKind::Other;
    std::uint32_t Mode = 0; // the permission bits (07777)
    TqmFileTime Modified;
    TqmFileTime Changed; // the status's last change
    TqmFileTime Accessed;
    std::uint64_t Links = 0;
};

// An open file as the layer hands it out: a descriptor, which on Windows is the C runtime's
// over the file's handle. Negative values are never handles.
using TqmHandle = int;
// The process's standard streams, as handles.
inline constexpr TqmHandle kStandardInput = 0;
inline constexpr TqmHandle kStandardOutput = 1;
inline constexpr TqmHandle kStandardError = 2;

// How a file is opened for reading, besides that.
enum class TqmOpenFlags : std::uint32_t {
    None = 0,
    NonBlock = 1, // a pipe or device never holds the opener
    Folder = 2,   // only a folder opens
    NoFollow = 4, // a link at the path is not followed
};
constexpr TqmOpenFlags operator|(TqmOpenFlags a, TqmOpenFlags b) {
    return static_cast<TqmOpenFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool Has(TqmOpenFlags set, TqmOpenFlags flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// What opening a file for writing does with the file it finds, or when it finds none.
enum class TqmWriteOpen {
    Truncate,       // created when missing, emptied when not
    Append,         // created when missing, written at its end
    AppendExisting, // an existing file only, written at its end
    New,            // created, failing when the name is taken
};

// Each operation returns what the system call returns on success (a handle, or 0) and the
// negated errno on failure (the Windows half maps its errors onto errno values), so that a
// failure can be handed on or injected without errno.
class IFileOps {
public:
    virtual ~IFileOps() = default;

    // Never inherited by a child process.
    virtual int OpenRead(const std::string& path, TqmOpenFlags flags) = 0;
    // Both creates open for reading too, so that what was written can be read back.
    virtual int CreateNameless(const std::string& folder, std::uint32_t mode) = 0;
    // Never follows a link at `path`.
    virtual int CreateExclusive(const std::string& path, std::uint32_t mode) = 0;
    virtual int NameNameless(TqmHandle file, const std::string& path) = 0;
    virtual int Link(const std::string& from, const std::string& to) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
    virtual int Exchange(const std::string& a, const std::string& b) = 0;
    virtual int Unlink(const std::string& path) = 0;
    virtual int Stat(const std::string& path, TqmFileStatus& status) = 0;
    virtual int Lstat(const std::string& path, TqmFileStatus& status) = 0;
    virtual int Fstat(TqmHandle file, TqmFileStatus& status) = 0;
    virtual int SyncFs(const std::string& path) = 0;
    virtual int Close(TqmHandle file) = 0;
    // Access and modification times, links followed.
    virtual int SetTimes(const std::string& path, TqmFileTime accessed, TqmFileTime modified) = 0;
    virtual int ChangeMode(TqmHandle file, std::uint32_t mode) = 0;
    // Up to `size` bytes into `buffer`: how many (0 at the end), going on after interruptions.
    virtual std::int64_t Read(TqmHandle file, char* buffer, size_t size) = 0;
    // The folder's entries, with the errors met opening and listing it.
    virtual TqmFolderReader ListFolder(const std::string& folder) = 0;
    // One folder, whose parent exists; the permission bits less the umask.
    virtual int MakeFolder(const std::string& path, std::uint32_t mode) = 0;
    // Never inherited by a child process; `noFollow`: a link at `path` is not opened.
    virtual int OpenWrite(const std::string& path, TqmWriteOpen how, bool noFollow,
                          std::uint32_t mode) = 0;
    // All of `bytes`, going on after interruptions and short writes: 0 or the negated errno.
    virtual int Write(TqmHandle file, std::string_view bytes) = 0;
    virtual int Sync(TqmHandle file) = 0;
    // The location of what `path` names with every link resolved.
    virtual int RealPath(const std::string& path, std::string& resolved) = 0;
};

// The operating system's own operations.
class TqmSystemFileOps : public IFileOps {
public:
    int OpenRead(const std::string& path, TqmOpenFlags flags) override;
    int CreateNameless(const std::string& folder, std::uint32_t mode) override;
    int CreateExclusive(const std::string& path, std::uint32_t mode) override;
    int NameNameless(TqmHandle file, const std::string& path) override;
    int Link(const std::string& from, const std::string& to) override;
    int Rename(const std::string& from, const std::string& to) override;
    int RenameNoReplace(const std::string& from, const std::string& to) override;
    int Exchange(const std::string& a, const std::string& b) override;
    int Unlink(const std::string& path) override;
    int Stat(const std::string& path, TqmFileStatus& status) override;
    int Lstat(const std::string& path, TqmFileStatus& status) override;
    int Fstat(TqmHandle file, TqmFileStatus& status) override;
    int SyncFs(const std::string& path) override;
    int Close(TqmHandle file) override;
    int SetTimes(const std::string& path, TqmFileTime accessed, TqmFileTime modified) override;
    int ChangeMode(TqmHandle file, std::uint32_t mode) override;
    std::int64_t Read(TqmHandle file, char* buffer, size_t size) override;
    TqmFolderReader ListFolder(const std::string& folder) override;
    int MakeFolder(const std::string& path, std::uint32_t mode) override;
    int OpenWrite(const std::string& path, TqmWriteOpen how, bool noFollow,
                  std::uint32_t mode) override;
    int Write(TqmHandle file, std::string_view bytes) override;
    int Sync(TqmHandle file) override;
    int RealPath(const std::string& path, std::string& resolved) override;
};

// The time the file system stamps a change made now in `folder` with: a file whose status
// changed earlier has an older stamp, one changed later never has an older one, even where
// stamps are taken from a coarse clock. Found by changing a private file there; where that
// cannot be done, the coarse clock's time.
TqmFileTime FileSystemNow(const std::string& folder);

// Holds the open file (opened for reading only) against writers until it is closed: fails
// with -EAGAIN while any process has the file open for writing, and a writer that opens it
// meanwhile waits for the close. Another negated errno where no hold can be taken (a file of
// another user, a file system without leases): nothing can be told then.
int HoldAgainstWriters(TqmHandle file);

// Takes the exclusive lock (flock) of the open file without waiting: -EWOULDBLOCK while
// another descriptor holds it. Released by the close, also by a killed process's.
int LockNow(TqmHandle file);

// How many descriptors this process may have open at once (its soft limit).
size_t DescriptorLimit();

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
// Whether a file name is one PrivateName makes: a run's text in the making, or a source moved
// aside, which is never a document of its own.
bool IsPrivateName(std::string_view name);

} // namespace lc
