// The converter chain: building, starting, stopping and releasing its member threads.
#include "batch/qmConvertor.h"

#include "batch/qmSourceDisposal.h"
#include "platform/qmDispatcher.h"
#include "platform/qmFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <system_error>

namespace lc {

std::atomic<int> ConvertorsAlive{0};

// What the members of one chain and its release share. An OnFinish handed over to the main
// thread keeps its own reference, so it can still see a release that came before it ran.
struct TqmChainGate {
    std::mutex Lock;
    bool Releasing = false;
    std::stop_source GiveUp; // the release: members waiting for items stop waiting
    std::atomic<bool> HoldSources{false};
};

namespace {

// Raises OnFinish for a member whose work is over. With a dispatcher the member only queues
// it and ends, so that whoever releases the chain can always join every member; the event
// is dropped when the chain is released before the main thread gets to it.
void HandOver(const std::shared_ptr<TqmChainGate>& gate, const TqmEvent& finish,
              IMainThreadDispatcher* dispatcher) {
    try {
        if (!dispatcher) {
            finish();
            return;
        }
        dispatcher->Post([gate, finish] {
            {
                const std::lock_guard guard(gate->Lock);
                if (gate->Releasing)
                    return;
            }
            finish();
        });
    } catch (...) {
        // The ending thread has nobody to report to.
    }
}

} // namespace

TqmConvertor::TqmConvertor() : FGate(std::make_shared<TqmChainGate>()) {}

TqmConvertor::~TqmConvertor() = default;

void TqmConvertor::ConvertNode(TqmBatch&, TqmNode&) {}

std::string TqmConvertor::AdjustTargetName(const std::string& path) {
    return path;
}

bool TqmConvertor::HasMacros() {
    return true;
}

void TqmConvertor::ProcessNode() {
    // An item that failed when it was appended (its path could not be filtered) is only told.
    if (Node->Status != 2) {
        // An error the conversion did not expect still fails its item where the run's owner
        // hears of it, instead of leaving the item without a result or a log line.
        std::string unexpected;
        try {
            ConvertNode(*Batch, *Node);
        } catch (const std::exception& e) {
            unexpected = e.what();
        } catch (...) {
            unexpected = "Unknown error";
        }
        if (!unexpected.empty()) {
            Batch->SetNodeResult(*Node, 2, unexpected);
            Batch->AddError(unexpected);
        }
    }
    if (!FGroup.empty()) {
        // Told when its group is settled, after the items before it, so that each member
        // tells of its items in the order it converted them.
        if (FGroup.back().Node != Node)
            FGroup.push_back({Node, {}, {}, {}, 0, false});
        return;
    }
    if (OnNodeDone)
        OnNodeDone(*Batch, *Node);
}

namespace {

// A flush of a whole file system costs about as much as that of one file and its folder, so
// sources wait for one until this many have gathered or the oldest has waited this long.
constexpr size_t kGroupSize = 1000;
constexpr auto kGroupAge = std::chrono::milliseconds(50);

// Removing a file waits on the file system far longer than it works (ext4: a tenth of a
// millisecond); so many at once hide most of that wait.
constexpr size_t kDisposers = 8;
// Fewer sources than this go one after the other: threads would cost more than they save.
constexpr size_t kDisposeTogether = 16;

// A source that goes, and where its outcome is written (why it stayed, or what failed).
struct TqmDisposal {
    std::string Path;
    struct stat Converted;
    std::string RenameTo;
    std::string* Kept;
    std::string* Failed;
};

void Dispose(TqmDisposal& item) {
    try {
        *item.Kept = DisposeSource(item.Path, item.Converted, item.RenameTo);
    } catch (const std::exception& e) {
        *item.Failed = e.what();
    }
}

// Each source is moved aside, checked and removed on its own (DisposeSource), so the order
// among them does not matter; each outcome has a place of its own.
void DisposeSources(std::vector<TqmDisposal>& items) {
    if (items.size() < kDisposeTogether) {
        for (TqmDisposal& item : items)
            Dispose(item);
        return;
    }
    std::atomic<size_t> next{0};
    const auto work = [&items, &next] {
        for (size_t i = next++; i < items.size(); i = next++)
            Dispose(items[i]);
    };
    std::vector<std::jthread> helpers;
    try {
        for (size_t n = 1; n < std::min(kDisposers, items.size()); ++n)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Without more threads, this one does the rest.
    }
    work();
}

} // namespace

void TqmConvertor::TidyWithGroup(TqmNode& node, std::string target, std::string keep,
                                 const struct stat& converted, dev_t device) {
    if (FGroup.empty())
        FGroupSince = std::chrono::steady_clock::now();
    FGroup.push_back({&node, std::move(target), std::move(keep), converted, device, true});
}

void TqmConvertor::BeforeNextNode() {
    // A member about to wait for work settles first, so no source waits on a slow search.
    if (!FGroup.empty())
        SettleGroup(!Batch->ItemReady());
}

void TqmConvertor::AfterLastNode() {
    SettleGroup(true);
}

void TqmConvertor::SettleGroup(bool now) {
    if (FGroup.empty() || (!now && FGroup.size() < kGroupSize &&
                           std::chrono::steady_clock::now() - FGroupSince < kGroupAge))
        return;
    std::vector<TqmWaiting> group;
    group.swap(FGroup);
    std::vector<std::pair<dev_t, int>> flushed; // each file system once, with its outcome
    const auto flush = [&flushed](const TqmWaiting& item) {
        if (!item.Tidy)
            return 0;
        for (const auto& [device, result] : flushed)
            if (device == item.Device)
                return result;
        flushed.emplace_back(item.Device, FileOps().SyncFs(ExtractFilePath(item.Target)));
        return flushed.back().second;
    };
    // First what becomes of each source, in order; then the sources that go, together; then
    // each item is told, in order.
    std::vector<TqmDisposal> disposals;
    std::vector<std::string> kept(group.size());
    std::vector<std::string> failed(group.size());
    for (size_t i = 0; i < group.size(); ++i) {
        TqmWaiting& item = group[i];
        if (!item.Tidy)
            continue;
        try {
            // A failed flush keeps every source of the group: none of their texts is sure.
            const int flushedAs = flush(item);
            if (FGate->HoldSources.load()) {
                kept[i] = "the run ended before it could be deleted or renamed";
            } else if (flushedAs < 0) {
                kept[i] = "its text could not be made durable: " + SystemReason(-flushedAs);
            } else {
                TqmTidyPlan plan =
                    PlanTidy(*Batch, *item.Node, item.Target, item.Keep, item.Converted);
                if (plan.Dispose)
                    disposals.push_back({item.Node->FileName, item.Converted,
                                         std::move(plan.RenameTo), &kept[i], &failed[i]});
                else
                    kept[i] = std::move(plan.Kept);
            }
        } catch (const std::exception& e) {
            failed[i] = e.what();
        }
    }
    DisposeSources(disposals);
    for (size_t i = 0; i < group.size(); ++i) {
        TqmNode& node = *group[i].Node;
        try {
            if (!failed[i].empty())
                Batch->SetNodeResult(node, node.Status, std::move(failed[i]));
            else if (!kept[i].empty())
                Batch->SetNodeResult(node, 1, group[i].Target, std::move(kept[i]));
            if (OnNodeDone)
                OnNodeDone(*Batch, node);
        } catch (const std::exception& e) {
            Batch->SetNodeResult(node, node.Status, e.what());
        }
    }
}

void TqmConvertor::ResumeChain() {
    for (TqmConvertor* member = this; member; member = member->NextConvertor)
        member->Resume();
}

void TqmConvertor::Resume() {
    if (FStarted)
        return;
    FStarted = true;
    try {
        FThread = std::jthread([this, gate = FGate](std::stop_token stop) {
            TqmEvent finish;
            IMainThreadDispatcher* dispatcher = nullptr;
            if (Work(std::move(stop), finish, dispatcher))
                HandOver(gate, finish, dispatcher);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the member ends at once, like one that found no work, so that
        // owners counting members down are not kept waiting. We are on the main thread here.
        TqmEvent finish;
        IMainThreadDispatcher* dispatcher = nullptr;
        if (EndWork(finish, dispatcher))
            HandOver(FGate, finish, dispatcher);
    }
}

bool TqmConvertor::Work(std::stop_token stop, TqmEvent& finish,
                        IMainThreadDispatcher*& dispatcher) {
    try {
        Execute(std::move(stop), FGate->GiveUp.get_token());
    } catch (...) {
        // Only the batch's own calls are left outside the item guard; the member ends.
    }
    return EndWork(finish, dispatcher);
}

bool TqmConvertor::EndWork(TqmEvent& finish, IMainThreadDispatcher*& dispatcher) {
    {
        const TqmLockedList list = Batch->LockList();
        ConvertorsAlive.fetch_sub(1);
    }
    const std::lock_guard guard(FGate->Lock);
    if (FGate->Releasing || !FOnFinish)
        return false;
    finish = FOnFinish;
    dispatcher = FDispatcher;
    return true;
}

void TqmConvertor::SetOnFinish(TqmEvent handler, IMainThreadDispatcher* dispatcher) {
    const std::lock_guard guard(FGate->Lock);
    for (TqmConvertor* member = this; member; member = member->NextConvertor) {
        member->FOnFinish = handler;
        member->FDispatcher = dispatcher;
    }
}

void TqmConvertor::SetOnTextPlaced(const TqmNodeEvent& handler) {
    for (TqmConvertor* member = this; member; member = member->NextConvertor)
        member->OnTextPlaced = handler;
}

void TqmConvertor::WaitChain() {
    for (TqmConvertor* member = this; member; member = member->NextConvertor)
        if (member->FThread.joinable())
            member->FThread.join();
}

void TqmConvertor::HoldSources() {
    FGate->HoldSources = true;
}

void TqmConvertor::StopChain() {
    std::vector<TqmConvertor*> members;
    for (TqmConvertor* member = this; member; member = member->NextConvertor)
        members.push_back(member);
    std::for_each(members.rbegin(), members.rend(),
                  [](TqmConvertor* member) { member->FThread.request_stop(); });
}

void TqmConvertor::ReleaseChain() {
    {
        const std::lock_guard guard(FGate->Lock);
        FGate->Releasing = true;
    }
    FGate->GiveUp.request_stop();
    StopChain();
    // No member ever waits for the releasing thread, so each one can be joined.
    WaitChain();
}

void TqmChainRelease::operator()(TqmConvertor* head) const {
    head->ReleaseChain();
    delete head;
}

TqmConvertorChain CreateConvertors(TqmBatch& batch, std::string_view target,
                                   TqmNodeEvent onNodeDone) {
    if (!Project || !Project->ConverterClass)
        throw std::logic_error("No converter class");
    batch.SetTargetFolder(TqmBatch::NormalizePath(target));
    batch.MarkRunStart();
    const int threads = Project->ThreadsCount();
    const int members = std::max(threads, 1);
    auto gate = std::make_shared<TqmChainGate>();

    const auto make = [&](int position) {
        std::unique_ptr<TqmConvertor> member = Project->ConverterClass();
        if (!member)
            throw std::logic_error("No converter class");
        member->Batch = &batch;
        member->ChainLength = threads - position;
        member->OnNodeDone = onNodeDone;
        member->FGate = gate;
        return member;
    };
    TqmConvertorChain head(make(0).release());
    TqmConvertor* last = head.get();
    for (int position = 1; position < members; ++position) {
        head->FFollowers.push_back(make(position));
        last->NextConvertor = head->FFollowers.back().get();
        last = last->NextConvertor;
    }
    return head;
}

} // namespace lc
