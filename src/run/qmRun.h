// The run core: one run from its options to its end, the same for every front end.
#pragma once

#include "batch/qmBatch.h"
#include "batch/qmConvertor.h"
#include "project/qmProject.h"
#include "run/qmRunPlan.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lc {

class IMainThreadDispatcher;
class TqmRunLog;

// What a front end is told of a run. Called on the converter thread that finished the item
// (or the thread that recorded it), after its log lines were written, possibly on several
// threads at once.
class IRunObserver {
public:
    virtual ~IRunObserver() = default;
    // `found`: how many items the run knows of so far.
    virtual void ItemDone(const TqmNode& node, int found) = 0;
    // Something about the run as a whole, said once (documents a search passed over).
    virtual void Notice(const std::string& /*path*/, const std::string& /*message*/) {}
};

// How the items of a run ended, as the run saw them end.
struct TqmRunCounts {
    int Converted = 0;
    int Skipped = 0; // by rule: the target existed and was not to be replaced
    int Failed = 0;
    int Kept = 0; // converted, but the source was kept against the options
};

// One run of one or more plans. The log and the observer are not owned and may be null.
class TqmRun {
public:
    // Pins the global Project's options (TqmProject::TqmRunPin) until the run's converters
    // have all ended (Begin) or the run goes: its converters read one set for the whole run.
    TqmRun(TqmRunLog* log, IRunObserver* observer);
    // A chain still converting is stopped and waited for first: its items end in this run.
    ~TqmRun();
    TqmRun(const TqmRun&) = delete;
    TqmRun& operator=(const TqmRun&) = delete;

    // Converts the plan's items with the project's converter chain and waits until every
    // converter has ended. Does nothing once the run was stopped (Stop, or a failed log). The
    // first counts the run (usage counter C, stored by Report).
    void Convert(const TqmRunPlan& plan);
    // Converts the items of the caller's `batch`, which outlives the run and may be searched
    // meanwhile and converted further by a later run (a paused run goes on), and returns at
    // once, the run counted (usage counter C, stored at once). When the last of its converters
    // has ended, the batch's figures (all its runs so far) become the run's, its options are
    // no longer pinned, and `ended` is raised, once: on the dispatcher's thread, where the
    // chain has gone by then and `ended` may destroy the run; without a dispatcher on the last
    // converter's own thread, the chain then going with the run. Throws as CreateConvertors
    // does. Once only, and not after Convert.
    void Begin(TqmBatch& batch, std::string_view target, const TqmEvent& ended,
               IMainThreadDispatcher* dispatcher);
    // Every converter Begin started has ended, and `ended` was raised or is being raised.
    bool Ended() const { return FEnded.load(); }
    // The converters end after the items in hand, leaving the others in the batch for a later
    // run. Unlike Stop, the batch's search goes on.
    void Pause();
    // An item handled outside a batch (converted to standard output): logged, counted and told
    // like any other.
    void Record(const TqmNode& node, int found);
    // Asks the batch at hand to end its search and its converters to end after the items in
    // hand; no further plan is converted. Safe from any thread, also from a converter's.
    void Stop();
    bool Stopped() const { return FStopped.load(); }

    TqmRunCounts Counts() const;
    // Why the log failed during the run; empty when it did not (or there is none).
    std::string LogFailure() const;

    // The end-of-run report for every plan converted: usage counters and, when there were
    // failures or sources kept, the error report (see TqmInfo::ReportRun for `repeating` and
    // `openPage`).
    void Report(bool repeating = false, bool openPage = true);
    // What the error report holds: the failures' messages and the sources kept, no more than
    // kKeptErrors of each, and a last line counting those left out.
    std::vector<std::string> ReportMessages() const;

private:
    // Keeps the message for the report while the list has room, else counts it; under FLock.
    void KeepMessage(std::vector<std::string>& list, std::string message);
    // Stop, and no source goes from now on, also none already converted.
    void StopForLog();
    void TextPlaced(TqmNode& node);
    void ItemDone(const TqmNode& node, int found);
    // Makes the chain for `batch` with the run's own per-item calls and starts it; no more
    // than `mostMembers` converters when that is above 0.
    TqmConvertorChain StartChain(TqmBatch& batch, std::string_view target,
                                 const TqmEvent& memberEnded, IMainThreadDispatcher* dispatcher,
                                 int mostMembers);
    // One of Begin's converters has ended; the last ends the run and raises `ended`.
    void MemberEnded(const TqmEvent& ended, bool onDispatcher);
    // Counts the run once, where the program keeps usage counters; `storeNow`: the counters'
    // store is written at once rather than with the report.
    void CountRun(bool storeNow);
    // The run's figures from a batch whose converters have all ended.
    void TakeFigures(TqmBatch& batch);
    // Says how many documents the search passed over in the target folder, if any.
    void TellPassedOver(const TqmBatch& batch);

    TqmRunLog* const FLog;
    IRunObserver* const FObserver;
    std::optional<TqmProject::TqmRunPin> FPin;
    bool FCounted = false;
    std::atomic<bool> FStopped{false};
    // The texts the run's plans placed, shared by their batches: one plan's are never
    // replaced by a later plan's text of another source. Locked by itself.
    TqmPlacedTexts FPlaced;
    mutable std::mutex FLock; // guards every field below
    TqmBatch* FBatch = nullptr;
    TqmConvertor* FChain = nullptr;
    bool FPaused = false;        // a pause that came while the chain was starting finds it there
    TqmConvertorChain FOwnChain; // Begin's, until its last converter has ended
    std::atomic<int> FMembersLeft{0}; // Begin's converters that have not ended yet
    std::atomic<bool> FEnded{false};
    TqmRunCounts FCounts;
    int FNodes = 0;
    int FSuccesses = 0;
    int FErrorCount = 0;
    std::vector<std::string> FErrors;
    std::vector<std::string> FKept; // "<file>: <why>"
    int FLeftOut = 0;               // messages beyond kKeptErrors, of either list, only counted
};

} // namespace lc
