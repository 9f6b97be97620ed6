// The converter chain: building, starting, stopping and releasing its member threads.
#include "batch/qmConvertor.h"

#include "batch/qmSettler.h"
#include "platform/qmDispatcher.h"
#include "platform/qmFileOps.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace lc {

// What the members of one chain and its release share. An OnFinish handed over to the main
// thread keeps its own reference, so it can still see a release that came before it ran.
struct TqmChainGate {
    std::mutex Lock;
    bool Releasing = false;
    std::stop_source GiveUp; // the release: members waiting for items stop waiting
    std::atomic<bool> HoldSources{false};

    // Made by the first member with a source to tidy up; it outlives every member.
    TqmSettler& Settler() {
        std::call_once(SettlerMade, [this] { Made = std::make_unique<TqmSettler>(HoldSources); });
        return *Made;
    }
    std::once_flag SettlerMade;
    std::unique_ptr<TqmSettler> Made;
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

TqmConvertor::~TqmConvertor() {
    // Its items' tellings use this member.
    if (FSettler)
        FSettler->Drain(FSettling);
}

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
    if (FTold == Node) {
        FTold = nullptr; // its settling tells of it
        return;
    }
    if (FSettler && !FSettler->Idle(FSettling)) {
        // Told after the items this member converted before it.
        TqmSettling item;
        item.Told = [this, node = Node](const TqmSettling&) { Told(*node, {}, {}, {}); };
        FSettler->Add(FSettling, std::move(item));
        return;
    }
    if (OnNodeDone)
        OnNodeDone(*Batch, *Node);
    Batch->ReleaseNode(*Node);
}

void TqmConvertor::TidyWithGroup(TqmNode& node, const std::string& target, const std::string& keep,
                                 const TqmFileStatus& converted, std::uint64_t device,
                                 const std::optional<TqmTextDigest>& proof, TqmHandle claim) {
    TqmSettling item;
    item.Text = target;
    item.Claim = claim;
    try {
        TqmTidyPlan plan = PlanTidy(*Batch, node, target, keep, converted);
        item.Kept = std::move(plan.Kept);
        if (plan.Dispose) {
            item.Dispose = true;
            item.Source = node.FileName;
            item.SourceFolder = ExtractFilePath(node.FileName);
            item.Converted = converted;
            item.RenameTo = std::move(plan.RenameTo);
            item.Device = device;
            item.Proof = proof;
        }
    } catch (const std::exception& e) {
        item.Failed = e.what();
    }
    item.Told = [this, &node](const TqmSettling& settled) {
        Told(node, settled.Text, settled.Kept, settled.Failed);
    };
    try {
        if (!FSettler)
            FSettler = &FGate->Settler();
    } catch (const std::system_error& e) {
        Told(node, target, "it could not be deleted or renamed: " + std::string(e.what()), {});
        if (claim >= 0)
            FileOps().Close(claim);
        FTold = &node;
        return;
    }
    FSettler->Add(FSettling, std::move(item));
    FTold = &node;
}

void TqmConvertor::Told(TqmNode& node, const std::string& target, const std::string& kept,
                        const std::string& failed) {
    try {
        if (!failed.empty())
            Batch->SetNodeResult(node, node.Status, failed);
        else if (!kept.empty())
            Batch->SetNodeResult(node, 1, target, kept);
        if (OnNodeDone)
            OnNodeDone(*Batch, node);
    } catch (const std::exception& e) {
        Batch->SetNodeResult(node, node.Status, e.what());
    }
    Batch->ReleaseNode(node);
}

void TqmConvertor::BeforeNextNode() {
    // A member about to wait for work has its items settled first, so that no source waits
    // on a slow search.
    if (FSettler && !Batch->ItemReady())
        FSettler->Hurry();
}

void TqmConvertor::AfterLastNode() {
    if (FSettler)
        FSettler->Drain(FSettling);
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
    const std::lock_guard guard(FGate->Lock);
    if (FGate->Releasing || !FOnFinish)
        return false;
    finish = FOnFinish;
    dispatcher = FDispatcher;
    return true;
}

void TqmConvertor::SetOnFinish(const TqmEvent& handler, IMainThreadDispatcher* dispatcher) {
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
                                   TqmNodeEvent onNodeDone, int mostMembers) {
    if (!Project || !Project->ConverterClass)
        throw std::logic_error("No converter class");
    batch.SetTargetFolder(TqmBatch::NormalizePath(target));
    batch.MarkRunStart();
    int threads = Project->ThreadsCount();
    if (mostMembers > 0)
        threads = std::min(threads, mostMembers);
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
