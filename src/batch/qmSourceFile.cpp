// Reading a source document through its descriptor, and telling whether it changed.
#include "batch/qmSourceFile.h"

#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"

#include <algorithm>
#include <cerrno>

namespace lc {

namespace {

// The reason is passed twice, once inside the full message and once on its own as EFileError's
// second argument.
[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
    throw EFileError("Cannot open file \"" + path + "\". " + reason, reason);
}

// Opens without blocking, so that a pipe named like a document cannot hold its converter.
TqmHandle OpenRegular(const std::string& path, TqmFileStatus& st) {
    const TqmHandle fd = FileOps().OpenRead(path, TqmOpenFlags::NonBlock);
    if (fd < 0)
        CannotOpen(path, SystemReason(-fd));
    if (const int err = FileOps().Fstat(fd, st); err < 0) {
        FileOps().Close(fd);
        CannotOpen(path, SystemReason(-err));
    }
    if (st.Kind != TqmFileKind::Regular) {
        FileOps().Close(fd);
        CannotOpen(path,
                   st.Kind == TqmFileKind::Folder ? SystemReason(EISDIR) : "Not a regular file");
    }
    return fd;
}

} // namespace

TqmSourceFile::TqmSourceFile(std::string path)
    : FPath(std::move(path)), FFile(OpenRegular(FPath, FOpened)), FBuffer(FFile, FOpened.Size),
      FStream(&FBuffer) {}

TqmSourceFile::TqmSourceFile(TqmHandle file, std::string name)
    : FPath(std::move(name)), FFile(file), FOwned(false),
      FBuffer(FFile, FileOps().Fstat(file, FOpened) == 0 && FOpened.Kind == TqmFileKind::Regular
                         ? FOpened.Size
                         : 0),
      FStream(&FBuffer) {}

TqmSourceFile::~TqmSourceFile() {
    if (FOwned)
        FileOps().Close(FFile);
}

bool TqmSourceFile::Unchanged() const {
    TqmFileStatus now;
    return FileOps().Fstat(FFile, now) == 0 && now.Links > 0 && SameState(now, FOpened) &&
           now.Changed == FOpened.Changed;
}

bool TqmSourceFile::Claim() {
    const int locked = LockNow(FFile);
    if (locked == -EWOULDBLOCK)
        return false;
    if (locked < 0)
        return true;
    // The run that had it may have finished with it between our opening and our claim: its
    // name then names no file or another one. While we hold the file open its identity is
    // nobody else's, so the name still naming it also means it was not removed.
    TqmFileStatus named;
    return FileOps().Stat(FPath, named) == 0 && named.Id == FOpened.Id;
}

TqmHandle TqmSourceFile::Release() {
    FOwned = false;
    return FFile;
}

bool SameState(const TqmFileStatus& now, const TqmFileStatus& then) {
    return now.Id == then.Id && now.Size == then.Size && now.Modified == then.Modified;
}

namespace {
constexpr std::uint64_t kBlockSize = 64 * 1024;
}

TqmSourceFile::TqmBuffer::TqmBuffer(TqmHandle file, std::uint64_t size)
    : FFile(file), FLeft(size > 0 ? static_cast<std::int64_t>(size) : -1),
      FCapacity(static_cast<size_t>(size > 0 && size < kBlockSize ? size : kBlockSize)) {}

size_t TqmSourceFile::TqmBuffer::ReadSome(char* to, size_t size) {
    if (FLeft == 0)
        return 0;
    const std::int64_t n = FileOps().Read(FFile, to, size);
    if (n < 0)
        // The stream turns this into its bad state, which the reader reports.
        throw std::ios_base::failure(SystemReason(static_cast<int>(-n)));
    if (FLeft > 0)
        FLeft = n < FLeft ? FLeft - n : 0;
    return static_cast<size_t>(n);
}

TqmSourceFile::TqmBuffer::int_type TqmSourceFile::TqmBuffer::underflow() {
    // Made on first use: a reader that takes whole blocks never needs it.
    if (!FData)
        FData = std::make_unique_for_overwrite<char[]>(FCapacity);
    const size_t n = ReadSome(FData.get(), FCapacity);
    if (n == 0)
        return traits_type::eof();
    setg(FData.get(), FData.get(), FData.get() + n);
    return traits_type::to_int_type(FData[0]);
}

std::streamsize TqmSourceFile::TqmBuffer::xsgetn(char* s, std::streamsize n) {
    // What the block holds goes first, so that the bytes keep their order.
    const std::streamsize held = std::min<std::streamsize>(n, egptr() - gptr());
    std::copy_n(gptr(), held, s);
    gbump(static_cast<int>(held));
    std::streamsize got = held;
    while (n - got >= static_cast<std::streamsize>(FCapacity)) {
        const size_t more = ReadSome(s + got, static_cast<size_t>(n - got));
        if (more == 0)
            return got;
        got += static_cast<std::streamsize>(more);
    }
    return got < n ? got + std::streambuf::xsgetn(s + got, n - got) : got;
}

} // namespace lc
