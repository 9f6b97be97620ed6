// The hot folder: folder events settle into groups of files that the run core converts.
#include "cli/qmCliWatch.h"

#include "batch/qmBatch.h"
#include "batch/qmSourceDisposal.h"
#include "batch/qmSourceRule.h"
#include "cli/qmCliMessage.h"
#include "cli/qmCliOptions.h"
#include "cli/qmCliReport.h"
#include "cli/qmCliSay.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmFolderReader.h"
#include "platform/qmFolderWatch.h"
#include "platform/qmText.h"
#include "project/qmOptionList.h"
#include "project/qmProject.h"
#include "run/qmRunLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace lc::cli {

namespace {

using TClock = std::chrono::steady_clock;

// A folder given on the command line, with where its texts go.
struct TqmRoot {
    std::string Folder; // ends with the delimiter
    std::string Mask;
    std::string Target; // ends with the delimiter
};

struct TqmWatched {
    std::string Folder; // ends with the delimiter
    size_t Root = 0;
    bool IsRoot = false;
    std::optional<TqmFileId> Id;
};

// A file waiting for its writer to be done: it is converted once it was closed after writing
// (or moved in) and no event has come for the settle time. Scanned files (Update) are
// converted only when their text is missing or older.
struct TqmArrival {
    TClock::time_point Last;
    size_t Root = 0;
    bool Update = false;
    bool Writing = false; // written to since it was last closed: waits for that close
};

// A file the run wrote into a watched tree (a text beside its document, a source renamed after
// its conversion) as it was when the run was done with it: its events are the run's own.
struct TqmOwnFile {
    TqmFileId Id;
    TqmFileTime Modified;
    TClock::time_point Seen;
};

class TqmHotFolder : public IRunObserver {
public:
    TqmHotFolder(std::vector<TqmRoot> roots, int settleMs, TqmRun& run, TqmRunLog* log);
    // Whatever ends the watch, the group in hand ends after its documents in hand.
    ~TqmHotFolder() override { FRun.Stop(); }
    TqmHotFolder(const TqmHotFolder&) = delete;
    TqmHotFolder& operator=(const TqmHotFolder&) = delete;
    int Run();
    // On converter threads: notes what the item wrote, to be told from new documents.
    void ItemDone(const TqmNode& node, int found) override;

private:
    // Watches the tree below `folder` and searches it for what came before its watch.
    void Walk(const std::string& folder, size_t root, bool isRoot);
    void WatchTree(const std::string& folder, size_t root, bool isRoot,
                   std::unordered_set<int>& seen);
    void Scan(const std::string& folder, size_t root);
    // Sources a killed run left moved aside in `folder` go back under their names, to be
    // found by the search that follows (or their events) and finished like any other.
    void PutAsidesBack(const std::string& folder);
    void Handle(const TqmWatchEvent& event, std::vector<std::string>& gone);
    void FolderGone(int watch, std::vector<std::string>& gone);
    void Settle(const std::string& path, size_t root, bool update);
    // Holds the file back until its writer closes it.
    void Postpone(const std::string& path, size_t root);
    bool Takes(const std::string& path, const std::string& name, size_t root) const;
    // Whether the file is one the run wrote and nobody changed since. Taken again, it would
    // be converted over and over.
    bool MadeHere(const std::string& path);
    // The files the worker's items wrote, with their state now that it is done with them.
    void NoteWritten();
    // Milliseconds until the first file has settled; negative when none is waiting.
    int NextTimeout();
    void StartSettled();
    void Finished();
    void Say(const std::string& path, const std::string& message);

    const std::vector<TqmRoot> FRoots;
    const TClock::duration FSettle;
    TqmRun& FRun;
    TqmRunLog* const FLog;
    // Read once: converter threads read the pinned options meanwhile.
    const bool FSubdirs = Project->Subdir();
    const std::string FRenameSuffix = Project->RenameSource();
    const bool FTidies = Project->DeleteSource() || !FRenameSuffix.empty();
    std::vector<TqmSourceRule> FRules; // one for each root

    TqmFolderWatch FWatch;
    std::unordered_map<int, TqmWatched> FWatched;
    std::unordered_map<std::string, TqmArrival> FSettling;
    // Files in the order of their events; an entry older than its file's last event is stale.
    std::deque<std::pair<std::string, TClock::time_point>> FOrder;
    // Before the worker: its items may still tell of what they wrote while it is joined.
    std::mutex FWrittenLock;
    std::vector<std::string> FWritten; // by the worker's items, under FWrittenLock
    std::jthread FWorker;
    bool FBusy = false;
    std::exception_ptr FWorkerError;
    std::unordered_map<std::string, TqmOwnFile> FOwn;
    bool FLimitSaid = false;
    int FExit = -1;
};

TqmHotFolder::TqmHotFolder(std::vector<TqmRoot> roots, int settleMs, TqmRun& run, TqmRunLog* log)
    : FRoots(std::move(roots)), FSettle(std::chrono::milliseconds(settleMs)), FRun(run), FLog(log) {
    FRules.reserve(FRoots.size());
    for (const TqmRoot& root : FRoots)
        FRules.push_back(TqmSourceRule::OfProject(root.Mask));
}

void TqmHotFolder::ItemDone(const TqmNode& node, int /*found*/) {
    // Only a converted item wrote anything; its message is the text's path.
    if (node.Status != 1 || node.Message.empty())
        return;
    const std::lock_guard guard(FWrittenLock);
    FWritten.push_back(node.Message);
    if (!FRenameSuffix.empty())
        FWritten.push_back(node.FileName + FRenameSuffix);
}

void TqmHotFolder::NoteWritten() {
    std::vector<std::string> written;
    {
        const std::lock_guard guard(FWrittenLock);
        written.swap(FWritten);
    }
    const TClock::time_point now = TClock::now();
    // Their events come while the run writes them or just after; one that has not come by
    // now came for a file the watch does not take.
    std::erase_if(FOwn, [&](const auto& own) {
        return now - own.second.Seen > FSettle + std::chrono::minutes(1);
    });
    for (const std::string& path : written)
        if (TqmFileStatus st; FileOps().Stat(path, st) == 0)
            FOwn[path] = {st.Id, st.Modified, now};
}

bool TqmHotFolder::MadeHere(const std::string& path) {
    const auto found = FOwn.find(path);
    if (found == FOwn.end())
        return false;
    TqmFileStatus st;
    const bool same = FileOps().Stat(path, st) == 0 && st.Id == found->second.Id &&
                      st.Modified == found->second.Modified;
    // Written again by someone else, it is a document like any other.
    if (!same)
        FOwn.erase(found);
    return same;
}

void TqmHotFolder::Say(const std::string& path, const std::string& message) {
    ReportWarning("watch", path + ": " + message);
    if (FLog)
        FLog->Notice(path, message);
}

void TqmHotFolder::PutAsidesBack(const std::string& folder) {
    std::vector<std::string> asides;
    {
        // A folder that cannot be listed is told by the search of the tree that follows.
        TqmFolderReader reader = FileOps().ListFolder(folder);
        TqmFolderEntry entry;
        while (reader.Next(entry))
            if (entry.Type == TqmEntryType::File && IsAside(entry.Name))
                asides.emplace_back(entry.Name);
    }
    for (const std::string& name : asides)
        if (const TqmAsideFound found = PutAsideBack(folder, name); !found.Said.empty())
            Say(folder + name, found.Said);
}

void TqmHotFolder::Walk(const std::string& folder, size_t root, bool isRoot) {
    // Looked up anew: the target folder may have been made since the last walk.
    FRules[root].KeepOut(FRoots[root].Target, FRoots[root].Folder);
    std::unordered_set<int> seen;
    WatchTree(folder, root, isRoot, seen);
}

void TqmHotFolder::WatchTree(const std::string& folder, size_t root, bool isRoot,
                             std::unordered_set<int>& seen) {
    // Before the watch: put back, they give no event, so the search that follows finishes
    // them as the killed run's work instead of converting them again.
    if (FTidies)
        PutAsidesBack(folder);
    std::vector<std::string> subfolders;
    {
        const int watch = FWatch.Add(folder);
        // Listed after its watch began: a subfolder made in between comes with its event.
        TqmFolderReader reader = FileOps().ListFolder(folder);
        if (watch < 0) {
            // A subfolder that cannot be read is told by the search of the tree that follows
            // every walk, as any run's search tells it; told here too, it would be told twice.
            // The limit is the same for every folder; once is enough to tell how to raise it.
            if ((isRoot || reader.Error() == 0) && (!FLimitSaid || watch != -ENOSPC))
                Say(folder,
                    "cannot be watched, its new files are not seen: " + WatchErrorText(watch));
            FLimitSaid = FLimitSaid || watch == -ENOSPC;
            if (isRoot)
                return;
        } else {
            // A folder linked twice, or a link to an ancestor, is one watch: walked once.
            if (!seen.insert(watch).second)
                return;
            FWatched[watch] = {folder, root, isRoot, FileIdentity(folder)};
        }
        if (!FSubdirs)
            return;
        // What cannot be listed the search tells, as above.
        TqmFolderEntry entry;
        while (reader.Next(entry)) {
            if (entry.Type != TqmEntryType::Folder || !TqmSourceRule::Enters(entry.Hidden))
                continue;
            std::string sub = folder + std::string(entry.Name) + kPathDelimiter;
            if (!FRules[root].KeepsOut(sub))
                subfolders.push_back(std::move(sub));
        }
    }
    // The folder is closed before descending, so deep trees hold one handle at a time.
    for (const std::string& sub : subfolders)
        WatchTree(sub, root, false, seen);
}

void TqmHotFolder::Scan(const std::string& folder, size_t root) {
    TqmCliJob job;
    job.Kind = TqmCliJob::TKind::Folder;
    job.Source = folder + FRoots[root].Mask;
    job.Target = folder;
    ForEachSource(job, [&](TqmBatch*, TqmNode& node) {
        // A folder that cannot be read fails as in any run; its files come with their events.
        if (node.Status == 2) {
            FRun.Record(node, 0);
            return;
        }
        Settle(node.FileName, root, true);
    });
}

bool TqmHotFolder::Takes(const std::string& path, const std::string& name, size_t root) const {
    std::string failure;
    if (FRules[root].Takes(path, name, TqmSourceRule::HiddenName(name), &failure))
        return true;
    if (!failure.empty())
        ReportError(path, failure);
    return false;
}

void TqmHotFolder::Settle(const std::string& path, size_t root, bool update) {
    const TClock::time_point now = TClock::now();
    const auto [at, fresh] = FSettling.try_emplace(path, TqmArrival{now, root, update});
    if (!fresh) {
        at->second.Last = now;
        at->second.Writing = false;
        // Written to after it was found: it is new work whatever its text's time says.
        at->second.Update = at->second.Update && update;
    }
    FOrder.emplace_back(path, now);
}

void TqmHotFolder::Postpone(const std::string& path, size_t root) {
    // A new last time makes its place in the order stale: only a close puts it back.
    const TClock::time_point now = TClock::now();
    const auto [at, fresh] = FSettling.try_emplace(path, TqmArrival{now, root, false, true});
    if (!fresh) {
        at->second.Last = now;
        at->second.Writing = true;
        at->second.Update = false;
    }
}

// A link, soft or hard, is made whole: no close after writing follows it.
bool MadeWhole(const std::string& path) {
    TqmFileStatus st;
    return FileOps().Lstat(path, st) == 0 && (st.Kind == TqmFileKind::Link || st.Links > 1);
}

void TqmHotFolder::FolderGone(int watch, std::vector<std::string>& gone) {
    const auto found = FWatched.find(watch);
    if (found == FWatched.end())
        return;
    const TqmWatched folder = found->second;
    if (folder.IsRoot) {
        Say(folder.Folder, "the watched folder was deleted or moved away; the watch ends");
        FExit = 1;
        return;
    }
    // Moved within the tree: the event of its new parent has watched it under its new name.
    if (folder.Id && FileIdentity(folder.Folder) == folder.Id)
        return;
    for (auto it = FWatched.begin(); it != FWatched.end();) {
        if (!it->second.IsRoot && it->second.Folder.starts_with(folder.Folder)) {
            FWatch.Remove(it->first);
            it = FWatched.erase(it);
        } else {
            ++it;
        }
    }
    gone.push_back(folder.Folder);
}

void TqmHotFolder::Handle(const TqmWatchEvent& event, std::vector<std::string>& gone) {
    using K = TqmWatchEvent::TKind;
    if (event.Kind == K::Overflow) {
        for (size_t root = 0; root < FRoots.size(); ++root) {
            Say(FRoots[root].Folder,
                "events were lost (the kernel's queue ran over); the folder is searched again");
            // Subfolders made meanwhile gave no event either: watched first, then searched.
            Walk(FRoots[root].Folder, root, true);
            Scan(FRoots[root].Folder, root);
        }
        return;
    }
    if (event.Kind == K::FolderGone) {
        FolderGone(event.Watch, gone);
        return;
    }
    const auto found = FWatched.find(event.Watch);
    if (found == FWatched.end() || event.Kind == K::WatchEnded) {
        if (found != FWatched.end())
            FWatched.erase(found);
        return;
    }
    const TqmWatched& folder = found->second;
    if (event.Name.empty())
        return;
    const std::string path = folder.Folder + event.Name;
    if (event.Kind == K::FolderAdded) {
        const size_t root = folder.Root;
        FRules[root].KeepOut(FRoots[root].Target, FRoots[root].Folder);
        if (!FSubdirs || !TqmSourceRule::Enters(TqmSourceRule::HiddenName(event.Name)) ||
            FRules[root].KeepsOut(path))
            return;
        // Watched first, then searched: a file written meanwhile is found or told, never lost.
        Walk(path + kPathDelimiter, root, false);
        Scan(path + kPathDelimiter, root);
        return;
    }
    if (!Takes(path, event.Name, folder.Root))
        return;
    // A writer that pauses longer than the settle time is not done yet: only its close is.
    if (event.Kind == K::FileChanging || (event.Kind == K::FileMade && !MadeWhole(path)))
        Postpone(path, folder.Root);
    else
        Settle(path, folder.Root, false);
}

int TqmHotFolder::NextTimeout() {
    while (!FOrder.empty()) {
        const auto& [path, when] = FOrder.front();
        const auto found = FSettling.find(path);
        if (found == FSettling.end() || found->second.Last != when) {
            FOrder.pop_front();
            continue;
        }
        const auto left = when + FSettle - TClock::now();
        return static_cast<int>(
            std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    return -1;
}

void TqmHotFolder::StartSettled() {
    // One plan per root and kind of work: the files keep their subfolders below their root.
    std::vector<TqmRunPlan> plans;
    std::unordered_map<size_t, size_t> planOf; // root * 2 + update -> index in plans
    const TClock::time_point now = TClock::now();
    while (!FOrder.empty()) {
        const auto [path, when] = FOrder.front();
        const auto found = FSettling.find(path);
        if (found != FSettling.end() && found->second.Last == when) {
            if (when + FSettle > now)
                break;
            // Found by a search, moved in while open, or opened again by a second writer:
            // its close after writing brings it back.
            if (OpenForWriting(path)) {
                found->second.Writing = true;
                FOrder.pop_front();
                continue;
            }
            // Gone before it settled (a writer's scratch file, a source the run moved aside
            // under a private name) or written by the run itself: nothing new to convert.
            if (MadeHere(path) || !EntryExists(path)) {
                FSettling.erase(found);
                FOrder.pop_front();
                continue;
            }
            const TqmArrival file = found->second;
            const auto [slot, fresh] =
                planOf.try_emplace(file.Root * 2 + file.Update, plans.size());
            if (fresh) {
                const TqmRoot& root = FRoots[file.Root];
                plans.push_back({root.Folder + root.Mask, {}, root.Target, FSubdirs, file.Update});
            }
            plans[slot->second].Files.push_back(path);
            FSettling.erase(found);
        }
        FOrder.pop_front();
    }
    if (plans.empty())
        return;
    FBusy = true;
    FWorker = std::jthread([this, plans = std::move(plans)] {
        try {
            for (const TqmRunPlan& plan : plans)
                FRun.Convert(plan);
        } catch (...) {
            FWorkerError = std::current_exception();
        }
        FWatch.Wake();
    });
}

void TqmHotFolder::Finished() {
    FWorker.join();
    FBusy = false;
    NoteWritten();
    if (FWorkerError)
        std::rethrow_exception(std::exchange(FWorkerError, nullptr));
}

int TqmHotFolder::Run() {
    for (size_t root = 0; root < FRoots.size(); ++root)
        Walk(FRoots[root].Folder, root, true);
    if (FWatched.empty())
        throw ERunError("no folder could be watched");
    for (const TqmRoot& root : FRoots)
        if (OnNetworkFileSystem(root.Folder))
            Say(root.Folder, "lies on a network file system: files written there from other "
                             "machines give no events and are converted at the next start only");
    for (size_t root = 0; root < FRoots.size(); ++root)
        Scan(FRoots[root].Folder, root);
    // Told also to whoever waits for the watch to begin (a test, a service's journal).
    cli::Say(TqmPriority::Info, "watching " + std::to_string(FWatched.size()) + " folder" +
                                    (FWatched.size() == 1 ? "" : "s") + "; SIGINT or SIGTERM ends");
    std::vector<TqmWatchEvent> events;
    std::vector<std::string> gone;
    while (FExit < 0) {
        events.clear();
        const TqmWaitResult woke = FWatch.Wait(FBusy ? -1 : NextTimeout(), events);
        gone.clear();
        for (const TqmWatchEvent& event : events)
            Handle(event, gone);
        // Said once for a whole tree that went, not for each of its folders.
        for (const std::string& folder : gone)
            if (std::none_of(gone.begin(), gone.end(), [&](const std::string& other) {
                    return other != folder && folder.starts_with(other);
                }))
                Say(folder, "the folder was deleted or moved away; it is no longer watched");
        if (woke.Woken && FBusy)
            Finished();
        // SIGHUP asks a long-running program to open its log anew, as after a rotation.
        if (woke.Asked == TqmWaitResult::TAsk::ReopenLog) {
            if (FLog)
                FLog->Reopen();
        } else if (woke.Asked == TqmWaitResult::TAsk::End)
            FExit = 0;
        else if (FRun.Stopped())
            FExit = 2;
        else if (FExit < 0 && !FBusy)
            StartSettled();
    }
    // The documents in hand are finished and logged; those still settling are left for the
    // next start.
    FRun.Stop();
    if (FBusy)
        Finished();
    return FRun.LogFailure().empty() ? FExit : 2;
}

} // namespace

void CheckWatchJobs(const std::vector<TqmCliJob>& jobs) {
    for (const TqmCliJob& job : jobs) {
        // A service started before its folder was made must say so, not call it no folder;
        // a project's Source is not looked at before this.
        if (job.Kind == TqmCliJob::TKind::Missing)
            throw ERunError("cannot watch " + QuotedAlways(job.Source) + ": " + job.Failure);
        if (job.Kind == TqmCliJob::TKind::Folder) {
            const std::string folder = ExtractFilePath(job.Source);
            if (const TqmEntryKind kind = EntryKind(folder); kind.Error != 0)
                throw ERunError("cannot watch " + QuotedAlways(folder) + ": " +
                                SystemReason(kind.Error));
            continue;
        }
        const std::string path = job.Kind == TqmCliJob::TKind::Files   ? job.Files.front()
                                 : job.Kind == TqmCliJob::TKind::StdIn ? "-"
                                                                       : job.Source;
        throw EUsage("--watch needs folders; '" + path + "' is not one");
    }
}

int WatchFolders(const std::vector<TqmCliJob>& jobs, int settleMs, TqmRun& run,
                 TqmCliReport& report, TqmRunLog* log) {
    CheckWatchJobs(jobs);
    std::vector<TqmRoot> roots;
    roots.reserve(jobs.size());
    for (const TqmCliJob& job : jobs)
        roots.push_back({ExtractFilePath(job.Source), ExtractFileName(job.Source), job.Target});
    TqmHotFolder hot(std::move(roots), settleMs, run, log);
    report.Also(&hot);
    struct TqmUntold {
        TqmCliReport& Report;
        ~TqmUntold() { Report.Also(nullptr); }
    } untold{report};
    return hot.Run();
}

} // namespace lc::cli
