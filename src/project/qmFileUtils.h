// Raw file helpers: MS-DOS file times and texts stored as their UTF-16 code units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lc {

// Never instantiated; every operation is a class operation.
class TqmFileUtils {
public:
    TqmFileUtils() = delete;

    // Creation time (useCreation) or last-write time of a file or folder as MS-DOS date and time
    // (date in the high 16 bits), local time unless keepUtc. On POSIX the creation time is the
    // birth time where the file system records one, else the status-change time. -1 when the
    // entry is missing or its time lies outside 1980..2107.
    static std::int32_t GetFileDosTime(const std::string& fileName, bool useCreation, bool keepUtc);

    // The file's bytes, unchanged, as code units: charSize 2 takes little-endian byte pairs (an
    // odd trailing byte is dropped), charSize 1 one byte per unit; other sizes count as 2.
    // Throws EFileError when the file cannot be opened or read. With a `limit`, only a regular
    // file of at most that many bytes is read (EFileRefused otherwise); without
    // `followLinks`, a link at the path is refused too.
    static std::u16string ReadText(const std::string& fileName, int charSize,
                                   size_t limit = SIZE_MAX, bool followLinks = true);

    // Writes the code units of `text` (little-endian pairs, or low bytes for charSize 1) after
    // the file's content (append; never through a link) or in its place, as a new file put
    // there whole that keeps the mode of the one it replaces (ReplaceFileWhole). Missing
    // folders are created, silently.
    // Throws EFileError when the file cannot be opened, created or written.
    static void WriteText(const std::string& fileName, const std::u16string& text, int charSize,
                          bool append);
};

} // namespace lc
