// Making converted texts durable in groups, then deleting or renaming their sources.
#include "batch/qmSettler.h"

#include "batch/qmSourceDisposal.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string_view>
#include <system_error>
#include <unordered_map>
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
// Groups whose sources are going at once: the next ones are flushed meanwhile.
constexpr size_t kGroupsGoing = 4;

const char* const kHeld = "the run ended before it could be deleted or renamed";

// Claims held at least, whatever the descriptor limit says.
constexpr size_t kClaimsLeast = 16;

// Each claim holds a descriptor until its item is told: a quarter of what the process may
// open, the rest left for the converters, their texts and whoever else runs in the process.
size_t ClaimsMost() {
    return std::max<size_t>(kClaimsLeast, DescriptorLimit() / 4);
}

} // namespace

TqmSettler::TqmSettler(const std::atomic<bool>& hold)
    : FHold(hold), FClaimsMost(ClaimsMost()),
      FThread([this](std::stop_token stop) { Settle(std::move(stop)); }) {}

TqmSettler::~TqmSettler() {
    // The settling thread goes first (it still uses the disposers for what is left).
    FThread.request_stop();
    FThread.join();
    // The disposers end by a flag of their own, not by a stop callback: destroying one while
    // its callback ran elsewhere was seen to hang the MinGW build for good.
    {
        const std::lock_guard guard(FRunsLock);
        FRunsEnd = true;
    }
    FRunsChanged.notify_all();
}

void TqmSettler::Add(TqmSettlingOwner& owner, TqmSettling item) {
    bool wake = false;
    {
        std::unique_lock lock(FLock);
        if (item.Claim >= 0) {
            if (FClaims >= FClaimsMost) {
                FHurried = true;
                FChanged.notify_all();
                FChanged.wait(lock, [this] { return FClaims < FClaimsMost; });
            }
            ++FClaims;
        }
        if (FQueue.empty())
            FOldest = std::chrono::steady_clock::now();
        const bool claimed = item.Claim >= 0;
        FQueue.push_back({&owner, std::move(item), claimed});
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
    const auto frontDone = [this] { return !FGoing.empty() && FGoing.front()->RunsLeft == 0; };
    for (;;) {
        if (frontDone()) {
            std::unique_ptr<TqmGroup> group = std::move(FGoing.front());
            FGoing.pop_front();
            lock.unlock();
            Tell(*group);
            lock.lock();
            for (const TqmQueued& queued : group->Items) {
                queued.Owner->Pending.fetch_sub(1, std::memory_order_release);
                FClaims -= queued.Claimed ? 1 : 0;
            }
            FChanged.notify_all();
            continue;
        }
        const bool room = FGoing.size() < kGroupsGoing;
        // A stop ends the waiting, not the work: whatever is queued is settled first.
        if (room && !FQueue.empty() &&
            (FHurried || FQueue.size() >= kGroupSize || stop.stop_requested() ||
             std::chrono::steady_clock::now() >= FOldest + kGroupAge)) {
            auto group = std::make_unique<TqmGroup>();
            group->Items.assign(std::make_move_iterator(FQueue.begin()),
                                std::make_move_iterator(FQueue.end()));
            FQueue.clear();
            FHurried = false;
            lock.unlock();
            Start(*group);
            lock.lock();
            FGoing.push_back(std::move(group));
            continue;
        }
        if (room && !FQueue.empty())
            FChanged.wait_until(lock, stop, FOldest + kGroupAge, [&] {
                return frontDone() || FHurried || FQueue.size() >= kGroupSize;
            });
        else if (!FGoing.empty()) // its disposers end it, stop or not
            FChanged.wait(lock, [&] { return frontDone() || (room && !FQueue.empty()); });
        else if (!FChanged.wait(lock, stop, [this] { return !FQueue.empty(); }))
            return;
    }
}

void TqmSettler::Start(TqmGroup& group) {
    std::vector<std::pair<std::uint64_t, int>> flushed; // each file system once, with its outcome
    const auto flush = [&flushed](const TqmSettling& item) {
        for (const auto& [device, result] : flushed)
            if (device == item.Device)
                return result;
        flushed.emplace_back(item.Device, FileOps().SyncFs(ExtractFilePath(item.Text)));
        return flushed.back().second;
    };
    std::vector<TqmQueued*>& going = group.Going;
    for (TqmQueued& queued : group.Items) {
        if (!queued.Item.Dispose)
            continue;
        try {
            if (FHold.load()) {
                queued.Item.Kept = kHeld;
            } else if (const int flushedAs = flush(queued.Item); flushedAs < 0) {
                // A failed flush keeps every source of the group: none of their texts is sure.
                queued.Item.Kept =
                    "its text could not be made durable: " + SystemReason(-flushedAs);
            } else if (const int proved = queued.Item.Proof
                                              ? ProveOnDisk(queued.Item.Text, *queued.Item.Proof)
                                              : 0;
                       proved < 0) {
                queued.Item.Kept =
                    proved == -EIO ? "its text read back from the file system "
                                     "differs from what was written"
                                   : "its text could not be made durable: " + SystemReason(-proved);
            } else {
                going.push_back(&queued);
            }
        } catch (const std::exception& e) {
            queued.Item.Failed = e.what();
        }
    }
    // Each source is moved aside, checked and removed on its own (DisposeSource), so the
    // order among them does not matter. Threads changing one folder at once only wait for
    // each other, so each folder's sources go on one thread, folders in the order they came.
    std::unordered_map<std::string_view, size_t> firstSeen;
    for (size_t i = 0; i < going.size(); ++i)
        firstSeen.try_emplace(going[i]->Item.SourceFolder, i);
    std::stable_sort(going.begin(), going.end(),
                     [&firstSeen](const TqmQueued* a, const TqmQueued* b) {
                         return firstSeen[a->Item.SourceFolder] < firstSeen[b->Item.SourceFolder];
                     });
    for (size_t i = 0; i < going.size(); ++i)
        if (i == 0 || going[i]->Item.SourceFolder != going[i - 1]->Item.SourceFolder)
            group.Starts.push_back(i);
    group.Starts.push_back(going.size());
    const size_t runs = group.Starts.size() - 1;
    group.RunsLeft = runs;

    if (going.size() >= kDisposeTogether && FDisposers.empty()) {
        try {
            for (size_t n = 0; n < kDisposers; ++n)
                FDisposers.emplace_back([this] { Dispose(); });
        } catch (const std::system_error&) {
            // Fewer disposers, or none: this thread does the rest.
        }
    }
    if (going.size() < kDisposeTogether || FDisposers.empty()) {
        for (size_t run = 0; run < runs; ++run)
            DisposeRun({&group, run});
        return;
    }
    {
        const std::lock_guard guard(FRunsLock);
        for (size_t run = 0; run < runs; ++run)
            FRuns.push_back({&group, run});
    }
    FRunsChanged.notify_all();
}

void TqmSettler::Tell(TqmGroup& group) {
    for (TqmQueued& queued : group.Items) {
        try {
            queued.Item.Told(queued.Item);
        } catch (...) {
            // Whoever is told reports its own troubles; the other items are still told.
        }
        // Told, the source is no longer this run's: another may take what stayed.
        if (queued.Item.Claim >= 0)
            FileOps().Close(queued.Item.Claim);
    }
}

void TqmSettler::DisposeRun(const TqmFolderRun& run) {
    TqmGroup& group = *run.Group;
    for (size_t i = group.Starts[run.Index]; i < group.Starts[run.Index + 1]; ++i) {
        TqmQueued& queued = *group.Going[i];
        try {
            // A hold stops what has not gone yet, also within a group.
            queued.Item.Kept = FHold.load()
                                   ? kHeld
                                   : DisposeSource(queued.Item.Source, queued.Item.Converted,
                                                   queued.Item.RenameTo, queued.Item.Claim >= 0);
            // The claim is a deleted source's last descriptor, whose closing frees the file:
            // the costliest step of all on ext4, done here, folder by folder at once, instead
            // of one item after another while the group is told. Nothing of it is left to claim.
            if (queued.Item.Kept.empty() && queued.Item.RenameTo.empty() &&
                queued.Item.Claim >= 0) {
                FileOps().Close(queued.Item.Claim);
                queued.Item.Claim = -1;
            }
        } catch (const std::exception& e) {
            queued.Item.Failed = e.what();
        }
    }
    if (--group.RunsLeft == 0) {
        const std::lock_guard guard(FLock);
        FChanged.notify_all();
    }
}

void TqmSettler::Dispose() {
    std::unique_lock lock(FRunsLock);
    for (;;) {
        // Runs are only handed out before the end, and the settling thread waits for each.
        FRunsChanged.wait(lock, [this] { return !FRuns.empty() || FRunsEnd; });
        if (FRuns.empty())
            return;
        const TqmFolderRun run = FRuns.front();
        FRuns.pop_front();
        lock.unlock();
        DisposeRun(run);
        lock.lock();
    }
}

} // namespace lc
