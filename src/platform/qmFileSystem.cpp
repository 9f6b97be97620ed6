// File-system helpers over the file-system operations in use.
#include "platform/qmFileSystem.h"

#include "platform/qmCodePage.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"

#include <cerrno>
#include <cstdint>

namespace lc {

namespace {

// `err` is a positive errno, so callers flip the sign of an operation's result first. The system's
// words go in twice: within the message for what(), and alone for Reason().
[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
    throw EFileError(std::string(what) + " \"" + path + "\". " + SystemReason(err),
                     SystemReason(err));
}

} // namespace

// An empty path is answered without asking the system, and whatever makes Stat fail, not just a
// missing file, gives false.
bool FileExists(const std::string& path) {
    TqmFileStatus st;
    return !path.empty() && FileOps().Stat(path, st) == 0 && st.Kind == TqmFileKind::Regular;
}

bool DirectoryExists(const std::string& path) {
    TqmFileStatus st;
    return !path.empty() && FileOps().Stat(path, st) == 0 && st.Kind == TqmFileKind::Folder;
}

// A link whose target is gone still counts here, while FileExists and DirectoryExists, which
// follow it, give false.
bool EntryExists(const std::string& path) {
    TqmFileStatus st;
    return !path.empty() && FileOps().Lstat(path, st) == 0;
}

bool ModifiedBefore(const std::string& path, const std::string& than) {
    TqmFileStatus st;
    TqmFileStatus other;
    if (FileOps().Stat(path, st) != 0 || FileOps().Stat(than, other) != 0)
        return true;
    // Seconds are compared first, then nanoseconds, and equal stamps give false: 10 s 4 ns is
    // before 10 s 5 ns, but 10 s 5 ns is not before itself.
    return st.Modified < other.Modified;
}

bool ForceDirectories(const std::string& path) {
    if (path.empty())
        return false;
    if (DirectoryExists(path))
        return true;
    // "/a/b/" becomes "/a/b" so that its parent is looked for above "b"; a lone "/" stays whole.
    // The recursion goes on only with a strictly shorter parent, which is what ends it.
    std::string folder = path;
    // Windows takes '/' between folders as well: either ends a folder that is to be made.
    while (folder.size() > 1 && (folder.back() == kPathDelimiter || folder.back() == '/'))
        folder.pop_back();
    // Another process may make any of them meanwhile: only the look afterwards counts.
    if (const std::string parent = ExtractFilePath(folder);
        !parent.empty() && parent.size() < folder.size())
        ForceDirectories(parent);
    MakeFolder(folder);
    return DirectoryExists(path);
}

// The operations give 0 or a negated errno; the sign is flipped here, so callers get 0 or a
// positive errno.
int MakeFolder(const std::string& path) {
    return -FileOps().MakeFolder(path, 0777);
}

// The old content is gone once this returns, even if nothing is written later. The caller owns the
// handle and ends it with CloseFile, whose result may carry a late write error.
TqmHandle CreateForWriting(const std::string& path) {
    const TqmHandle file = FileOps().OpenWrite(path, TqmWriteOpen::Truncate, false, 0666);
    if (file < 0)
        Fail("Cannot create file", path, -file);
    return file;
}

int CloseFile(TqmHandle file) {
    return -FileOps().Close(file);
}

std::optional<TqmFileId> FileIdentity(const std::string& path) {
    TqmFileStatus st;
    if (FileOps().Stat(path, st) != 0)
        return std::nullopt;
    return st.Id;
}

std::string RealFolderPath(const std::string& folder) {
    std::string resolved;
    if (FileOps().RealPath(folder.empty() ? "." : folder, resolved) != 0 || resolved.empty())
        return {};
    // RealPathInside compares by prefix and relies on this ending: "/data/a/" does not match
    // "/data/ab/x", which "/data/a" would.
    if (resolved.back() != kPathDelimiter)
        resolved += kPathDelimiter;
    return resolved;
}

// An empty `realFolder`, as RealFolderPath gives on failure, has to be ruled out first, since any
// string starts with an empty one. A path that cannot be resolved counts as outside.
bool RealPathInside(const std::string& path, const std::string& realFolder) {
    std::string resolved;
    return !realFolder.empty() && FileOps().RealPath(path, resolved) == 0 &&
           resolved.starts_with(realFolder);
}

int WriteAll(TqmHandle file, std::string_view bytes) {
    return -FileOps().Write(file, bytes);
}

TqmEntryKind EntryKind(const std::string& path) {
    TqmFileStatus st;
    if (const int err = FileOps().Stat(path, st); err != 0)
        return {-err, false, false};
    // Both flags are false with error 0 for something that exists but is neither, such as a device
    // or a pipe.
    return {0, st.Kind == TqmFileKind::Folder, st.Kind == TqmFileKind::Regular};
}

std::string ReadStandardInput() {
    std::string data;
    char buf[65536];
    while (true) {
        const std::int64_t n = FileOps().Read(kStandardInput, buf, sizeof buf);
        if (n == 0)
            return data;
        if (n < 0) {
            const int err = static_cast<int>(-n);
            throw EFileError("Cannot read standard input. " + SystemReason(err), SystemReason(err));
        }
        data.append(buf, static_cast<size_t>(n));
    }
}

namespace {

// `limit`: SIZE_MAX reads anything to its end; otherwise only a regular file that size or
// smaller is read.
std::string ReadBytes(const std::string& path, size_t limit, bool followLinks) {
    IFileOps& ops = FileOps();
    // Only a limited read opens with NonBlock: a pipe could otherwise hold the open itself, before
    // the kind test below can refuse it.
    const bool limited = limit != SIZE_MAX;
    const TqmHandle file =
        ops.OpenRead(path, (limited ? TqmOpenFlags::NonBlock : TqmOpenFlags::None) |
                               (followLinks ? TqmOpenFlags::None : TqmOpenFlags::NoFollow));
    if (file == -ELOOP && !followLinks) {
        const std::string why = "It is a link.";
        throw EFileRefused("Cannot open file \"" + path + "\". " + why, why);
    }
    if (file < 0)
        Fail("Cannot open file", path, -file);
    std::string data;
    TqmFileStatus st;
    // Asked of the open handle, not the path, so the file judged is the one read. A failed Fstat
    // counts as not regular: a limited read is refused, an unlimited one goes on.
    const bool regular = ops.Fstat(file, st) == 0 && st.Kind == TqmFileKind::Regular;
    if (limited && (!regular || st.Size > limit)) {
        ops.Close(file);
        const std::string why = !regular ? "It is not a regular file."
                                         : "It is larger than " + std::to_string(limit) +
                                               " bytes, more than such a file ever holds.";
        throw EFileRefused("Cannot open file \"" + path + "\". " + why, why);
    }
    // The size only saves reallocations; the loop reads until 0 bytes come, whatever the size was.
    if (regular)
        data.reserve(static_cast<size_t>(st.Size));
    char buf[65536];
    while (true) {
        // Tested before each read, also the one that finds the end, so no more than `limit` bytes
        // are ever returned. With a limit of 65536, a full first buffer passes; one byte more
        // makes 65537 and is refused.
        if (limited && data.size() > limit) {
            // It grew while it was read.
            ops.Close(file);
            const std::string why = "It is larger than " + std::to_string(limit) + " bytes.";
            throw EFileRefused("Cannot open file \"" + path + "\". " + why, why);
        }
        const std::int64_t n = ops.Read(file, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            // The handle is a plain int that nothing closes by itself, and Fail does not return.
            ops.Close(file);
            Fail("Cannot read file", path, static_cast<int>(-n));
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ops.Close(file);
    return data;
}

// Writes the bytes to the file opened as `how` asks and closes it; a late write error that
// closing reports fails it as well.
void WriteBytes(const std::string& path, TqmWriteOpen how, bool noFollow, const char* cannotOpen,
                std::string_view bytes) {
    IFileOps& ops = FileOps();
    const TqmHandle file = ops.OpenWrite(path, how, noFollow, 0666);
    if (file < 0)
        Fail(cannotOpen, path, -file);
    // The write's error is the one reported, so the result of this close is dropped.
    if (const int err = ops.Write(file, bytes); err < 0) {
        ops.Close(file);
        Fail("Cannot write file", path, -err);
    }
    if (const int err = ops.Close(file); err < 0)
        Fail("Cannot write file", path, -err);
}

} // namespace

std::string ReadFileBytes(const std::string& path) {
    return ReadBytes(path, SIZE_MAX, true);
}

std::string ReadFileBytes(const std::string& path, size_t limit, bool followLinks) {
    return ReadBytes(path, limit, followLinks);
}

void AppendFileBytes(const std::string& path, std::string_view bytes) {
    // Links are followed here but not by the open: a link to a regular file is taken as existing
    // and then refused with "Cannot open file". If the file appears or vanishes between the two
    // steps, the open fails and this throws.
    const bool existed = FileExists(path);
    WriteBytes(path, existed ? TqmWriteOpen::AppendExisting : TqmWriteOpen::New, true,
               existed ? "Cannot open file" : "Cannot create file", bytes);
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    WriteBytes(path, TqmWriteOpen::Truncate, false, "Cannot create file", bytes);
}

std::string ReadTextFile(const std::string& path) {
    return DecodeTextFile(ReadFileBytes(path));
}

std::string ReadTextFile(const std::string& path, size_t limit, bool followLinks) {
    return DecodeTextFile(ReadFileBytes(path, limit, followLinks));
}

void WriteTextLines(const std::string& path, const std::string& utf8Text) {
    // The text is converted before the file is opened, so an exception from the conversion leaves
    // an existing file as it was.
    WriteFileBytes(path, Utf8ToSystem(utf8Text));
}

} // namespace lc
