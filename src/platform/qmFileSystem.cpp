// File-system helpers over POSIX calls and std::filesystem.
#include "platform/qmFileSystem.h"

#include "platform/posix/qmPosixStatus.h"
#include "platform/qmCodePage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lc {

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EntryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool ModifiedBefore(const std::string& path, const std::string& than) {
    struct stat st {};
    struct stat other {};
    if (::stat(path.c_str(), &st) != 0 || ::stat(than.c_str(), &other) != 0)
        return true;
    const timespec& a = st.st_mtim;
    const timespec& b = other.st_mtim;
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool ForceDirectories(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return DirectoryExists(path);
}

int MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

TqmHandle CreateForWriting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        throw EFileError("Cannot create file \"" + path + "\". " + SystemReason(err),
                         SystemReason(err));
    }
    return fd;
}

TqmFolderLock::TqmFolderLock(const std::string& folder)
    : FFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // The folder, not the file: a file replaced by renaming would leave a waiter holding
    // the lock of the file it replaced.
    if (FFd >= 0)
        while (::flock(FFd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

TqmFolderLock::~TqmFolderLock() {
    if (FFd >= 0)
        ::close(FFd);
}

int CloseFile(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

std::optional<TqmFileId> FileIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return IdOf(st);
}

std::vector<std::string> FolderEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

std::string RealFolderPath(const std::string& folder) {
    char* resolved = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    std::free(resolved);
    if (result.back() != '/')
        result += '/';
    return result;
}

bool RealPathInside(const std::string& path, const std::string& realFolder) {
    if (realFolder.empty())
        return false;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return false;
    const bool inside = std::string_view(resolved).starts_with(realFolder);
    std::free(resolved);
    return inside;
}

int WriteAll(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

std::string SystemReason(int err) {
    char buf[256];
    return std::string(strerror_r(err, buf, sizeof buf));
}

TqmEntryKind EntryKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {errno, false, false};
    return {0, S_ISDIR(st.st_mode), S_ISREG(st.st_mode)};
}

std::string ReadStandardInput() {
    std::string data;
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n > 0) {
            data.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            return data;
        } else if (errno != EINTR) {
            const int err = errno;
            throw EFileError("Cannot read standard input. " + SystemReason(err), SystemReason(err));
        }
    }
}

namespace {

// `limit`: SIZE_MAX reads anything to its end; otherwise only a regular file that size or
// smaller is read.
std::string ReadBytes(const std::string& path, size_t limit, bool followLinks) {
    const bool limited = limit != SIZE_MAX;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (limited ? O_NONBLOCK : 0) |
                                            (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP && !followLinks) {
            const std::string why = "It is a link.";
            throw EFileRefused("Cannot open file \"" + path + "\". " + why, why);
        }
        throw EFileError("Cannot open file \"" + path + "\". " + SystemReason(err),
                         SystemReason(err));
    }
    std::string data;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (limited && (!regular || static_cast<size_t>(st.st_size) > limit)) {
        ::close(fd);
        const std::string why = !regular ? "It is not a regular file."
                                         : "It is larger than " + std::to_string(limit) +
                                               " bytes, more than such a file ever holds.";
        throw EFileRefused("Cannot open file \"" + path + "\". " + why, why);
    }
    if (regular)
        data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    while (true) {
        if (limited && data.size() > limit) {
            // It grew while it was read.
            ::close(fd);
            const std::string why = "It is larger than " + std::to_string(limit) + " bytes.";
            throw EFileRefused("Cannot open file \"" + path + "\". " + why, why);
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw EFileError("Cannot read file \"" + path + "\". " + SystemReason(err),
                             SystemReason(err));
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

} // namespace

std::string ReadFileBytes(const std::string& path) {
    return ReadBytes(path, SIZE_MAX, true);
}

std::string ReadFileBytes(const std::string& path, size_t limit, bool followLinks) {
    return ReadBytes(path, limit, followLinks);
}

void AppendFileBytes(const std::string& path, std::string_view bytes) {
    const bool existed = FileExists(path);
    const int flags = existed ? O_WRONLY | O_APPEND : O_WRONLY | O_CREAT | O_EXCL;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
    const auto fail = [&path](const char* what, int err) {
        throw EFileError(std::string(what) + " \"" + path + "\". " + SystemReason(err),
                         SystemReason(err));
    };
    if (fd < 0)
        fail(existed ? "Cannot open file" : "Cannot create file", errno);
    if (const int err = WriteAll(fd, bytes)) {
        ::close(fd);
        fail("Cannot write file", err);
    }
    if (::close(fd) != 0)
        fail("Cannot write file", errno);
}

bool EntryTime(const std::string& path, bool creation, std::time_t& seconds) {
#ifdef STATX_BTIME
    struct statx stx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_BTIME | STATX_MTIME | STATX_CTIME, &stx) == 0) {
        if (!creation)
            seconds = stx.stx_mtime.tv_sec;
        else if (stx.stx_mask & STATX_BTIME)
            seconds = stx.stx_btime.tv_sec;
        else
            seconds = stx.stx_ctime.tv_sec;
        return true;
    }
    if (errno != ENOSYS)
        return false;
#endif
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    seconds = creation ? st.st_ctime : st.st_mtime;
    return true;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        throw EFileError("Cannot create file \"" + path + "\". " + SystemReason(err),
                         SystemReason(err));
    }
    if (const int err = WriteAll(fd, bytes)) {
        ::close(fd);
        throw EFileError("Cannot write file \"" + path + "\". " + SystemReason(err),
                         SystemReason(err));
    }
    if (::close(fd) != 0) {
        const int err = errno;
        throw EFileError("Cannot write file \"" + path + "\". " + SystemReason(err),
                         SystemReason(err));
    }
}

std::string ReadTextFile(const std::string& path) {
    return DecodeTextFile(ReadFileBytes(path));
}

std::string ReadTextFile(const std::string& path, size_t limit, bool followLinks) {
    return DecodeTextFile(ReadFileBytes(path, limit, followLinks));
}

void WriteTextLines(const std::string& path, const std::string& utf8Text) {
    WriteFileBytes(path, Utf8ToSystem(utf8Text));
}

} // namespace lc
