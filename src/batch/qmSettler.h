// Making converted texts durable in groups, then deleting or renaming their sources, on
// threads of its own, so that the converters go on converting meanwhile.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace lc {

// A converted item whose source is to go once its text is on the disk; or (Dispose false)
// one that is only to be told in its turn, after the items queued before it.
struct TqmSettling {
    bool Dispose = false;
    std::string Source;
    std::string SourceFolder;
    struct stat Converted {}; // the source as it was read: only that file may go
    std::string RenameTo;     // empty: the source is deleted
    std::string TextFolder;   // where its text lies, on the file system `Device`
    dev_t Device = 0;
    // Called on the settling thread, in queue order, with why the source was kept or what
    // failed (both empty when it went, and always for an item only told).
    std::function<void(const std::string& kept, const std::string& failed)> Told;
};

// The items one queuer has queued and that were not told yet.
struct TqmSettlingOwner {
    std::atomic<int> Pending{0}; // lowered by the settler under its lock
};

// One per converter chain. A flush of a whole file system costs about as much as that of one
// file and its folder, so queued items wait for one flush of each file system they are on
// until a group has gathered, has waited long enough or is hurried; then the group's sources
// go, many at once, and each item is told.
class TqmSettler {
public:
    // `hold`: once set, no source goes any more; each is kept, saying so.
    explicit TqmSettler(const std::atomic<bool>& hold);
    // Settles whatever is still queued, then ends its threads.
    ~TqmSettler();
    TqmSettler(const TqmSettler&) = delete;
    TqmSettler& operator=(const TqmSettler&) = delete;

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
        std::string Kept;
        std::string Failed;
    };

    void Settle(std::stop_token stop);
    void SettleGroup(std::vector<TqmQueued>& group);
    // The sources that go together, folder by folder: Starts holds where each folder's run
    // begins in Items, and Items.size() last.
    struct TqmRound {
        const std::vector<TqmQueued*>& Items;
        std::vector<size_t> Starts;
    };
    void DisposeAll(std::vector<TqmQueued*>& items);
    void Dispose(std::stop_token stop);
    // Takes one folder's run of the round after another until none is left.
    void TakeTurns(const TqmRound& round);

    const std::atomic<bool>& FHold;
    std::mutex FLock;
    std::condition_variable_any FChanged; // the queue, a hurry, an owner's count
    std::deque<TqmQueued> FQueue;
    std::chrono::steady_clock::time_point FOldest;
    bool FHurried = false;

    // The disposers take the items of one round at a time, by index.
    std::mutex FRoundLock;
    std::condition_variable_any FRoundChanged;
    const TqmRound* FRound = nullptr;
    unsigned FRoundNumber = 0;
    size_t FBusy = 0;
    std::atomic<size_t> FNext{0};
    std::vector<std::jthread> FDisposers;

    std::jthread FThread; // last: it ends first
};

} // namespace lc
