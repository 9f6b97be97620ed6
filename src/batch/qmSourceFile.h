// A source document opened for reading, and what tells whether it changed since.
#pragma once

#include <istream>
#include <streambuf>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace lc {

// Opens a regular file for reading (a pipe or device is refused without blocking) and notes
// its identity, size and modification time at that moment.
class TqmSourceFile {
public:
    // Throws EFileError("Cannot open file "<path>". <reason>").
    explicit TqmSourceFile(std::string path);
    ~TqmSourceFile();
    TqmSourceFile(const TqmSourceFile&) = delete;
    TqmSourceFile& operator=(const TqmSourceFile&) = delete;

    std::istream& Stream() { return FStream; }
    mode_t Mode() const { return FOpened.st_mode; }
    // True while the path still names the file that was opened, with the size and the
    // modification time it had then: nobody wrote to it, replaced or removed it.
    bool Unchanged() const;

private:
    // Reads the descriptor in large blocks for the stream.
    class TqmBuffer : public std::streambuf {
    public:
        explicit TqmBuffer(int fd) : FFd(fd), FData(64 * 1024) {}

    protected:
        int_type underflow() override;

    private:
        int FFd;
        std::vector<char> FData;
    };

    std::string FPath;
    struct stat FOpened {}; // before FFd: opening fills it in
    int FFd = -1;
    TqmBuffer FBuffer;
    std::istream FStream;
};

} // namespace lc
