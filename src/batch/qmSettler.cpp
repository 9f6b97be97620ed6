// Making converted texts durable in groups, then deleting or renaming their sources.
#include "batch/qmSettler.h"

#include "batch/qmSourceDisposal.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"

#include <iterator>
#include <string_view>
#include <unordered_map>
#include <algorithm>
#include <system_error>
#include <utility>

namespace lc {

namespace {

// A group is settled once this many items have gathered or the oldest has waited this long.
constexpr size_t kGroupSize = 1000;
constexpr auto kGroupAge = std::chrono::milliseconds(50);

// Removing a file waits on the file system far longer than it works (ext4 with discard: a
// synchronous trim of its blocks), so many at once hide most of that wait.
constexpr size_t kDisposers = 32;
// Fewer sources than this go one after the other on the settling thread.
constexpr size_t kDisposeTogether = 16;

} // namespace

TqmSettler::TqmSettler(const std::atomic<bool>& hold)
    : FHold(hold), FThread([this](std::stop_token stop) { Settle(std::move(stop)); }) {}

TqmSettler::~TqmSettler() {
    // The settling thread goes first (it still uses the disposers for what is left).
    FThread.request_stop();
    FThread.join();
}

void TqmSettler::Add(TqmSettlingOwner& owner, TqmSettling item) {
    bool wake = false;
    {
        const std::lock_guard guard(FLock);
        if (FQueue.empty())
            FOldest = std::chrono::steady_clock::now();
        FQueue.push_back({&owner, std::move(item), {}, {}});
        owner.Pending.fetch_add(1, std::memory_order_relaxed);
        // The settling thread waits for the first item, then for a full group or its time.
        wake = FQueue.size() == 1 || FQueue.size() == kGroupSize;
    }
    if (wake)
        FChanged.notify_all();
}

bool TqmSettler::Idle(const TqmSettlingOwner& owner) {
    // Only the owner adds, so once this is 0 each of its items has been told.
    return owner.Pending.load(std::memory_order_acquire) == 0;
}

void TqmSettler::Hurry() {
    {
        const std::lock_guard guard(FLock);
        if (FQueue.empty() || FHurried)
            return;
        FHurried = true;
    }
    FChanged.notify_all();
}

void TqmSettler::Drain(TqmSettlingOwner& owner) {
    std::unique_lock lock(FLock);
    if (Idle(owner))
        return;
    FHurried = true;
    FChanged.notify_all();
    FChanged.wait(lock, [this, &owner] { return Idle(owner); });
}

void TqmSettler::Settle(std::stop_token stop) {
    std::unique_lock lock(FLock);
    for (;;) {
        // A stop ends the waiting, not the work: whatever is queued is settled first.
        FChanged.wait(lock, stop, [this] { return !FQueue.empty(); });
        if (FQueue.empty())
            return;
        FChanged.wait_until(lock, stop, FOldest + kGroupAge,
                            [this] { return FHurried || FQueue.size() >= kGroupSize; });
        FHurried = false;
        std::vector<TqmQueued> group(std::make_move_iterator(FQueue.begin()),
                                     std::make_move_iterator(FQueue.end()));
        FQueue.clear();
        lock.unlock();
        SettleGroup(group);
        lock.lock();
        for (const TqmQueued& queued : group)
            queued.Owner->Pending.fetch_sub(1, std::memory_order_release);
        FChanged.notify_all();
    }
}

void TqmSettler::SettleGroup(std::vector<TqmQueued>& group) {
    std::vector<std::pair<dev_t, int>> flushed; // each file system once, with its outcome
    const auto flush = [&flushed](const TqmSettling& item) {
        for (const auto& [device, result] : flushed)
            if (device == item.Device)
                return result;
        flushed.emplace_back(item.Device, FileOps().SyncFs(item.TextFolder));
        return flushed.back().second;
    };
    std::vector<TqmQueued*> going;
    for (TqmQueued& queued : group) {
        if (!queued.Item.Dispose)
            continue;
        try {
            if (FHold.load()) {
                queued.Kept = "the run ended before it could be deleted or renamed";
            } else if (const int flushedAs = flush(queued.Item); flushedAs < 0) {
                // A failed flush keeps every source of the group: none of their texts is sure.
                queued.Kept = "its text could not be made durable: " + SystemReason(-flushedAs);
            } else {
                going.push_back(&queued);
            }
        } catch (const std::exception& e) {
            queued.Failed = e.what();
        }
    }
    DisposeAll(going);
    for (TqmQueued& queued : group) {
        try {
            queued.Item.Told(queued.Kept, queued.Failed);
        } catch (...) {
            // Whoever is told reports its own troubles; the other items are still told.
        }
    }
}

void TqmSettler::TakeTurns(const TqmRound& round) {
    for (size_t run = FNext++; run + 1 < round.Starts.size(); run = FNext++) {
        for (size_t i = round.Starts[run]; i < round.Starts[run + 1]; ++i) {
            TqmQueued& queued = *round.Items[i];
            try {
                queued.Kept = DisposeSource(queued.Item.Source, queued.Item.Converted,
                                            queued.Item.RenameTo);
            } catch (const std::exception& e) {
                queued.Failed = e.what();
            }
        }
    }
}

// Each source is moved aside, checked and removed on its own (DisposeSource), so the order
// among them does not matter; each outcome has a place of its own. Each folder's sources go
// on one thread: threads changing one folder at once only wait for each other.
void TqmSettler::DisposeAll(std::vector<TqmQueued*>& items) {
    // Folders keep the order in which they came.
    std::unordered_map<std::string_view, size_t> firstSeen;
    for (size_t i = 0; i < items.size(); ++i)
        firstSeen.try_emplace(items[i]->Item.SourceFolder, i);
    std::stable_sort(items.begin(), items.end(),
                     [&firstSeen](const TqmQueued* a, const TqmQueued* b) {
                         return firstSeen[a->Item.SourceFolder] < firstSeen[b->Item.SourceFolder];
                     });
    TqmRound round{items, {}};
    for (size_t i = 0; i < items.size(); ++i)
        if (i == 0 || items[i]->Item.SourceFolder != items[i - 1]->Item.SourceFolder)
            round.Starts.push_back(i);
    round.Starts.push_back(items.size());
    if (items.size() >= kDisposeTogether && FDisposers.empty()) {
        try {
            for (size_t n = 1; n < kDisposers; ++n)
                FDisposers.emplace_back([this](std::stop_token stop) { Dispose(stop); });
        } catch (const std::system_error&) {
            // Fewer helpers, or none: the settling thread does the rest.
        }
    }
    std::unique_lock lock(FRoundLock);
    FNext = 0;
    if (items.size() < kDisposeTogether || FDisposers.empty()) {
        lock.unlock();
        TakeTurns(round);
        return;
    }
    FRound = &round;
    FBusy = FDisposers.size();
    ++FRoundNumber;
    lock.unlock();
    FRoundChanged.notify_all();
    TakeTurns(round);
    lock.lock();
    FRoundChanged.wait(lock, [this] { return FBusy == 0; });
    FRound = nullptr;
}

void TqmSettler::Dispose(std::stop_token stop) {
    unsigned seen = 0;
    std::unique_lock lock(FRoundLock);
    for (;;) {
        if (!FRoundChanged.wait(lock, stop, [this, &seen] { return FRoundNumber != seen; }))
            return;
        seen = FRoundNumber;
        const TqmRound& round = *FRound;
        lock.unlock();
        TakeTurns(round);
        lock.lock();
        if (--FBusy == 0)
            FRoundChanged.notify_all();
    }
}

} // namespace lc
