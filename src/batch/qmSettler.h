// Making converted texts durable in groups, then deleting or renaming their sources, on
// threads of its own, so that the converters go on converting meanwhile.
#pragma once

#include "platform/qmFileOps.h"
#include "platform/qmTempFile.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lc {

// A converted item whose source is to go once its text is on the disk; or (Dispose false) one
// whose source stays or that is only to be told, in its turn after the items queued before it.
struct TqmSettling {
    bool Dispose = false;
    std::string Source;
    std::string SourceFolder;
    TqmFileStatus Converted; // the source as it was read: only that file may go
    std::string RenameTo;    // empty: the source is deleted
    std::string Text;        // its text, on the file system `Device`
    std::uint64_t Device = 0;
    // Where a flush of the file system does not prove the text is on the disk: what it holds.
    std::optional<TqmTextDigest> Proof;
    // The source's claimed descriptor (TqmSourceFile::Claim), the settler's to close once the
    // item is told, or once the source is deleted; -1 when there is none.
    TqmHandle Claim = -1;
    // Why the source stays, or what failed; the settler fills them in for a source that was
    // to go (both stay empty when it went).
    std::string Kept;
    std::string Failed;
    // Called on the settling thread, in queue order, once the item is settled.
    std::function<void(const TqmSettling& settled)> Told;
};

// The items one queuer has queued and that were not told yet.
struct TqmSettlingOwner {
    std::atomic<int> Pending{0}; // lowered by the settler under its lock
};

// One per converter chain. A flush of a whole file system costs about as much as that of one
// file and its folder, so queued items wait for one flush of each file system they are on
// until a group has gathered, has waited long enough or is hurried; then the group's sources
// go, each folder's on one of many threads, while the next group gathers and is flushed; the
// items of each group are told once all of its sources have gone, group after group.
class TqmSettler {
public:
    // `hold`: once set, no source goes any more; each is kept, saying so.
    explicit TqmSettler(const std::atomic<bool>& hold);
    // Settles whatever is still queued, then ends its threads.
    ~TqmSettler();
    TqmSettler(const TqmSettler&) = delete;
    TqmSettler& operator=(const TqmSettler&) = delete;

    // Waits, with the queue hurried, while as many claims are held as descriptors can be
    // spared for them.
    void Add(TqmSettlingOwner& owner, TqmSettling item);
    // Whether every item `owner` queued has been told.
    bool Idle(const TqmSettlingOwner& owner);
    // Settles what is queued now instead of waiting for its group to fill.
    void Hurry();
    // Hurries and waits until every item `owner` queued has been told.
    void Drain(TqmSettlingOwner& owner);

private:
    struct TqmQueued {
        TqmSettlingOwner* Owner;
        TqmSettling Item;
        bool Claimed = false; // counted in FClaims until it is told
    };
    // A flushed group whose sources are going: Going in folder order, Starts where each
    // folder's run begins in it (and Going.size() last).
    struct TqmGroup {
        std::vector<TqmQueued> Items;
        std::vector<TqmQueued*> Going;
        std::vector<size_t> Starts;
        std::atomic<size_t> RunsLeft{0};
    };
    struct TqmFolderRun {
        TqmGroup* Group;
        size_t Index;
    };

    void Settle(std::stop_token stop);
    // Flushes the group and hands its sources to the disposers (or disposes of them itself).
    void Start(TqmGroup& group);
    void Tell(TqmGroup& group);
    void DisposeRun(const TqmFolderRun& run);
    void Dispose();

    const std::atomic<bool>& FHold;
    std::mutex FLock;
    std::condition_variable_any FChanged; // the queue, a hurry, an owner's count, a group done
    std::deque<TqmQueued> FQueue;
    std::chrono::steady_clock::time_point FOldest;
    bool FHurried = false;
    std::deque<std::unique_ptr<TqmGroup>> FGoing; // the settling thread's own, oldest first
    size_t FClaims = 0;                           // items holding a claim, queued or going
    const size_t FClaimsMost;

    std::mutex FRunsLock;
    std::condition_variable FRunsChanged;
    std::deque<TqmFolderRun> FRuns;
    bool FRunsEnd = false; // no run comes any more: the disposers end
    std::vector<std::jthread> FDisposers;

    std::jthread FThread; // last: it ends first
};

} // namespace lc
