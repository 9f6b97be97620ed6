// MS-DOS file times over statx/lstat, and raw UTF-16 file reading and writing.
#include "project/qmFileUtils.h"

#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lc {

namespace {

// Seconds since 1970 of the entry's birth (or, lacking one, status-change) or last-write time.
bool EntryTime(const std::string& path, bool useCreation, std::time_t& seconds) {
#ifdef STATX_BTIME
    struct statx stx {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_BTIME | STATX_MTIME | STATX_CTIME, &stx) == 0) {
        if (!useCreation)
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
    seconds = useCreation ? st.st_ctime : st.st_mtime;
    return true;
}

[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
    throw EFileError(std::string(what) + " \"" + path + "\". " + SystemReason(err),
                     SystemReason(err));
}

// Closes the descriptor on every way out of WriteText.
struct FileHandle {
    int fd;
    ~FileHandle() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::int32_t TqmFileUtils::GetFileDosTime(const std::string& fileName, bool useCreation,
                                          bool keepUtc) {
    std::time_t seconds = 0;
    if (fileName.empty() || !EntryTime(fileName, useCreation, seconds))
        return -1;
    std::tm t{};
    if ((keepUtc ? ::gmtime_r(&seconds, &t) : ::localtime_r(&seconds, &t)) == nullptr)
        return -1;
    const int year = t.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return -1;
    const auto dos =
        static_cast<std::uint32_t>(year - 1980) << 25 |
        static_cast<std::uint32_t>(t.tm_mon + 1) << 21 |
        static_cast<std::uint32_t>(t.tm_mday) << 16 | static_cast<std::uint32_t>(t.tm_hour) << 11 |
        static_cast<std::uint32_t>(t.tm_min) << 5 | static_cast<std::uint32_t>(t.tm_sec / 2);
    // Years from 2044 on set the top bit; the value is a bit pattern, so the wrap is wanted.
    return static_cast<std::int32_t>(dos);
}

std::u16string TqmFileUtils::ReadText(const std::string& fileName, int charSize, size_t limit) {
    const std::string bytes =
        limit == SIZE_MAX ? ReadFileBytes(fileName) : ReadFileBytes(fileName, limit);
    std::u16string text;
    if (charSize == 1) {
        text.reserve(bytes.size());
        for (const char b : bytes)
            text.push_back(static_cast<unsigned char>(b));
        return text;
    }
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

void TqmFileUtils::WriteText(const std::string& fileName, const std::u16string& text, int charSize,
                             bool append) {
    if (const std::string folder = ExtractFilePath(fileName);
        !folder.empty() && !DirectoryExists(folder))
        ForceDirectories(folder);
    std::string bytes;
    bytes.reserve(text.size() * (charSize == 1 ? 1 : 2));
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        if (charSize != 1)
            bytes.push_back(static_cast<char>(unit >> 8));
    }
    if (!append) {
        // A new file put in place whole: a reader never sees half of it, and a link at the
        // path is replaced, never written through.
        ReplaceFileWhole(fileName, bytes);
        return;
    }
    const bool existed = FileExists(fileName);
    const int flags = existed ? O_WRONLY | O_APPEND : O_WRONLY | O_CREAT | O_EXCL;
    FileHandle file{::open(fileName.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666)};
    if (file.fd < 0)
        Fail(existed ? "Cannot open file" : "Cannot create file", fileName, errno);
    if (const int err = WriteAll(file.fd, bytes))
        Fail("Cannot write file", fileName, err);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        Fail("Cannot write file", fileName, errno);
}

} // namespace lc
