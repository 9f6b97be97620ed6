// Paths, errors, handles and status records between the layer's terms and Windows'.
#include "platform/win/qmWinFiles.h"

#include <cerrno>
#include <io.h>

namespace lc {

HANDLE OpenEntry(const std::string& path, DWORD access, DWORD disposition, DWORD flags) {
    return ::CreateFileW(WidePath(path).c_str(), access, kShareAll, nullptr, disposition,
                         flags | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

int StatusAt(const std::string& path, bool asLink, TqmFileStatus& status) {
    const HANDLE handle = OpenEntry(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                                    asLink ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    const int err = StatusOf(handle, asLink, status);
    ::CloseHandle(handle);
    return err;
}

std::wstring WideText(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                           static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          wide.data(), size);
    return wide;
}

namespace {

// Folders are refused 12 characters before files (room for an 8.3 name), so that bound is
// the one that keeps every call below the limit.
constexpr size_t kShortest = MAX_PATH - 12;

// Paths that go to the system as written: \\?\ (and the native \??\), \\.\ devices.
bool AsWritten(std::wstring_view path) {
    return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\??\\") ||
           path.starts_with(L"\\\\.\\");
}

bool Absolute(std::wstring_view path) {
    const auto delimiter = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    return (path.size() >= 3 && path[1] == L':' && delimiter(path[2])) ||
           (path.size() >= 2 && delimiter(path[0]) && delimiter(path[1]));
}

// Whether the system could take `path` as longer than its limit: a relative one counts the
// current folder it is taken in.
bool NearLimit(std::wstring_view path) {
    if (path.size() >= kShortest)
        return true;
    return !Absolute(path) && path.size() + ::GetCurrentDirectoryW(0, nullptr) >= kShortest;
}

// `path` absolute and in the \\?\ form, or as it was when the system cannot make it so (it
// then says why at the call).
std::wstring Extended(std::wstring path) {
    if (path.empty() || AsWritten(path))
        return path;
    // The prefix turns off the system's own handling of ".", "..", "/" and trailing dots, so
    // that is done first, by the call that does it for every short path.
    std::wstring full(path.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return path;
        const bool fits = n < full.size();
        full.resize(n);
        if (fits)
            break;
    }
    if (AsWritten(full))
        return full; // a device name (NUL, CON) stays the device
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

} // namespace

std::wstring WidePath(const std::string& utf8) {
    if (utf8.empty())
        return L".";
    std::wstring wide = WideText(utf8);
    return NearLimit(wide) ? Extended(std::move(wide)) : wide;
}

std::string OrdinaryPath(std::wstring_view path) {
    if (path.starts_with(L"\\\\?\\UNC\\"))
        return "\\\\" + Utf8Of(path.data() + 8, path.size() - 8);
    if (path.starts_with(L"\\\\?\\"))
        path.remove_prefix(4);
    return Utf8Of(path.data(), path.size());
}

std::wstring LongWidePath(const std::string& utf8) {
    return Extended(utf8.empty() ? std::wstring(L".") : WideText(utf8));
}

std::string Utf8Of(const wchar_t* wide, size_t size) {
    if (size == 0)
        return {};
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(size), nullptr, 0,
                                            nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(size), utf8.data(), bytes, nullptr,
                              nullptr);
    return utf8;
}

int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_DELETE_PENDING:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_CALL_NOT_IMPLEMENTED:
        return EOPNOTSUPP;
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    default:
        return EIO;
    }
}

int LastError() {
    return -ErrnoOf(::GetLastError());
}

HANDLE HandleOf(TqmHandle file) {
    return file < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(file));
}

int HandleFor(HANDLE handle) {
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    // Binary: the layer reads and writes bytes, never through the runtime's text mode.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd < 0) {
        ::CloseHandle(handle);
        return -EMFILE;
    }
    return fd;
}

TqmFileTime TimeOf(LONGLONG stamp) {
    constexpr LONGLONG kPerSecond = 10'000'000;
    constexpr LONGLONG kFrom1601To1970 = 11'644'473'600LL;
    LONGLONG seconds = stamp / kPerSecond;
    LONGLONG rest = stamp % kPerSecond;
    if (rest < 0) {
        rest += kPerSecond;
        --seconds;
    }
    return {seconds - kFrom1601To1970, static_cast<std::int32_t>(rest * 100)};
}

FILETIME FileTimeOf(TqmFileTime time) {
    const auto stamp =
        static_cast<ULONGLONG>((time.Sec + 11'644'473'600LL) * 10'000'000LL + time.Nsec / 100);
    FILETIME out;
    out.dwLowDateTime = static_cast<DWORD>(stamp);
    out.dwHighDateTime = static_cast<DWORD>(stamp >> 32);
    return out;
}

int StatusOf(HANDLE handle, bool asLink, TqmFileStatus& status) {
    const DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
        return LastError();
    if (type != FILE_TYPE_DISK) {
        // A console or a pipe: it has no identity, no size and no times to tell.
        status = {};
        status.Kind = TqmFileKind::Other;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    if (!::GetFileInformationByHandle(handle, &info) ||
        !::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return LastError();
    status.Id = {info.dwVolumeSerialNumber,
                 static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    status.Size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    const DWORD attributes = info.dwFileAttributes;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool link =
        asLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) &&
        (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT);
    status.Kind = link                                           ? TqmFileKind::Link
                  : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TqmFileKind::Folder
                                                                 : TqmFileKind::Regular;
    // Windows keeps access in lists, not bits: what the read-only attribute allows, for all.
    status.Mode = status.Kind == TqmFileKind::Folder            ? 0777
                  : (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444
                                                                : 0666;
    status.Modified = TimeOf(basic.LastWriteTime.QuadPart);
    status.Changed = TimeOf(basic.ChangeTime.QuadPart);
    status.Accessed = TimeOf(basic.LastAccessTime.QuadPart);
    status.Links = info.nNumberOfLinks;
    return 0;
}

} // namespace lc
