// Writing converted text to a file, encoded chunk by chunk.
#include "rtf/qmFileTextSink.h"

#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"
#include "rtf/qmUtf8Tail.h"

#include <cerrno>
#include <stdexcept>

namespace lc::rtf {

namespace {

// Large enough to pass the page cache whole pages at a time, small beside a converter's memory.
constexpr size_t kBlockSize = 64 * 1024;

// Converts UTF-8 chunks into the target's charset and writes them to a descriptor. An empty
// charset name means UTF-8, whose bytes go straight through; for another charset, each Write
// converts the complete characters and carries a cut tail into the next call. Close must come
// last, since the destructor discards a waiting tail and reports no error.
std::string SystemTextCharset() {
    return SystemIsUtf8() ? std::string() : SystemCharset();
}

} // namespace

TqmFileTextSink::TqmFileTextSink(const std::string& path)
    : TqmFileTextSink(path, SystemTextCharset()) {}

TqmFileTextSink::TqmFileTextSink(int fd, std::string path, std::string charset)
    : FFd(fd), FOwnsFd(false), FPath(std::move(path)), FCharset(std::move(charset)) {
    if (FCharset == "UTF-8")
        FCharset.clear();
}

TqmFileTextSink::TqmFileTextSink(TqmStandardOutput, std::string charset)
    : TqmFileTextSink(kStandardOutput, "standard output", std::move(charset)) {
    FToStdout = true;
}

TqmFileTextSink::TqmFileTextSink(const std::string& path, std::string charset)
    : FPath(path), FCharset(std::move(charset)) {
    if (FCharset == "UTF-8")
        FCharset.clear();
    FFd = CreateForWriting(path);
}

TqmFileTextSink::~TqmFileTextSink() {
    if (FFd >= 0 && FOwnsFd)
        CloseFile(FFd);
}

void TqmFileTextSink::SaveFailed(int err) const {
    // Standard output is no file of the source's: the command tells its failure in its own
    // words.
    if (FToStdout)
        throw std::runtime_error("Cannot write the text to standard output. " +
                                 (err == EILSEQ
                                      ? "The character set \"" + FCharset + "\" is not known"
                                      : SystemReason(err)));
    throw EFileError("Failed to Save Stream \"" + FPath + "\". " + SystemReason(err),
                     SystemReason(err));
}

void TqmFileTextSink::Write(std::string_view utf8) {
    if (FFd < 0)
        SaveFailed(EBADF);
    if (FCharset.empty()) {
        Put(utf8);
        return;
    }
    // A sequence cut by the chunk end waits for its rest, or it would become two "?".
    FCarry.append(utf8);
    const size_t keep = IncompleteUtf8Tail(FCarry);
    const std::string_view whole = std::string_view(FCarry).substr(0, FCarry.size() - keep);
    if (!EncodeCharset(FCharset, whole, FEncoded))
        SaveFailed(EILSEQ);
    Put(FEncoded);
    FCarry.erase(0, FCarry.size() - keep);
}

void TqmFileTextSink::Close() {
    if (FFd < 0)
        return;
    if (!FCarry.empty()) {
        // A sequence that never completed is invalid text: it becomes "?".
        if (!EncodeCharset(FCharset, FCarry, FEncoded))
            SaveFailed(EILSEQ);
        FCarry.clear();
        Put(FEncoded);
    }
    WriteBytes(FBlock);
    FBlock.clear();
    const int fd = FFd;
    FFd = -1;
    if (const int err = FOwnsFd ? CloseFile(fd) : 0)
        SaveFailed(err);
}

void TqmFileTextSink::Put(std::string_view bytes) {
    if (FBlock.size() + bytes.size() > kBlockSize) {
        WriteBytes(FBlock);
        FBlock.clear();
        // A piece as large as a block goes as it is rather than through the block.
        if (bytes.size() >= kBlockSize) {
            WriteBytes(bytes);
            return;
        }
    }
    FBlock.append(bytes);
}

void TqmFileTextSink::WriteBytes(std::string_view bytes) {
    if (bytes.empty())
        return;
    if (const int err = WriteAll(FFd, bytes))
        SaveFailed(err);
}

} // namespace lc::rtf
