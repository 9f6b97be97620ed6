// File-system helpers: existence tests, folder creation, whole-file reading and writing.
#pragma once

#include "platform/qmFileOps.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

// A file operation failed; what() is the message to show, Reason() the system's own words.
class EFileError : public std::runtime_error {
public:
    EFileError(const std::string& message, std::string reason)
        : std::runtime_error(message), FReason(std::move(reason)) {}
    const std::string& Reason() const { return FReason; }

private:
    std::string FReason;
};

bool FileExists(const std::string& path);      // a regular file (or a link to one)
bool DirectoryExists(const std::string& path); // a folder (or a link to one)
bool EntryExists(const std::string& path);     // anything, links not followed
// Whether `path` is missing or was last modified before `than` (links followed), as `cp -u`
// decides to copy; true also when `than` cannot be read, so that its conversion says why.
bool ModifiedBefore(const std::string& path, const std::string& than);

// The identity of the file `path` names (links followed); none when it does not exist.
std::optional<TqmFileId> FileIdentity(const std::string& path);

// Creates the folder and its missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& path);
// Makes the one folder `path` (its parent must exist); 0, or the errno of the failure.
int MakeFolder(const std::string& path);

// The folder's location with every link resolved, ending with the delimiter; empty when it
// cannot be resolved.
std::string RealFolderPath(const std::string& folder);
// Whether the entry `path` names (links followed) lies inside `realFolder` (as
// RealFolderPath gives it), at any depth.
bool RealPathInside(const std::string& path, const std::string& realFolder);

// Opens `path` for writing, created when missing and emptied when not, and returns its
// handle. Throws EFileError("Cannot create file ...") with the system's reason.
TqmHandle CreateForWriting(const std::string& path);
// Closes the file; 0, or the errno of a late write error that closing reported.
int CloseFile(TqmHandle file);

// Writes all of `bytes` to the file, going on after interruptions and short writes;
// 0, or the errno of the write that failed.
int WriteAll(TqmHandle file, std::string_view bytes);

// The system's words for errno `err`.
std::string SystemReason(int err);

// Holds the exclusive lock (flock; on Windows a mutex named after the folder) of a folder while
// it lives, waiting for whoever holds it, so that processes that read, change and write a file
// there take turns. A folder that cannot be opened holds nothing. Only the thread that made it
// may end it.
class TqmFolderLock {
public:
    explicit TqmFolderLock(const std::string& folder);
    ~TqmFolderLock();
    TqmFolderLock(const TqmFolderLock&) = delete;
    TqmFolderLock& operator=(const TqmFolderLock&) = delete;

private:
    std::intptr_t FLock = -1; // the folder's descriptor; on Windows the mutex's handle
};

// What a path names (links followed), or why it names nothing (errno, 0 when it does).
struct TqmEntryKind {
    int Error = 0;
    bool Folder = false;
    bool Regular = false;
};
TqmEntryKind EntryKind(const std::string& path);

// All of standard input as bytes. Throws EFileError ("Cannot read standard input. ...").
std::string ReadStandardInput();

// A file that was not read because it is no regular file or is larger than asked for.
class EFileRefused : public EFileError {
public:
    using EFileError::EFileError;
};

// What the program reads at most of a file it keeps for itself (usage counters, recent list,
// window state), and of a project file.
inline constexpr size_t kSideFileLimit = 64 * 1024;
inline constexpr size_t kProjectFileLimit = 1024 * 1024;

// Whole file as bytes. Throws EFileError ("Cannot open file ..." / read errors).
std::string ReadFileBytes(const std::string& path);
// The same for a regular file of at most `limit` bytes; a pipe or a device is refused without
// waiting for it. Throws EFileRefused when the file is neither, EFileError as above.
std::string ReadFileBytes(const std::string& path, size_t limit, bool followLinks = true);
// Adds `bytes` at the end of the file, which is created when it does not exist; never written
// through a link. Throws EFileError ("Cannot open file ...", "Cannot create file ...",
// "Cannot write file ...").
void AppendFileBytes(const std::string& path, std::string_view bytes);
// Seconds since 1970 of the entry's (links not followed) birth time, or where the file system
// keeps none its status-change time (`creation`), or else of its last write; false when it
// cannot be read.
bool EntryTime(const std::string& path, bool creation, std::time_t& seconds);
// Creates or replaces the file with `bytes`. Throws EFileError ("Cannot create file ...").
void WriteFileBytes(const std::string& path, std::string_view bytes);

// A text file's lines: decoded by byte-order mark or system code page (DecodeTextFile).
std::string ReadTextFile(const std::string& path);
std::string ReadTextFile(const std::string& path, size_t limit, bool followLinks = true);
// Lines in the system code page, each followed by CR LF; no byte-order mark; replaced anew.
void WriteTextLines(const std::string& path, const std::string& utf8Text);

} // namespace lc
