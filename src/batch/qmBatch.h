// The work of one run: the item queue, its counts and error list, and the folder search feeding it.
#pragma once

#include "batch/qmPlacedTexts.h"
#include "batch/qmTargetFolders.h"
#include "platform/qmFileOps.h"
#include "platform/qmSnapshot.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lc {

class TqmBatch;
struct TqmFolderWork;

// Set by start-up from the product profile: the search passes over names beginning with "~$".
extern bool SkipTildeFiles;

// One work item. Index and FileName never change; Status and Message are written only by the
// converter thread that took the item, under the batch's lock (TqmBatch::SetNodeResult), and
// read by other threads under that lock.
class TqmNode {
public:
    TqmNode(std::string fileName, int index) : Index(index), FileName(std::move(fileName)) {}

    int Status = 0; // 0 waiting or converting, 1 success or skipped, 2 failure
    const int Index;
    const std::string FileName;
    std::string Message; // target path on success, error text on failure, empty when skipped
    // Why the source was kept although the options asked to delete or rename it; empty when
    // nothing was asked or it was done.
    std::string Kept;
    // What the text of a converted item lacks of its source (not an RTF document, cut short),
    // whatever the options; empty for a whole text. For a skipped item, why it was skipped
    // when that was not the rule (another run took it).
    std::string Warning;
    // The file's identity, when the batch knew it as the item came (to forget it again).
    std::optional<TqmFileId> SourceId;
};

// What a batch searches and where its texts go. Set as the batch starts and then only read,
// by every converter for every item, so it is read without the batch's lock.
struct TqmBatchPaths {
    std::string SourceFolder; // the whole source ("<folder>/<mask>") until the search is set up
    std::string TargetFolder;
    std::string FileMask;
    std::string ExtraPattern; // the RegExt filter, read once as the search starts
    bool Subdirs = false;
    bool SkipHidden = false;
};

using TqmNodeEvent = std::function<void(TqmBatch&, TqmNode&)>;
using TqmEvent = std::function<void()>;
// Something said of a path that is no item: `kept` when a source stays against the options.
using TqmNoticeEvent =
    std::function<void(const std::string& path, const std::string& message, bool kept)>;

// Distinct error messages a batch (and a run) keeps for the error report, which has room for far
// fewer; the others are only counted.
inline constexpr size_t kKeptErrors = 1000;

// The items of a batch while its lock is held; the lock is released when this goes away.
class TqmLockedList {
public:
    int Count() const { return static_cast<int>(FNodes.size()); }
    TqmNode& operator[](int index) const { return *FNodes[static_cast<size_t>(index)]; }

private:
    friend class TqmBatch;
    TqmLockedList(std::mutex& lock, const std::deque<std::unique_ptr<TqmNode>>& nodes)
        : FGuard(lock), FNodes(nodes) {}
    std::unique_lock<std::mutex> FGuard;
    const std::deque<std::unique_ptr<TqmNode>>& FNodes;
};

// The items of one source folder that wait to be handed out, and how many converters take
// them.
struct TqmFolderWork {
    std::string Folder;
    std::deque<TqmNode*> Items;
    int Workers = 0;
};

// The batch of one run. Its owner creates it on the main thread, may stop its search, and
// destroys it only after the converter chain draining it has been released.
class TqmBatch {
public:
    TqmBatch();
    ~TqmBatch(); // stops and joins the search, then releases the items
    TqmBatch(const TqmBatch&) = delete;
    TqmBatch& operator=(const TqmBatch&) = delete;

    // Raised for every appended item on the appending thread, outside the lock. Set it before
    // the first SetSource or AddSingleFile.
    TqmNodeEvent OnNode;
    // Raised once on the search thread when its search has ended (SearchDone is true by then),
    // outside the lock; it must not throw. Set it before SetSource.
    TqmEvent OnSearchDone;
    // Where sources are deleted or renamed: raised on the search thread for each source a
    // killed run left moved aside in a searched folder, put back under its name (and then
    // searched as any file there) or kept. No aside is touched while this is not set. Set it
    // before SetSource.
    TqmNoticeEvent OnAside;

    // Stores source ("<folder>/<mask>") and target and, on the first call of a batch that has
    // received no file by hand, starts the search. With `makeTarget` the target folder is made
    // now; throws EFileError("Unable to create directory") for an empty target while target
    // folders are created. Without it, a target folder is made only for a text about to be
    // written.
    void SetSource(std::string_view source, std::string_view target, bool subdirs,
                   bool makeTarget = true);
    // Appends the path as a new item when AcceptsFile passes it and the file it names is not
    // an item already (a path given twice, or a link to an item's file, is converted once).
    // A path the filter could not
    // test becomes an item that has already failed (Status 2, the reason its Message), so
    // that the list, the counts and the log tell of it; no converter converts it.
    // `moreFollow`: the caller appends further items straight away, as the search does with a
    // folder's files; waiting converters are then woken once a group has gathered, or by the
    // last item, since a wake-up per item cost more than handing the item out.
    void AddFile(const std::string& fileName, bool moreFollow = false);
    // Appends an item that has already failed, unfiltered: something the search could not
    // look into (a folder it cannot open), so that the list, the counts and the log tell of it.
    void AddFailedItem(const std::string& path, const std::string& message);
    // AddFile for the search, which knows the identity of a file it reached through a link
    // and looks up no other: a folder's own entries are distinct files.
    void AddSearched(const std::string& fileName, bool moreFollow, std::optional<TqmFileId> id);
    // AddFile for a file given by hand; the batch is then never searched.
    void AddSingleFile(const std::string& fileName);

    // For a run that shows no list (set before any item comes): an item goes from memory once
    // it has been told (ReleaseNode), the search stays no more than a bounded number of items
    // ahead of the converters (WaitForRoom), and of the names claimed only those of items in
    // hand are kept, since a text once placed holds its name in the file system. LockList
    // then shows no items.
    void SetReleasesItems(bool releases) { FReleases = releases; }
    bool ReleasesItems() const { return FReleases; }
    // The item has been told: in a batch that releases its items it is gone after this, and
    // the identity of its file is forgotten. Nothing otherwise.
    void ReleaseNode(TqmNode& node);
    // Called by the search before each append: waits while a batch that releases its items
    // has many waiting to be handed out, until converters have taken enough of them or `stop`
    // is requested.
    void WaitForRoom(std::stop_token stop);
    // How far the search of a batch that releases its items runs ahead of its converters.
    static constexpr int kAheadMost = 4096;

    // A converter's place in the hand-out: the source folder whose items it takes while that
    // folder has any. Ended with EndHandOut before the batch is cleared or destroyed.
    struct TqmHandOut {
        TqmFolderWork* Folder = nullptr;
    };
    // The next item, each handed out once, a source folder's items in list order. Waits (woken
    // by new items and by the end of the search) while the list is drained and the search goes
    // on, also after a stop request of the caller; gives up without an item only when `giveUp`
    // is requested. Null when the search has ended and every item was handed out (which sets
    // Exhausted). Successive calls with the same `place` give a run of one folder's items, so
    // that each folder (and its target folder) is mostly worked in by one converter at a time:
    // a caller that starts on a folder takes the first one nobody works in, or, when every
    // folder with items has a converter, the one with the fewest.
    TqmNode* NextNode(TqmHandOut& place, std::stop_token giveUp = {});
    // NextNode for a caller that keeps no place: the first folder's next item.
    TqmNode* NextNode(std::stop_token giveUp = {});
    // The caller works in no folder any more.
    void EndHandOut(TqmHandOut& place);

    void AddSuccess();
    // Counts the error; keeps the message once, compared without regard to case, and no
    // more than kKeptErrors messages (ErrorsLeftOut counts the others).
    void AddError(const std::string& message);
    // Writes an item's result under the lock, so that readers holding the lock see it whole.
    void SetNodeResult(TqmNode& node, int status, std::string message, std::string kept = {});
    void SetNodeWarning(TqmNode& node, std::string warning);

    // Reserves a target path for the item at hand: false when an earlier item of this batch
    // reserved it, so that no text of this run replaces another. Compared by a 64-bit hash
    // of the path; a clash only costs a second name.
    bool ClaimTarget(const std::string& path);
    // Gives the claim up in a batch that releases its items, once the text is in place or
    // the item failed: the file system holds the name from then on. Nothing otherwise.
    void ReleaseClaim(const std::string& path);
    // Only new work (set before the converters start): an item whose text is there and no
    // older than its source is skipped, as an existing target is when none is replaced.
    void SetUpdateOnly(bool update) { FUpdateOnly = update; }
    bool UpdateOnly() const { return FUpdateOnly; }
    // When the run began, as the file system holding the target folder stamps changes: an
    // existing text changed at that time or later is another writer's, come during the run,
    // and is never replaced. Set before the converters start (CreateConvertors).
    void MarkRunStart();
    TqmFileTime RunStart() const { return FRunStart; }
    // A text this run placed is never replaced by this run for another source, whatever its
    // stamp says (coarse or stale clocks, times kept from the source where the change time is
    // the modification time, as FAT through FUSE gives) when a name the file system folds
    // together with its own finds it. A batch that releases its items remembers the last
    // kPlacedKept texts, one that shows its list every one.
    void NotePlaced(const TqmFileId& text, const std::string& source);
    bool PlacedForAnother(const TqmFileId& text, const std::string& source) const;
    // Remembers the texts it places in `placed` (set before the converters start), which a run
    // of several batches (a watch's rounds) shares among them, instead of its own.
    void RememberPlacedIn(TqmPlacedTexts& placed) { FPlaced = &placed; }
    static constexpr size_t kPlacedKept = 65536;
    // Documents the search passed over in the run's target folder, which lies in its source
    // folder (they may be this run's own texts). Read once the search is done.
    void NotePassedOver(int count) { FPassedOver += count; }
    int PassedOver() const { return FPassedOver.load(); }
    // Whether the target folder (ending with the delimiter) is there, made when missing: each
    // is asked of the file system once and made by one converter, the others waiting for it.
    // `why` tells what failed when it is not there.
    bool EnsureTargetFolder(const std::string& folder, TqmFolderFailure& why) {
        return FTargetFolders.Ensure(folder, why);
    }
    // The source folder with every link resolved (ending with the delimiter); empty when the
    // batch has no source folder or it cannot be resolved. Worked out once.
    std::string RealSourceFolder();

    // Releases every item and resets position, counts and flags; Errors stays. Not while a
    // converter chain drains the batch.
    void Clear();

    TqmLockedList LockList();
    int NodeCount() const;
    int NextIndex() const;
    // Whether NextNode would hand out an item without waiting.
    bool ItemReady() const;
    int SuccessCount() const;
    int ErrorCount() const;
    std::vector<std::string> Errors() const;
    // Errors that were not kept since kKeptErrors were (duplicates of those not counted).
    int ErrorsLeftOut() const;
    bool SearchDone() const;
    bool Exhausted() const;
    std::string ExtraPattern() const;
    std::string FileMask() const;
    std::string SourceFolder() const;
    std::string TargetFolder() const;
    void SetTargetFolder(std::string folder);
    // Everything above at once, as one consistent copy the caller holds.
    std::shared_ptr<const TqmBatchPaths> Paths() const { return FPaths.Load(); }

    // Asks the search to end after the directory entry at hand; does not wait.
    void Terminate();
    // Waits until the search thread, if one was started, has ended.
    void WaitFor();

    // The file-name filter that every appended path passes; see AcceptsPath for `failure`.
    bool AcceptsFile(std::string_view fileName, std::string* failure = nullptr) const;

    // A "file:" address as a path of this platform; anything else unchanged.
    static std::string NormalizePath(std::string_view path);

private:
    // Appends the item (failed when `failure` is not empty) and wakes converters; nothing
    // when the file `known` is an item already.
    void Append(const std::string& fileName, const std::string& failure, bool moreFollow,
                std::optional<TqmFileId> known);
    // Items appended and not handed out yet; under the lock.
    int Pending() const;
    // NextNode's choice under the lock: the item, or null when none is waiting.
    TqmNode* TakeNode(TqmHandOut& place);
    // Leaves the folder, dropping its entry once it has neither items nor converters.
    void LeaveFolder(TqmHandOut& place);
    // The search thread's body (qmBatchSearch.cpp); sets SearchDone on every way out.
    void Execute(std::stop_token stop);
    // Sets SearchDone and wakes every converter waiting for an item.
    void MarkSearchDone();
    // Publishes a changed copy of the paths; writers take turns.
    template <class TChange> void ChangePaths(TChange change) {
        const std::lock_guard guard(FPathsLock);
        auto paths = std::make_shared<TqmBatchPaths>(*FPaths.Load());
        change(*paths);
        FPaths.Store(std::move(paths));
    }

    std::mutex FPathsLock;
    TqmSnapshot<TqmBatchPaths> FPaths{std::make_shared<const TqmBatchPaths>()};
    TqmTargetFolders FTargetFolders;
    // Guards the claims of target names, the texts placed and the resolved source folder: asked by
    // converters for every item, apart from the queue's hand-out.
    mutable std::mutex FTargetLock;
    std::unordered_set<uint64_t> FClaimed;
    TqmPlacedTexts FOwnPlaced;
    TqmPlacedTexts* FPlaced = &FOwnPlaced;
    std::atomic<int> FPassedOver{0};
    std::optional<std::string> FRealSourceFolder;

    mutable std::mutex FLock;                    // guards every field below except FSearch
    std::condition_variable_any FWork;           // a new item, or the end of the search
    int FWaiting = 0;                            // converters waiting on FWork
    std::deque<std::unique_ptr<TqmNode>> FNodes; // the items from FFirstIndex on
    int FFirstIndex = 0; // items before it were released (a batch that releases its items)
    bool FReleases = false;
    std::condition_variable_any FRoom; // converters took items: the search may go on
    bool FSearchWaits = false;
    // The items not handed out yet, by source folder, folders in the order their first item
    // came; FFolderIndex finds a folder's entry by its path.
    std::list<TqmFolderWork> FFolders;
    std::unordered_map<std::string_view, std::list<TqmFolderWork>::iterator> FFolderIndex;
    std::vector<std::string> FErrors;
    std::unordered_set<std::string> FErrorKeys; // SameTextKey of each of FErrors
    int FErrorsLeftOut = 0;
    int FNextIndex = 0; // how many items were handed out
    // Counted without the lock that hands items out: converters count every success, and the
    // count is read on its own.
    std::atomic<int> FSuccessCount{0};
    int FErrorCount = 0;
    bool FSearchDone = false;
    bool FExhausted = false;
    bool FSearchStarted = false;
    bool FUpdateOnly = false; // written before the converters start only
    std::unordered_set<TqmFileId, TqmFileIdHash> FSourceIds; // the items' files
    TqmFileTime FRunStart;                                   // written before converters start only
    std::jthread FSearch;
};

// A worker draining a batch: takes the items one after the other and processes each. The
// thread that runs the loop belongs to the derived class.
class TqmWorkBase {
public:
    virtual ~TqmWorkBase() = default;

    TqmBatch* Batch = nullptr; // not owned; outlives the worker
    TqmNode* Node = nullptr;   // the item at hand, only for the worker thread

protected:
    // Processes Node; nothing in the base.
    virtual void ProcessNode() {}
    // Called before each request for an item, and once after the last one.
    virtual void BeforeNextNode() {}
    virtual void AfterLastNode() {}
    // Takes and processes items until none is left or `stop` is requested. An error escaping
    // ProcessNode becomes the item's Message (its Status stays) and the loop goes on.
    void Execute(std::stop_token stop, std::stop_token giveUp);
};

// NormalizePath for a given delimiter. A path beginning with exactly "file:" loses that prefix
// and the slashes after it; with '\\' the remaining slashes become backslashes and a result
// that begins with a digit 1-9 or holds no ':' becomes a network path ("\\\\" in front); with
// '/' the result becomes an absolute path ("/" in front).
std::string NormalizePathFor(std::string_view path, char delimiter);

} // namespace lc
