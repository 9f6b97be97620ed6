// Waiting on the file system's own events (inotify; ReadDirectoryChangesW on Windows), on what
// ends a watch from outside and on a wake-up from another thread, in one blocked wait: nothing
// runs while nothing happens.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace lc {

// What happened in or to a watched folder.
struct TqmWatchEvent {
    enum class TKind {
        FileClosed,   // a file open for writing was closed
        FileChanging, // a file was written to: its writer may not be done yet
        FileMade,     // a file (or a link) was made: a writer may follow
        FileMovedIn,  // a file was moved into the folder
        FolderAdded,  // a subfolder was made or moved into the folder
        FolderGone,   // the watched folder itself was deleted, moved, or its file system unmounted
        WatchEnded,   // the watch is over (removed, or its folder gone); its number may come again
        Overflow,     // the kernel's queue ran over: events were lost
    };
    TKind Kind = TKind::Overflow;
    int Watch = -1;   // the watch it came from; -1 for Overflow
    std::string Name; // the entry in the folder; empty for the folder's own events
};

// How a Wait ended; events read are appended to the caller's list either way.
struct TqmWaitResult {
    // What was asked from outside: the end (SIGINT, SIGTERM; on Windows Ctrl+C, Ctrl+Break or
    // the console closed) or the log opened anew (SIGHUP, which Windows does not have).
    enum class TAsk { Nothing, End, ReopenLog };
    TAsk Asked = TAsk::Nothing;
    bool Woken = false; // Wake was called
};

// One inotify instance with a signal descriptor and a wake-up descriptor. While it lives,
// SIGINT, SIGTERM and SIGHUP are blocked in the thread that made it, and in every thread started
// from it afterwards, so that they arrive only here; make it before starting any thread. On
// Windows, one directory handle per watch and a console handler that takes Ctrl+C and
// Ctrl+Break from the process's default end while the watch lives.
class TqmFolderWatch {
public:
    // How many bytes of changes each watched folder holds until they are read; those that come
    // after run over and are told as one Overflow. Windows keeps them in the watch's own
    // buffer; on Linux the kernel's queue (fs.inotify.max_queued_events) decides and this is
    // not used.
    static constexpr std::size_t kChangeBytes = 64 * 1024;

    // Throws EFileError when a descriptor cannot be made.
    explicit TqmFolderWatch(std::size_t changeBytes = kChangeBytes);
    ~TqmFolderWatch(); // closes the descriptors and unblocks the signals again
    TqmFolderWatch(const TqmFolderWatch&) = delete;
    TqmFolderWatch& operator=(const TqmFolderWatch&) = delete;

    // Watches the folder (links followed) for files written or moved in and subfolders made,
    // and for its own end. Returns the watch's number (the same folder under two names has one
    // number), or -errno when it cannot be watched (WatchErrorText says why).
    int Add(const std::string& folder);
    // Ends a watch; a WatchEnded event for it follows.
    void Remove(int watch);

    // Waits until events, a signal or a wake-up come, or `timeoutMs` has passed (negative: no
    // limit), and appends the events read to `events`. Throws EFileError when the wait fails.
    TqmWaitResult Wait(int timeoutMs, std::vector<TqmWatchEvent>& events);
    // Ends a Wait in another thread, or the next one. Safe from any thread.
    void Wake();

private:
    struct TState; // the system's handles, which the platform's half knows
    std::unique_ptr<TState> FState;
};

// Whether the folder lies on a network file system (NFS, SMB, 9P, Ceph, AFS, FUSE), whose changes
// made on other machines give no events here.
bool OnNetworkFileSystem(const std::string& folder);

// Why a folder cannot be watched, for the -errno Add returned; the per-user limit is named
// with the setting that raises it.
std::string WatchErrorText(int error);

} // namespace lc
