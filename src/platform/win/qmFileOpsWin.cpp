// The file-system operations over Windows' wide API.
#define _CRT_RAND_S
#include "platform/qmFileOps.h"
#include "platform/qmFileOpsSystem.h"
#include "platform/qmFolderReader.h"
#include "platform/win/qmWinFiles.h"

#include <cerrno>
#include <cstdlib>
#include <io.h>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace lc {

namespace {

// A link opened as itself with FILE_FLAG_OPEN_REPARSE_POINT is refused as O_NOFOLLOW refuses
// it; other reparse points (placeholders of cloud files, deduplicated files) are files.
int RefuseLink(HANDLE handle) {
    TqmFileStatus status;
    if (const int err = StatusOf(handle, true, status);
        err < 0 || status.Kind == TqmFileKind::Link) {
        ::CloseHandle(handle);
        return err < 0 ? err : -ELOOP;
    }
    return 0;
}

int Done(BOOL ok) {
    return ok ? 0 : LastError();
}

// The holds against writers taken on open files, closed with them: Windows keeps a file from
// writers by a second handle that shares it with readers only.
std::mutex gHoldsLock;
std::unordered_map<TqmHandle, HANDLE> gHolds;

void DropHold(TqmHandle fd) {
    const std::lock_guard guard(gHoldsLock);
    if (const auto it = gHolds.find(fd); it != gHolds.end()) {
        ::CloseHandle(it->second);
        gHolds.erase(it);
    }
}

constexpr DWORD kLargestTransfer = 1u << 30;

} // namespace

std::uint64_t SystemSeed() {
    unsigned int high = 0;
    unsigned int low = 0;
    if (::rand_s(&high) == 0 && ::rand_s(&low) == 0)
        return static_cast<std::uint64_t>(high) << 32 | low;
    // The names need only differ, and the exclusive create refuses one that is taken.
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart) ^
           static_cast<std::uint64_t>(::GetCurrentProcessId()) << 40 ^
           reinterpret_cast<std::uintptr_t>(&now);
}

TqmFileTime CoarseNow() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    return TimeOf(static_cast<LONGLONG>(static_cast<ULONGLONG>(now.dwHighDateTime) << 32 |
                                        now.dwLowDateTime));
}

int TqmSystemFileOps::OpenRead(const std::string& path, TqmOpenFlags flags) {
    const bool noFollow = Has(flags, TqmOpenFlags::NoFollow);
    const HANDLE handle =
        OpenEntry(path, GENERIC_READ, OPEN_EXISTING, noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    if (noFollow)
        if (const int err = RefuseLink(handle); err < 0)
            return err;
    if (Has(flags, TqmOpenFlags::Folder)) {
        TqmFileStatus status;
        if (const int err = StatusOf(handle, false, status);
            err < 0 || status.Kind != TqmFileKind::Folder) {
            ::CloseHandle(handle);
            return err < 0 ? err : -ENOTDIR;
        }
    }
    return HandleFor(handle);
}

int TqmSystemFileOps::CreateNameless(const std::string&, std::uint32_t) {
    return -EOPNOTSUPP; // Windows has no file without a name
}

int TqmSystemFileOps::CreateExclusive(const std::string& path, std::uint32_t) {
    // CREATE_NEW fails on any entry with the name, a link included, which it never follows.
    // The permission bits are not Windows': a new file takes its folder's access list.
    return HandleFor(::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int TqmSystemFileOps::NameNameless(TqmHandle, const std::string&) {
    return -EOPNOTSUPP;
}

int TqmSystemFileOps::Link(const std::string& from, const std::string& to) {
    return Done(::CreateHardLinkW(WidePath(to).c_str(), WidePath(from).c_str(), nullptr));
}

int TqmSystemFileOps::Rename(const std::string& from, const std::string& to) {
    return Done(
        ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING));
}

int TqmSystemFileOps::RenameNoReplace(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a taken name, as the file system
    // compares names: one differing only in case is taken where it folds case. Without
    // MOVEFILE_COPY_ALLOWED it never copies to another volume.
    return Done(::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), 0));
}

int TqmSystemFileOps::Exchange(const std::string& a, const std::string& b) {
    // Windows cannot swap two names in one step. ReplaceFileW puts b's file under a private
    // name and a's file under b; a's name then takes b's file. Neither file is ever removed,
    // so a caller that finds the wrong one under a can swap them back.
    const std::string backup = PrivateName(a.substr(0, a.find_last_of("\\/") + 1), ".old");
    if (!::ReplaceFileW(WidePath(b).c_str(), WidePath(a).c_str(), WidePath(backup).c_str(),
                        REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                        nullptr)) {
        const DWORD error = ::GetLastError();
        // b's file went under the backup name and a's could not follow: b's goes back.
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            ::MoveFileExW(WidePath(backup).c_str(), WidePath(b).c_str(), 0);
        return -ErrnoOf(error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                                error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 ||
                                error == ERROR_UNABLE_TO_REMOVE_REPLACED
                            ? ERROR_ACCESS_DENIED
                            : error);
    }
    return Done(::MoveFileExW(WidePath(backup).c_str(), WidePath(a).c_str(), 0));
}

int TqmSystemFileOps::Unlink(const std::string& path) {
    return Done(::DeleteFileW(WidePath(path).c_str()));
}

int TqmSystemFileOps::Stat(const std::string& path, TqmFileStatus& status) {
    return StatusAt(path, false, status);
}

int TqmSystemFileOps::Lstat(const std::string& path, TqmFileStatus& status) {
    return StatusAt(path, true, status);
}

int TqmSystemFileOps::Fstat(TqmHandle fd, TqmFileStatus& status) {
    const HANDLE handle = HandleOf(fd);
    return handle == INVALID_HANDLE_VALUE ? -EBADF : StatusOf(handle, false, status);
}

int TqmSystemFileOps::SyncFs(const std::string& path) {
    // Flushing a whole volume needs an administrator's rights. Every text is flushed by itself
    // and read back before its source goes instead (FlushNeedsProof holds for every folder
    // here), so this only tells that the file system is still there.
    return ::GetFileAttributesW(WidePath(path).c_str()) == INVALID_FILE_ATTRIBUTES ? LastError()
                                                                                   : 0;
}

int TqmSystemFileOps::Close(TqmHandle fd) {
    DropHold(fd);
    return ::_close(fd) == 0 ? 0 : -errno;
}

int TqmSystemFileOps::SetTimes(const std::string& path, TqmFileTime accessed,
                               TqmFileTime modified) {
    const HANDLE handle = OpenEntry(path, FILE_WRITE_ATTRIBUTES, OPEN_EXISTING, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    const FILETIME access = FileTimeOf(accessed);
    const FILETIME write = FileTimeOf(modified);
    const int err = Done(::SetFileTime(handle, nullptr, &access, &write));
    ::CloseHandle(handle);
    return err;
}

int TqmSystemFileOps::ChangeMode(TqmHandle fd, std::uint32_t mode) {
    // Of the permission bits Windows has only the owner's write bit, as the read-only
    // attribute.
    const HANDLE handle = HandleOf(fd);
    FILE_BASIC_INFO basic;
    if (!::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return LastError();
    DWORD attributes = basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if ((mode & 0200) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    FILE_BASIC_INFO change{};
    change.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return Done(::SetFileInformationByHandle(handle, FileBasicInfo, &change, sizeof change));
}

std::int64_t TqmSystemFileOps::Read(TqmHandle fd, char* buffer, size_t size) {
    DWORD got = 0;
    const DWORD want = size < kLargestTransfer ? static_cast<DWORD>(size) : kLargestTransfer;
    if (::ReadFile(HandleOf(fd), buffer, want, &got, nullptr))
        return got;
    const DWORD error = ::GetLastError();
    // A pipe whose writer is gone has ended, as a POSIX read tells it.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
        return 0;
    return -ErrnoOf(error);
}

TqmFolderReader TqmSystemFileOps::ListFolder(const std::string& folder) {
    return TqmFolderReader(folder);
}

int TqmSystemFileOps::MakeFolder(const std::string& path, std::uint32_t) {
    return Done(::CreateDirectoryW(WidePath(path).c_str(), nullptr));
}

int TqmSystemFileOps::OpenWrite(const std::string& path, TqmWriteOpen how, bool noFollow,
                                std::uint32_t) {
    const bool append = how == TqmWriteOpen::Append || how == TqmWriteOpen::AppendExisting;
    // Appending: with no right to write anywhere but at the end, every write goes there, as
    // with O_APPEND, whoever else writes the file.
    const DWORD access =
        FILE_READ_ATTRIBUTES | SYNCHRONIZE | (append ? FILE_APPEND_DATA : GENERIC_WRITE);
    const DWORD disposition = how == TqmWriteOpen::AppendExisting ? OPEN_EXISTING
                              : how == TqmWriteOpen::New          ? CREATE_NEW
                                                                  : OPEN_ALWAYS;
    const HANDLE handle = ::CreateFileW(
        WidePath(path).c_str(), access, kShareAll, nullptr, disposition,
        FILE_ATTRIBUTE_NORMAL | (noFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    if (noFollow)
        if (const int err = RefuseLink(handle); err < 0)
            return err;
    // Emptied here rather than by CREATE_ALWAYS, which also takes the file's attributes away
    // (and refuses a hidden one).
    if (how == TqmWriteOpen::Truncate && !::SetEndOfFile(handle)) {
        const int err = LastError();
        ::CloseHandle(handle);
        return err;
    }
    return HandleFor(handle);
}

int TqmSystemFileOps::Write(TqmHandle fd, std::string_view bytes) {
    const HANDLE handle = HandleOf(fd);
    for (size_t done = 0; done < bytes.size();) {
        const size_t left = bytes.size() - done;
        DWORD wrote = 0;
        if (!::WriteFile(handle, bytes.data() + done,
                         left < kLargestTransfer ? static_cast<DWORD>(left) : kLargestTransfer,
                         &wrote, nullptr))
            return LastError();
        done += wrote;
    }
    return 0;
}

int TqmSystemFileOps::Sync(TqmHandle fd) {
    return Done(::FlushFileBuffers(HandleOf(fd)));
}

namespace {

// The path of an open entry from its name on its volume, after the volume's root as `path`
// names it: for a system that names no final path past MAX_PATH (Wine), where only a link to
// another volume would make it differ.
int NameOnVolume(HANDLE handle, const std::string& path, std::string& resolved) {
    std::vector<DWORD> info((sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t)) / sizeof(DWORD));
    if (!::GetFileInformationByHandleEx(handle, FileNameInfo, info.data(),
                                        static_cast<DWORD>(info.size() * sizeof(DWORD))))
        return LastError();
    const auto* name = reinterpret_cast<const FILE_NAME_INFO*>(info.data());
    const std::wstring full = LongWidePath(path);
    std::wstring root;
    if (full.starts_with(L"\\\\?\\UNC\\")) {
        // \\?\UNC\server\share: the share is the volume
        size_t end = full.find(L'\\', 8);
        end = end == std::wstring::npos ? end : full.find(L'\\', end + 1);
        root = full.substr(0, end);
    } else if (full.starts_with(L"\\\\?\\") && full.size() >= 6 && full[5] == L':') {
        root = full.substr(0, 6);
    } else {
        return -EIO;
    }
    resolved =
        OrdinaryPath(root + std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t)));
    return 0;
}

} // namespace

int TqmSystemFileOps::RealPath(const std::string& path, std::string& resolved) {
    const HANDLE handle = OpenEntry(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    std::vector<wchar_t> name(MAX_PATH);
    DWORD size = 0;
    for (;;) {
        size = ::GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size < name.size())
            break;
        name.resize(size + 1);
    }
    const DWORD why = size == 0 ? ::GetLastError() : NO_ERROR;
    int err = 0;
    if (size != 0)
        resolved = OrdinaryPath({name.data(), size});
    else if (why == ERROR_MORE_DATA)
        err = NameOnVolume(handle, path, resolved);
    else
        err = -ErrnoOf(why);
    ::CloseHandle(handle);
    return err;
}

int HoldAgainstWriters(TqmHandle fd) {
    // A second handle that shares the file with readers only is refused while any process has
    // it open for writing, and while it is held every open for writing is refused. Unlike a
    // lease on Linux, such a writer fails at once rather than waiting for the close.
    const HANDLE held =
        ::ReOpenFile(HandleOf(fd), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, 0);
    if (held == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION ? -EAGAIN : LastError();
    const std::lock_guard guard(gHoldsLock);
    if (const auto [it, added] = gHolds.try_emplace(fd, held); !added)
        ::CloseHandle(held);
    return 0;
}

int LockNow(TqmHandle fd) {
    // Windows' locks keep everyone else from the bytes they cover, so the lock covers a byte
    // far past any file's end: readers are never held up, and a second lock is refused as
    // flock refuses it. The close releases it, also a killed process's.
    OVERLAPPED beyond{};
    beyond.Offset = 0xFFFFFFFEu;
    beyond.OffsetHigh = 0x7FFFFFFFu;
    if (::LockFileEx(HandleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &beyond))
        return 0;
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? -EWOULDBLOCK : LastError();
}

size_t DescriptorLimit() {
    // The layer's descriptors are the C runtime's, which has room for this many at once.
    return 8192;
}

} // namespace lc
