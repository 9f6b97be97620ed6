// A text sink that writes a target file in the system code page.
#pragma once

#include "rtf/qmRtfConvert.h"

#include <string>
#include <string_view>

namespace lc::rtf {

// Chooses the sink that writes to standard output.
struct TqmStandardOutput {};

// Creates the file anew (replacing one of that name) as soon as it is constructed, so an
// empty document gives a 0-byte file. Text is written in `charset` (by default the system
// code page) without a byte-order mark; characters the charset lacks become a close
// equivalent or "?". The text is gathered into blocks, so that a small document goes out in
// one write, its last line end with it. Throws lc::EFileError "Cannot create file "<path>".
// <reason>" when the file cannot be created, lc::EFileError "Failed to Save Stream "<path>".
// <reason>" when writing fails (a full disk says so).
class TqmFileTextSink : public ITextSink {
public:
    explicit TqmFileTextSink(const std::string& path);
    TqmFileTextSink(const std::string& path, std::string charset);
    // Writes to a descriptor its caller opened and keeps (Close leaves it open); `path` only
    // names the file in messages.
    TqmFileTextSink(int fd, std::string path, std::string charset);
    // Writes to standard output, which stays open; its failures are std::runtime_error
    // "Cannot write the text to standard output. <reason>", as no file of a source's fails.
    TqmFileTextSink(TqmStandardOutput, std::string charset);
    ~TqmFileTextSink() override;
    TqmFileTextSink(const TqmFileTextSink&) = delete;
    TqmFileTextSink& operator=(const TqmFileTextSink&) = delete;

    void Write(std::string_view utf8) override;
    // Writes what is buffered and closes the file; errors throw. The destructor closes
    // quietly when this was not called (after a failure elsewhere).
    void Close();

private:
    // Gathers `bytes` for the next block, writing the block out once it is full.
    void Put(std::string_view bytes);
    void WriteBytes(std::string_view bytes);
    [[noreturn]] void SaveFailed(int err) const;

    int FFd = -1;
    bool FOwnsFd = true;
    bool FToStdout = false;
    std::string FPath;
    std::string FCharset; // empty: UTF-8, written as it comes
    std::string FCarry;   // the start of a UTF-8 sequence cut by a chunk end
    std::string FEncoded;
    std::string FBlock; // written, not yet sent to the file
};

} // namespace lc::rtf
