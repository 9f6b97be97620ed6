// The target folders of one batch: each asked of the file system once, made by one thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lc {

// Remembers which target folders are there, so that converters ask the file system once per
// folder, and makes a missing one with the thread that first needs it while the others that
// need it wait for that, instead of racing to make it. Only the folders asked for last are
// remembered: forgetting one only costs a second look.
// Why a folder is not there: the errno of the look-up or mkdir that failed (0: none told)
// and the folder it was for, without its trailing delimiter.
struct TqmFolderFailure {
    int Error = 0;
    std::string Path;
};

class TqmTargetFolders {
public:
    // Whether `folder` (ending with the delimiter) is a folder now, made with its parents when
    // it was missing. A folder that could not be made is not tried again while remembered;
    // `why` then tells what failed, also to a later caller.
    bool Ensure(const std::string& folder);
    bool Ensure(const std::string& folder, TqmFolderFailure& why);
    // Forgets every folder.
    void Clear();

private:
    enum class TState { Making, Ready, Failed };
    struct TEntry {
        TState State = TState::Making;
        TqmFolderFailure Why; // when Failed
    };
    // Looks the folder up, and makes it (with its parents, through Ensure) when it is missing;
    // true when it is there, else `why` says what failed.
    bool Make(const std::string& folder, TqmFolderFailure& why);
    // Forgets the oldest answers beyond the limit; never a folder being made.
    void Trim();

    std::mutex FLock;
    std::condition_variable FMade;
    std::unordered_map<std::string, TEntry> FFolders;
    std::deque<std::string> FOrder; // FFolders' keys, oldest first
};

} // namespace lc
