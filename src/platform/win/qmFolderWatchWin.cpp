// The folder watch over ReadDirectoryChangesW, one completion port for every folder, the
// wake-up and the console's Ctrl+C, Ctrl+Break and close.
#include "platform/qmFileSystem.h"
#include "platform/qmFolderWatch.h"
#include "platform/win/qmWinFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <set>
#include <vector>
#include <windows.h>

namespace lc {

namespace {

// What a completion that is no folder's says.
constexpr ULONG_PTR kWakeKey = 0;
constexpr ULONG_PTR kEndKey = 1;
constexpr int kFirstWatch = 2;

// Names made, renamed and written in the folder itself, as inotify's mask asks (no subtree:
// every folder has a watch of its own, as on Linux).
constexpr DWORD kNotifyFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

// How often a file that a writer still holds is looked at again: Windows tells no close after
// writing, so the watch finds it by asking.
constexpr int kWriterProbeMs = 100;
// How often a watched folder that no other watch sees is looked for: a deleted or moved folder
// does not always end its read (Wine's never does), and its parent's watch tells the others.
constexpr auto kFolderProbe = std::chrono::seconds(1);

[[noreturn]] void Fail(const std::string& what, int err) {
    throw EFileError("Cannot " + what + ". " + SystemReason(err), SystemReason(err));
}

// Whether a writer still holds the file: opening it for reading while sharing nothing but
// reading is refused then.
bool HeldByWriter(const std::wstring& path) {
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// The port of the watch that lives, for the console's handler, which runs on a thread of the
// system's own; and the event that says the watch has ended, which a closing console waits for.
std::atomic<HANDLE> gPort{nullptr};
std::atomic<HANDLE> gEnded{nullptr};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    const HANDLE port = gPort.load();
    if (!port)
        return FALSE;
    ::PostQueuedCompletionStatus(port, 0, kEndKey, nullptr);
    // A closed console, a logoff or a shutdown ends the process once this returns: the
    // documents in hand are finished first, for as long as the system waits (five seconds).
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        if (const HANDLE ended = gEnded.load())
            ::WaitForSingleObject(ended, 4500);
    return TRUE;
}

} // namespace

struct TqmFolderWatch::TState {
    struct TWatch {
        HANDLE Folder = INVALID_HANDLE_VALUE;
        std::wstring Path; // with a trailing delimiter
        OVERLAPPED Pending{};
        std::vector<DWORD> Buffer; // the changes, in FILE_NOTIFY_INFORMATION's alignment
        bool Removed = false;
    };

    HANDLE Port = nullptr;
    HANDLE Ended = nullptr;
    int Next = kFirstWatch;
    std::size_t ChangeWords = 0; // of each watch's buffer
    std::map<int, std::unique_ptr<TWatch>> Watches;
    // Files told as written whose writer still holds them, by watch and name.
    std::set<std::pair<int, std::string>> Held;
    std::chrono::steady_clock::time_point NextFolderProbe = std::chrono::steady_clock::now();

    ~TState() {
        gPort.store(nullptr);
        ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
        for (auto& [number, watch] : Watches) {
            ::CancelIoEx(watch->Folder, &watch->Pending);
            DWORD bytes = 0;
            // The buffer is the system's until the read is over.
            ::GetOverlappedResult(watch->Folder, &watch->Pending, &bytes, TRUE);
            ::CloseHandle(watch->Folder);
        }
        if (Port)
            ::CloseHandle(Port);
        if (Ended) {
            gEnded.store(nullptr);
            ::SetEvent(Ended);
            ::CloseHandle(Ended);
        }
    }

    // Asks for the folder's next changes; false when the folder is gone.
    static bool Read(TWatch& watch) {
        watch.Pending = OVERLAPPED{};
        return ::ReadDirectoryChangesW(watch.Folder, watch.Buffer.data(),
                                       static_cast<DWORD>(watch.Buffer.size() * sizeof(DWORD)),
                                       FALSE, kNotifyFilter, nullptr, &watch.Pending, nullptr) != 0;
    }

    void Told(int number, TWatch& watch, DWORD bytes, std::vector<TqmWatchEvent>& events);
    void ProbeWriters(std::vector<TqmWatchEvent>& events);
    void ProbeFolders(std::vector<TqmWatchEvent>& events);
    // Tells the watch's folder gone and ends its read; the aborted read's completion ends it.
    void Gone(int number, TWatch& watch, std::vector<TqmWatchEvent>& events) {
        events.push_back({TqmWatchEvent::TKind::FolderGone, number, {}});
        watch.Removed = true;
        ::CancelIoEx(watch.Folder, &watch.Pending);
    }
};

namespace {

// Whether `path` still names the folder open as `folder`.
bool StillThere(HANDLE folder, const std::wstring& path) {
    // A folder deleted while this watch holds it stays until the handle goes, its deletion
    // pending.
    FILE_STANDARD_INFO standard{};
    if (::GetFileInformationByHandleEx(folder, FileStandardInfo, &standard, sizeof standard) &&
        standard.DeletePending)
        return false;
    const HANDLE now = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (now == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = ::GetFileInformationByHandle(folder, &a) &&
                      ::GetFileInformationByHandle(now, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    ::CloseHandle(now);
    return same;
}

} // namespace

void TqmFolderWatch::TState::ProbeFolders(std::vector<TqmWatchEvent>& events) {
    const auto now = std::chrono::steady_clock::now();
    if (now < NextFolderProbe)
        return;
    NextFolderProbe = now + kFolderProbe;
    std::set<std::wstring> paths;
    for (const auto& [number, watch] : Watches)
        if (!watch->Removed)
            paths.insert(watch->Path);
    for (auto& [number, watch] : Watches) {
        if (watch->Removed)
            continue;
        const std::wstring& path = watch->Path;
        const size_t cut = path.find_last_of(L"\\/", path.size() - 2);
        if (cut != std::wstring::npos && paths.contains(path.substr(0, cut + 1)))
            continue;
        if (!StillThere(watch->Folder, path))
            Gone(number, *watch, events);
    }
}

void TqmFolderWatch::TState::Told(int number, TWatch& watch, DWORD bytes,
                                  std::vector<TqmWatchEvent>& events) {
    using K = TqmWatchEvent::TKind;
    for (size_t at = 0; at < bytes;) {
        const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(
            reinterpret_cast<const char*>(watch.Buffer.data()) + at);
        const std::string name = Utf8Of(info->FileName, info->FileNameLength / sizeof(wchar_t));
        const std::wstring path =
            watch.Path + std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t));
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        const bool folder = attributes != INVALID_FILE_ATTRIBUTES &&
                            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
        TqmWatchEvent event;
        event.Watch = number;
        event.Name = name;
        switch (info->Action) {
        case FILE_ACTION_ADDED:
            event.Kind = folder ? K::FolderAdded : K::FileMade;
            break;
        case FILE_ACTION_RENAMED_NEW_NAME:
            event.Kind = folder ? K::FolderAdded : K::FileMovedIn;
            break;
        case FILE_ACTION_MODIFIED:
            // A folder's own entry changes with what it holds, which its own watch tells.
            event.Kind = folder ? K::WatchEnded : K::FileChanging;
            break;
        default:
            // Names that went are no events of their own, as inotify's mask leaves them out;
            // a watched subfolder that went is told gone.
            event.Kind = K::WatchEnded;
            for (auto& [other, sub] : Watches)
                if (!sub->Removed && sub->Path == path + L'\\')
                    Gone(other, *sub, events);
            break;
        }
        if (event.Kind != K::WatchEnded) {
            // Windows tells no close after writing: a file whose writer is done is closed.
            if (event.Kind != K::FolderAdded && event.Kind != K::FileMovedIn) {
                if (HeldByWriter(path))
                    Held.emplace(number, name);
                else
                    event.Kind = K::FileClosed;
            }
            events.push_back(std::move(event));
        }
        if (info->NextEntryOffset == 0)
            break;
        at += info->NextEntryOffset;
    }
}

void TqmFolderWatch::TState::ProbeWriters(std::vector<TqmWatchEvent>& events) {
    for (auto it = Held.begin(); it != Held.end();) {
        const auto watch = Watches.find(it->first);
        if (watch == Watches.end() || watch->second->Removed) {
            it = Held.erase(it);
            continue;
        }
        if (HeldByWriter(watch->second->Path + WideText(it->second))) {
            ++it;
            continue;
        }
        events.push_back({TqmWatchEvent::TKind::FileClosed, it->first, it->second});
        it = Held.erase(it);
    }
}

TqmFolderWatch::TqmFolderWatch(std::size_t changeBytes) : FState(std::make_unique<TState>()) {
    // Windows reads at most 64 KiB of changes at once from a folder on another machine.
    FState->ChangeWords =
        (std::clamp<std::size_t>(changeBytes, sizeof(DWORD), kChangeBytes) + sizeof(DWORD) - 1) /
        sizeof(DWORD);
    FState->Port = ::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    FState->Ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!FState->Port || !FState->Ended) {
        const int err = ErrnoOf(::GetLastError());
        FState.reset();
        Fail("watch folders", err);
    }
    gEnded.store(FState->Ended);
    gPort.store(FState->Port);
    if (!::SetConsoleCtrlHandler(OnConsoleEvent, TRUE)) {
        const int err = ErrnoOf(::GetLastError());
        FState.reset();
        Fail("take Ctrl+C for the watch", err);
    }
}

TqmFolderWatch::~TqmFolderWatch() = default;

int TqmFolderWatch::Add(const std::string& folder) {
    // Always the long form: names are appended to it and its paths are compared with the
    // other watches' ones.
    std::wstring path = LongWidePath(folder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    const HANDLE h = ::CreateFileW(
        path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return -ErrnoOf(::GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::CloseHandle(h);
        return -ENOTDIR;
    }
    // The same folder under two names has one watch, as inotify gives it.
    for (const auto& [number, watch] : FState->Watches) {
        BY_HANDLE_FILE_INFORMATION other{};
        if (!watch->Removed && ::GetFileInformationByHandle(watch->Folder, &other) &&
            other.dwVolumeSerialNumber == info.dwVolumeSerialNumber &&
            other.nFileIndexHigh == info.nFileIndexHigh &&
            other.nFileIndexLow == info.nFileIndexLow) {
            ::CloseHandle(h);
            return number;
        }
    }
    const int number = FState->Next++;
    auto watch = std::make_unique<TState::TWatch>();
    watch->Folder = h;
    watch->Buffer.resize(FState->ChangeWords);
    watch->Path = std::move(path);
    if (!::CreateIoCompletionPort(h, FState->Port, static_cast<ULONG_PTR>(number), 0) ||
        !TState::Read(*watch)) {
        const int err = ErrnoOf(::GetLastError());
        ::CloseHandle(h);
        return -err;
    }
    FState->Watches.emplace(number, std::move(watch));
    return number;
}

void TqmFolderWatch::Remove(int watch) {
    const auto found = FState->Watches.find(watch);
    if (found == FState->Watches.end() || found->second->Removed)
        return;
    // The aborted read's completion tells the end, and frees the watch.
    found->second->Removed = true;
    ::CancelIoEx(found->second->Folder, &found->second->Pending);
}

TqmWaitResult TqmFolderWatch::Wait(int timeoutMs, std::vector<TqmWatchEvent>& events) {
    using K = TqmWatchEvent::TKind;
    TqmWaitResult result;
    const size_t before = events.size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Held files and folders are looked at again now and then, until something is told or the
    // time is up.
    while (true) {
        const int probe = FState->Held.empty() ? 1000 : kWriterProbeMs;
        int wait = probe;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            wait = static_cast<int>(std::clamp<long long>(left, 0, probe));
        }
        DWORD bytes = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* done = nullptr;
        const BOOL ok = ::GetQueuedCompletionStatus(FState->Port, &bytes, &key, &done,
                                                    static_cast<DWORD>(wait));
        if (!done && !ok) {
            if (::GetLastError() != WAIT_TIMEOUT)
                Fail("wait for events", ErrnoOf(::GetLastError()));
            FState->ProbeWriters(events);
            FState->ProbeFolders(events);
            if (events.size() > before ||
                (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline))
                return result;
            continue;
        }
        if (key == kWakeKey) {
            result.Woken = true;
            return result;
        }
        if (key == kEndKey) {
            result.Asked = TqmWaitResult::TAsk::End;
            return result;
        }
        const int number = static_cast<int>(key);
        const auto found = FState->Watches.find(number);
        if (found == FState->Watches.end())
            return result;
        TState::TWatch& watch = *found->second;
        const DWORD error = ok ? ERROR_SUCCESS : ::GetLastError();
        if (!watch.Removed && error == ERROR_SUCCESS && bytes == 0) {
            // More changes than the buffer holds: they are lost, as when inotify's queue runs
            // over, and the folders are searched again.
            events.push_back({K::Overflow, -1, {}});
        } else if (!watch.Removed && (error == ERROR_SUCCESS || error == ERROR_NOTIFY_ENUM_DIR)) {
            if (error == ERROR_NOTIFY_ENUM_DIR)
                events.push_back({K::Overflow, -1, {}});
            else
                FState->Told(number, watch, bytes, events);
        }
        // A read that failed otherwise, or that cannot be asked again, says that the folder
        // itself went (deleted, moved, its drive gone).
        const bool gone =
            !watch.Removed && error != ERROR_SUCCESS && error != ERROR_NOTIFY_ENUM_DIR;
        if (watch.Removed || gone || !TState::Read(watch)) {
            if (!watch.Removed)
                events.push_back({K::FolderGone, number, {}});
            events.push_back({K::WatchEnded, number, {}});
            ::CloseHandle(watch.Folder);
            FState->Watches.erase(found);
        }
        return result;
    }
}

void TqmFolderWatch::Wake() {
    ::PostQueuedCompletionStatus(FState->Port, 0, kWakeKey, nullptr);
}

bool OnNetworkFileSystem(const std::string& folder) {
    const std::wstring path = WidePath(folder);
    wchar_t volume[MAX_PATH + 1] = {};
    if (!::GetVolumePathNameW(path.c_str(), volume, MAX_PATH))
        return folder.size() >= 2 && (folder[0] == '\\' || folder[0] == '/') &&
               (folder[1] == '\\' || folder[1] == '/');
    return ::GetDriveTypeW(volume) == DRIVE_REMOTE;
}

std::string WatchErrorText(int error) {
    return SystemReason(-error);
}

} // namespace lc
