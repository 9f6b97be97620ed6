// A source document opened for reading, and what tells whether it changed since.
#pragma once

#include "platform/qmFileOps.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace lc {

// Why a source this run meant to convert or remove is left alone: another run's claim has it.
inline constexpr const char* kTakenByAnotherRun = "another run took it";

// Opens a regular file for reading (a pipe or device is refused without blocking) and notes
// its identity, size and modification time at that moment.
class TqmSourceFile {
public:
    // Throws EFileError("Cannot open file "<path>". <reason>").
    explicit TqmSourceFile(std::string path);
    // Reads a file its caller opened and keeps open (standard input), whatever it is: a pipe
    // or a terminal is read to its end.
    TqmSourceFile(TqmHandle file, std::string name);
    ~TqmSourceFile();
    TqmSourceFile(const TqmSourceFile&) = delete;
    TqmSourceFile& operator=(const TqmSourceFile&) = delete;

    std::istream& Stream() { return FStream; }
    std::uint32_t Mode() const { return FOpened.Mode; }
    // What the file was when it was opened.
    const TqmFileStatus& Opened() const { return FOpened; }
    // True while the file that was opened has the size, modification and status-change times
    // it had then and a name: nobody wrote to it, replaced it (which takes its name and so
    // changes its status) or removed it. Asked of the open descriptor, not of the path.
    bool Unchanged() const;
    // Claims the file against other runs, which claim it the same way, for as long as the
    // descriptor is open: false when another run has it, or took it away between the opening
    // and the claim. True also where no claim can be had (a file system without locks).
    bool Claim();
    // The descriptor, now the caller's to close, so that the claim outlives the reading; the
    // stream is not to be read any more.
    TqmHandle Release();

private:
    // Reads the descriptor in blocks for the stream, and no further than the size the file
    // had when it was opened: more would be a change, which Unchanged reports anyway. A file
    // that says it is empty (as some system files do) is read to its end.
    class TqmBuffer : public std::streambuf {
    public:
        TqmBuffer(TqmHandle file, std::uint64_t size);

    protected:
        int_type underflow() override;
        // A large read goes from the descriptor straight into the caller's buffer: the
        // reader asks for whole blocks, and a copy through this one cost a sixth of its time.
        std::streamsize xsgetn(char* s, std::streamsize n) override;

    private:
        // One read of the descriptor into `to`: how many bytes came, 0 at the end.
        size_t ReadSome(char* to, size_t size);
        TqmHandle FFile;
        std::int64_t FLeft; // bytes still expected; negative when the size is not known
        size_t FCapacity;
        // Not zeroed: most documents are small, and clearing a large block for each of them
        // cost more than reading them.
        std::unique_ptr<char[]> FData;
    };

    std::string FPath;
    TqmFileStatus FOpened; // before FFile: opening fills it in
    TqmHandle FFile = -1;
    bool FOwned = true;
    TqmBuffer FBuffer;
    std::istream FStream;
};

// Whether `now` is the file `then` described, with the same size and modification time.
bool SameState(const TqmFileStatus& now, const TqmFileStatus& then);

} // namespace lc
