// The file-system helpers that ask Windows itself: the words for an error, birth times, locks
// of folders.
#include "platform/qmFileSystem.h"
#include "platform/win/qmWinFiles.h"

#include <cerrno>
#include <cstring>

namespace lc {

std::string SystemReason(int err) {
    // The C library's own words, so that a message reads the same as on Linux; Windows'
    // runtime has other words for some and none for the later POSIX ones.
    switch (err) {
    case EPERM:
        return "Operation not permitted";
    case ENOENT:
        return "No such file or directory";
    case EIO:
        return "Input/output error";
    case EBADF:
        return "Bad file descriptor";
    case EAGAIN:
        return "Resource temporarily unavailable";
    case ENOMEM:
        return "Cannot allocate memory";
    case EACCES:
        return "Permission denied";
    case EBUSY:
        return "Device or resource busy";
    case EEXIST:
        return "File exists";
    case EXDEV:
        return "Invalid cross-device link";
    case ENOTDIR:
        return "Not a directory";
    case EISDIR:
        return "Is a directory";
    case EINVAL:
        return "Invalid argument";
    case EMFILE:
        return "Too many open files";
    case ENOSPC:
        return "No space left on device";
    case EROFS:
        return "Read-only file system";
    case EPIPE:
        return "Broken pipe";
    case ENAMETOOLONG:
        return "File name too long";
    case ENOSYS:
        return "Function not implemented";
    case ENOTEMPTY:
        return "Directory not empty";
    case EILSEQ:
        return "Invalid or incomplete multibyte or wide character";
    case ELOOP:
        return "Too many levels of symbolic links";
    case EOPNOTSUPP:
        return "Operation not supported";
    default: {
        char buf[256];
        return ::strerror_s(buf, sizeof buf, err) == 0 ? std::string(buf)
                                                       : "Unknown error " + std::to_string(err);
    }
    }
}

bool EntryTime(const std::string& path, bool creation, std::time_t& seconds) {
    const HANDLE handle =
        OpenEntry(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FILE_BASIC_INFO basic;
    const bool read =
        ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) != 0;
    ::CloseHandle(handle);
    if (read)
        seconds = static_cast<std::time_t>(
            TimeOf(creation ? basic.CreationTime.QuadPart : basic.LastWriteTime.QuadPart).Sec);
    return read;
}

TqmFolderLock::TqmFolderLock(const std::string& folder) {
    // A folder cannot be locked as a file is: processes take turns on a mutex named after the
    // folder's identity, which every name of the folder shares.
    TqmFileStatus st;
    if (StatusAt(folder, false, st) != 0)
        return;
    const std::wstring name = L"Local\\lumetra-converter-folder-" + std::to_wstring(st.Id.Volume) +
                              L"-" + std::to_wstring(st.Id.Index);
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex)
        return;
    // An owner that ended without releasing it leaves it abandoned, and so taken by this one.
    const DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        ::CloseHandle(mutex);
        return;
    }
    FLock = reinterpret_cast<std::intptr_t>(mutex);
}

TqmFolderLock::~TqmFolderLock() {
    if (FLock == -1)
        return;
    const auto mutex = reinterpret_cast<HANDLE>(FLock);
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
}

} // namespace lc
