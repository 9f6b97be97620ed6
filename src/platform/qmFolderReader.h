// One folder's entries read one after the other, as a search walks them.
#pragma once

#include "platform/qmFileOps.h"

#include <optional>
#include <string>
#include <string_view>

namespace lc {

enum class TqmEntryType { File, Folder, Other };

struct TqmFolderEntry {
    std::string_view Name; // valid until the next call of Next
    // Links followed: a link to a file is a File, to a folder a Folder; anything else (devices,
    // pipes, sockets, dangling links) is Other.
    TqmEntryType Type = TqmEntryType::Other;
    // Its name starts with "." or, on Windows, it has the hidden attribute.
    bool Hidden = false;
    // The identity of what the entry leads to, where it had to be looked up (a link, or a
    // file system that does not tell kinds); none otherwise.
    std::optional<TqmFileId> Linked;
};

// Opens the folder (empty: the current one) at once; Error tells whether that worked.
class TqmFolderReader {
public:
    explicit TqmFolderReader(const std::string& folder);
    // A reader that failed with errno `err` before it read anything.
    static TqmFolderReader Failed(int err);
    ~TqmFolderReader();
    TqmFolderReader(TqmFolderReader&& other) noexcept;
    TqmFolderReader(const TqmFolderReader&) = delete;
    TqmFolderReader& operator=(const TqmFolderReader&) = delete;
    TqmFolderReader& operator=(TqmFolderReader&&) = delete;

    // 0 while all is well, else the errno of opening the folder, of reading its identity or
    // of listing it.
    int Error() const { return FError; }
    // The folder's own identity, once opened.
    TqmFileId Id() const { return FId; }
    // The next entry but "." and ".."; false at the end, or on an error (Error() then says it).
    bool Next(TqmFolderEntry& entry);

private:
    TqmFolderReader() = default;

    void* FDir = nullptr; // the DIR stream; on Windows the search and its entry
    int FError = 0;
    TqmFileId FId;
};

} // namespace lc
