// Reading a source document through its descriptor, and telling whether it changed.
#include "batch/qmSourceFile.h"

#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"

#include <cerrno>
#include <fcntl.h>

namespace lc {

namespace {

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
    throw EFileError("Cannot open file \"" + path + "\". " + reason, reason);
}

// Opens without blocking, so that a pipe named like a document cannot hold its converter.
int OpenRegular(const std::string& path, struct stat& st) {
    const int fd = FileOps().OpenRead(path, O_NONBLOCK);
    if (fd < 0)
        CannotOpen(path, SystemReason(-fd));
    if (const int err = FileOps().Fstat(fd, st); err < 0) {
        FileOps().Close(fd);
        CannotOpen(path, SystemReason(-err));
    }
    if (!S_ISREG(st.st_mode)) {
        FileOps().Close(fd);
        CannotOpen(path, S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : "Not a regular file");
    }
    return fd;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

TqmSourceFile::TqmSourceFile(std::string path)
    : FPath(std::move(path)), FFd(OpenRegular(FPath, FOpened)), FBuffer(FFd, FOpened.st_size),
      FStream(&FBuffer) {}

TqmSourceFile::~TqmSourceFile() {
    FileOps().Close(FFd);
}

bool TqmSourceFile::Unchanged() const {
    struct stat now {};
    return FileOps().Fstat(FFd, now) == 0 && now.st_nlink > 0 && SameState(now, FOpened) &&
           SameTime(now.st_ctim, FOpened.st_ctim);
}

bool SameState(const struct stat& now, const struct stat& then) {
    return IdOf(now) == IdOf(then) && now.st_size == then.st_size &&
           SameTime(now.st_mtim, then.st_mtim);
}

namespace {
constexpr off_t kBlockSize = 64 * 1024;
}

TqmSourceFile::TqmBuffer::TqmBuffer(int fd, off_t size)
    : FFd(fd), FLeft(size > 0 ? size : -1),
      FCapacity(static_cast<size_t>(size > 0 && size < kBlockSize ? size : kBlockSize)),
      FData(std::make_unique_for_overwrite<char[]>(FCapacity)) {}

TqmSourceFile::TqmBuffer::int_type TqmSourceFile::TqmBuffer::underflow() {
    if (FLeft == 0)
        return traits_type::eof();
    const ssize_t n = FileOps().Read(FFd, FData.get(), FCapacity);
    if (n < 0)
        // The stream turns this into its bad state, which the reader reports.
        throw std::ios_base::failure(SystemReason(static_cast<int>(-n)));
    if (n == 0)
        return traits_type::eof();
    if (FLeft > 0)
        FLeft = n < FLeft ? FLeft - n : 0;
    setg(FData.get(), FData.get(), FData.get() + n);
    return traits_type::to_int_type(FData[0]);
}

} // namespace lc
