// One run from its options to its end: batch, converters, log, results and report.
#include "run/qmRun.h"

#include "info/qmInfo.h"
#include "project/qmProject.h"
#include "run/qmRunLog.h"

#include <algorithm>

namespace lc {

TqmRun::TqmRun(TqmRunLog* log, IRunObserver* observer) : FLog(log), FObserver(observer) {
    FPin.emplace(*Project);
}

TqmRun::~TqmRun() {
    // Before the figures and lists that its converters' calls still write go, and before the
    // options they read are no longer pinned.
    FOwnChain.reset();
    FPin.reset();
}

void TqmRun::CountRun(bool storeNow) {
    if (FCounted || !ProductInfo)
        return;
    FCounted = true;
    if (storeNow)
        ProductInfo->AddCounter("C", 0, 1);
    else
        ProductInfo->SetCounter("C", 0, 1);
}

void TqmRun::Convert(const TqmRunPlan& plan) {
    if (FStopped)
        return;
    // Its caller reports as soon as it returns, which writes the store once.
    CountRun(false);
    TqmBatch batch;
    // Nobody shows this batch's items: each goes once told, so a run of any size fits.
    batch.SetReleasesItems(true);
    batch.SetUpdateOnly(plan.Update);
    // A text an earlier plan placed (a watch's earlier round) is as much this run's as one of
    // this plan.
    batch.RememberPlacedIn(FPlaced);
    // A kept aside is a source kept against the options, in the log as any other; one put back
    // is converted, and its own line follows.
    batch.OnAside = [this](const std::string& path, const std::string& said, bool kept) {
        if (FLog && kept)
            FLog->Kept(path, said);
        if (FObserver)
            FObserver->Notice(path, said);
    };
    // Every file is in before a converter starts, so none ends early for want of work. A batch
    // given files by hand is never searched: SetSource then only names their folder.
    for (const std::string& file : plan.Files)
        batch.AddSingleFile(file);
    if (!plan.Source.empty())
        batch.SetSource(plan.Source, plan.Target, plan.Subdirs, plan.MakeTarget);
    // Files given by name are all the work there is: no more converters than they are.
    const bool searched = plan.Files.empty() && !plan.Source.empty();
    const int most = searched ? 0 : std::max(batch.NodeCount(), 1);
    TqmConvertorChain chain = StartChain(batch, plan.Target, {}, nullptr, most);
    chain->WaitChain();
    // A search that still runs (every converter ended early) would wait for room forever.
    batch.Terminate();
    batch.WaitFor();
    TakeFigures(batch);
    TellPassedOver(batch);
}

void TqmRun::Begin(TqmBatch& batch, std::string_view target, const TqmEvent& ended,
                   IMainThreadDispatcher* dispatcher) {
    FOwnChain = StartChain(
        batch, target,
        [this, ended, onDispatcher = dispatcher != nullptr] { MemberEnded(ended, onDispatcher); },
        dispatcher, 0);
    // Such a run may last long and end with its window, without a report: counted at once.
    CountRun(true);
}

void TqmRun::MemberEnded(const TqmEvent& ended, bool onDispatcher) {
    if (--FMembersLeft > 0)
        return;
    TqmBatch* batch = nullptr;
    {
        // A Stop from now on finds no chain to reach.
        const std::lock_guard guard(FLock);
        batch = FBatch;
        FChain = nullptr;
    }
    // Every member has ended (or is returning from its last call): on the dispatcher's thread
    // the chain can go; a member's own thread cannot join itself.
    if (onDispatcher)
        FOwnChain.reset();
    if (batch) {
        TakeFigures(*batch);
        TellPassedOver(*batch);
    }
    // What the front end reads as the run ends are the options as they are now.
    FPin.reset();
    FEnded = true;
    // `ended` lives in the call that raised this, not in the run or its chain, so it may
    // destroy the run.
    if (ended)
        ended();
}

void TqmRun::Pause() {
    const std::lock_guard guard(FLock);
    FPaused = true;
    if (FChain)
        FChain->StopChain();
}

TqmConvertorChain TqmRun::StartChain(TqmBatch& batch, std::string_view target,
                                     const TqmEvent& memberEnded, IMainThreadDispatcher* dispatcher,
                                     int mostMembers) {
    TqmConvertorChain chain = CreateConvertors(
        batch, target, [this](TqmBatch& b, TqmNode& node) { ItemDone(node, b.NodeCount()); },
        mostMembers);
    chain->SetOnTextPlaced([this](TqmBatch&, TqmNode& node) { TextPlaced(node); });
    if (memberEnded)
        chain->SetOnFinish(memberEnded, dispatcher);
    {
        const std::lock_guard guard(FLock);
        FBatch = &batch;
    }
    // A chain that reports no member still has one, whose end is the run's.
    FMembersLeft = chain->ChainLength < 1 ? 1 : chain->ChainLength;
    chain->ResumeChain();
    {
        // Stop may reach the chain only once every member's thread has started: a member that
        // stops the run while later members are being started must not touch them yet. A stop
        // or a pause that came meanwhile (or before) finds the chain now.
        const std::lock_guard guard(FLock);
        FChain = chain.get();
        if (FStopped) {
            batch.Terminate();
            chain->StopChain();
        } else if (FPaused) {
            chain->StopChain();
        }
    }
    return chain;
}

void TqmRun::TakeFigures(TqmBatch& batch) {
    const std::lock_guard guard(FLock);
    FBatch = nullptr;
    FChain = nullptr;
    FNodes += batch.NodeCount();
    FSuccesses += batch.SuccessCount();
    FErrorCount += batch.ErrorCount();
    FLeftOut += batch.ErrorsLeftOut();
    for (std::string& error : batch.Errors())
        KeepMessage(FErrors, std::move(error));
}

void TqmRun::TellPassedOver(const TqmBatch& batch) {
    const int count = batch.PassedOver();
    if (count == 0)
        return;
    const std::string folder = batch.TargetFolder();
    const std::string why =
        std::to_string(count) + (count == 1 ? " document was" : " documents were") +
        " passed over: this is the run's target folder, which lies in its source folder, and "
        "what it holds may be the run's own texts";
    if (FLog)
        FLog->Skipped(folder, why);
    if (FObserver)
        FObserver->Notice(folder, why);
}

void TqmRun::Record(const TqmNode& node, int found) {
    ItemDone(node, found);
    const std::lock_guard guard(FLock);
    ++FNodes;
    if (node.Status == 2) {
        ++FErrorCount;
        KeepMessage(FErrors, node.Message);
    } else {
        ++FSuccesses;
    }
}

void TqmRun::Stop() {
    FStopped = true;
    const std::lock_guard guard(FLock);
    if (FBatch)
        FBatch->Terminate();
    if (FChain)
        FChain->StopChain();
}

void TqmRun::StopForLog() {
    {
        // Converted items whose sources wait for their group keep them too.
        const std::lock_guard guard(FLock);
        if (FChain)
            FChain->HoldSources();
    }
    Stop();
}

void TqmRun::TextPlaced(TqmNode& node) {
    if (!FLog)
        return;
    try {
        FLog->TextPlaced(node);
    } catch (...) {
        // Without its record no further source may go: the run ends after the items in hand.
        StopForLog();
        throw;
    }
}

void TqmRun::ItemDone(const TqmNode& node, int found) {
    if (FLog) {
        FLog->ItemDone(node);
        if (!FLog->Failure().empty())
            StopForLog();
    }
    {
        const std::lock_guard guard(FLock);
        if (node.Status == 2)
            ++FCounts.Failed;
        else if (node.Message.empty())
            ++FCounts.Skipped;
        else
            ++FCounts.Converted;
        if (!node.Kept.empty()) {
            ++FCounts.Kept;
            KeepMessage(FKept, node.FileName + ": " + node.Kept);
        }
    }
    if (FObserver)
        FObserver->ItemDone(node, found);
}

TqmRunCounts TqmRun::Counts() const {
    const std::lock_guard guard(FLock);
    return FCounts;
}

std::string TqmRun::LogFailure() const {
    return FLog ? FLog->Failure() : std::string();
}

std::vector<std::string> TqmRun::ReportMessages() const {
    const std::lock_guard guard(FLock);
    std::vector<std::string> messages = FErrors;
    for (const std::string& kept : FKept)
        messages.push_back("Source kept: " + kept);
    if (FLeftOut > 0)
        messages.push_back("... and " + std::to_string(FLeftOut) + " more");
    return messages;
}

void TqmRun::KeepMessage(std::vector<std::string>& list, std::string message) {
    if (list.size() < kKeptErrors)
        list.push_back(std::move(message));
    else
        ++FLeftOut;
}

void TqmRun::Report(bool repeating, bool openPage) {
    int nodes = 0;
    int successes = 0;
    int errors = 0;
    {
        const std::lock_guard guard(FLock);
        nodes = FNodes;
        successes = FSuccesses;
        errors = FErrorCount;
    }
    ProductInfo->ReportRun(nodes, successes, errors, ReportMessages(), repeating, openPage);
}

} // namespace lc
