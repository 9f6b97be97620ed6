// Drives runs from the main window: Search, Convert, Pause and Stop, the end of each run,
// its report and the unattended run-and-close and daemon modes.
#include "ui/qmRunControl.h"

#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "project/qmSourcePath.h"
#include "run/qmLogPlacement.h"
#include "run/qmRun.h"
#include "run/qmRunStart.h"
#include "ui/qmFileListModel.h"
#include "ui/qmGuarded.h"
#include "ui/qmGuiDispatcher.h"

#include <algorithm>
#include <exception>

namespace lc {
namespace {

// The row of `node` as the list should show it. A result's fields are read under the batch's
// lock, as the converter that owns the item writes them under it; an item's own report needs
// only what never changes.
void PostRow(TqmFileListModel& list, uint64_t generation, TqmBatch& batch, const TqmNode& node,
             bool withResult) {
    TqmRowUpdate update;
    update.Generation = generation;
    update.Index = node.Index;
    update.FileName = node.FileName;
    update.HasResult = withResult;
    if (withResult) {
        const TqmLockedList locked = batch.LockList();
        update.Status = node.Status;
        update.Message = node.Message;
        update.Kept = node.Kept;
        update.Warning = node.Warning;
    }
    list.Post(update);
}

// The rows of a run's items as they end, for the list of `generation`.
class TqmRowPoster final : public IRunObserver {
public:
    TqmRowPoster(TqmFileListModel& list, uint64_t generation, TqmBatch& batch)
        : FList(list), FGeneration(generation), FBatch(batch) {}
    void ItemDone(const TqmNode& node, int) override {
        PostRow(FList, FGeneration, FBatch, node, true);
    }

private:
    TqmFileListModel& FList;
    const uint64_t FGeneration;
    TqmBatch& FBatch;
};

bool HasWildcard(const std::string& text) {
    return text.find_first_of("?*") != std::string::npos;
}

// Where ':' separates a drive or a scheme, a first ':' after position 10 cannot be a folder.
bool ColonTestFails(const std::string& text) {
    if (kPathDelimiter != '\\')
        return false;
    const size_t colon = text.find(':');
    return colon != std::string::npos && colon + 1 > 10;
}

std::string WithoutTrailingDelimiter(const std::string& text) {
    if (!text.empty() && text.back() == Project->PathDelimiter)
        return text.substr(0, text.size() - 1);
    return text;
}

// A Source naming nothing that exists would be searched as the folder above it with the last
// name as a mask, and report no such files there: the folder the user meant is the news.
std::string FolderMissingFor(const std::string& source) {
    std::string bare = WithoutTrailingDelimiter(source);
    if (bare.empty() || FileExists(bare) || DirectoryExists(bare))
        return {};
    const std::string folder = ExtractFilePath(source);
    if (!HasWildcard(source.substr(folder.size())))
        return bare;
    return folder.empty() || DirectoryExists(folder) ? std::string()
                                                     : WithoutTrailingDelimiter(folder);
}

} // namespace

TqmRunControl::TqmRunControl(IRunForm& form, TqmFileListModel& list, TqmGuiDispatcher& dispatcher)
    : FForm(form), FDispatcher(dispatcher), FList(list) {
    FDaemonTimer.setSingleShot(true);
    connect(&FDaemonTimer, &QTimer::timeout, this, [this] { Guarded([this] { AutoRun(); }); });
}

TqmRunControl::~TqmRunControl() {
    FClosing = true;
    FDestroying = true;
    FDaemonTimer.stop();
    if (FRun) {
        FRun->Stop();
        // Each member ends after its current item and hands its end over to this thread, which
        // serves each hand-over as it arrives until the run has ended. A closed dispatcher
        // cancels the hand-overs: the members then end without reporting.
        while (!FRun->Ended() && FDispatcher.WaitAndPump()) {
        }
    }
    FRun.reset();
    FBatch.reset();
}

void TqmRunControl::SetState(TqmRunState state) {
    FState = state;
    FForm.ShowRunState(state);
    emit StateChanged();
}

bool TqmRunControl::NewBatch() {
    if (!CanReplaceBatch())
        return false;
    try {
        FBatch.reset();
    } catch (...) {
        // The old batch is gone either way; the new one is made all the same.
    }
    const uint64_t generation = FList.NewGeneration();
    FOriginSource = FForm.SourceText();
    FOriginSubdir = FForm.SubfoldersChecked();
    FOriginSearched = false;
    FPausedRun = false;
    FSearchDone = false;
    FSearchedFolder.clear();
    FSearchedMask.clear();
    FMissingFolder.clear();
    FReportErrors.clear();
    FLastEnd = TqmRunEnd::None;
    FPastSeconds = 0;
    FBatch = std::make_unique<TqmBatch>();
    FBatch->OnNode = [list = &FList, generation](TqmBatch& batch, TqmNode& node) {
        PostRow(*list, generation, batch, node, false);
    };
    // The batch and its search end before this object does, so the call always finds it.
    FBatch->OnSearchDone = [this, generation] {
        QMetaObject::invokeMethod(
            this, [this, generation] { SearchEnded(generation); }, Qt::QueuedConnection);
    };
    emit ListChanged();
    return true;
}

void TqmRunControl::SearchEnded(uint64_t generation) {
    if (generation != FList.Generation())
        return;
    // The rows of the last items are still on their way; they belong to what the end shows.
    FList.Flush();
    FSearchDone = true;
    if (FBatch) {
        FSearchedFolder = FBatch->SourceFolder();
        FSearchedMask = FBatch->FileMask();
    }
    emit ListChanged();
}

void TqmRunControl::AddFileByHand(TqmBatch& batch, const std::string& fileName) {
    batch.AddSingleFile(fileName);
    // A list made by hand is complete as it stands.
    FSearchDone = true;
    emit ListChanged();
}

double TqmRunControl::RunSeconds() const {
    return FState == TqmRunState::Idle || !FRunClock.isValid() ? 0.0 : FRunClock.elapsed() / 1000.0;
}

double TqmRunControl::ListSeconds() const {
    return FPastSeconds + RunSeconds();
}

TqmRunFigures TqmRunControl::RunFigures() const {
    TqmRunFigures f;
    f.CanReport = CanReportErrors();
    f.MissingFolder = FMissingFolder;
    f.Running = FState == TqmRunState::Running;
    f.Ending = FState == TqmRunState::Ending;
    f.Stopping = f.Ending && FStopped;
    f.ListIsStale = FState == TqmRunState::Idle && ConvertPlan() == TqmConvertPlan::Search &&
                    !(FBatch && FBatch->Exhausted());
    f.SearchDone = FSearchDone;
    f.Searched = FOriginSearched;
    f.ItemsLeft = ItemsLeft();
    f.DoneAtStart = FDoneAtStart;
    f.RunSeconds = RunSeconds();
    f.ListSeconds = ListSeconds();
    f.LastEnd = FLastEnd;
    f.Folder = FSearchedFolder;
    f.Mask = FSearchedMask;
    return f;
}

void TqmRunControl::aSearchExecute() {
    FForm.ExpandSource();
    const std::string source = FForm.SourceText();
    if (source.empty()) {
        FForm.AskForSource();
        EndOfRun();
        return;
    }
    if (!NewBatch())
        return;
    // Only a web address is one item; a relative folder may well begin with "http".
    if (source.starts_with("http:") || source.starts_with("https:")) {
        FForm.PutItem(source);
        return;
    }
    FOriginSearched = true;
    // As the Folder button does: the texts go beside their sources unless told otherwise.
    FForm.SuggestTarget(RunTargetFolder({}, source));
    FMissingFolder = FolderMissingFor(source);
    FList.SetBaseFolder(ExtractFilePath(source));
    FBatch->SetSource(source, FForm.TargetText(), FForm.SubfoldersChecked());
}

bool TqmRunControl::ListIsCurrent() const {
    return FOriginSource == FForm.SourceText() &&
           (!FOriginSearched || FOriginSubdir == FForm.SubfoldersChecked());
}

TqmConvertPlan TqmRunControl::ConvertPlan() const {
    if (!FBatch || FBatch->Exhausted() || !ListIsCurrent())
        return TqmConvertPlan::Search;
    return FPausedRun ? TqmConvertPlan::Resume : TqmConvertPlan::ConvertList;
}

int TqmRunControl::ItemsLeft() const {
    return FBatch ? std::max(FBatch->NodeCount() - FBatch->NextIndex(), 0) : 0;
}

bool TqmRunControl::PrepareTarget() {
    std::string target = FForm.TargetText();
    while (!target.empty() && (HasWildcard(target) || ColonTestFails(target) ||
                               FileExists(WithoutTrailingDelimiter(target)))) {
        const std::string cut = ExtractFilePath(WithoutTrailingDelimiter(target));
        // A cut that changes nothing can never pass: treat it like an empty Target.
        target = cut == target ? std::string() : cut;
    }
    FForm.ShowTarget(target);
    if (target.empty())
        return false;
    if (Project->PathDelimiter == kPathDelimiter) {
        const std::string folder = TqmBatch::NormalizePath(target);
        // A folder that cannot be made is reported by every item that needs it.
        if (!DirectoryExists(folder))
            ForceDirectories(folder);
    }
    if (target.back() != Project->PathDelimiter) {
        target += Project->PathDelimiter;
        FForm.ShowTarget(target);
    }
    return true;
}

void TqmRunControl::aConvertExecute() {
    if (FState != TqmRunState::Idle)
        return;
    if (!PrepareTarget()) {
        FForm.AskForTarget();
        EndOfRun();
        return;
    }
    Project->UpdateOptions(false);
    std::string error;
    try {
        CheckRunOptions();
    } catch (const ERunRefused& refused) {
        error = refused.what();
    }
    if (error.empty())
        error = OpenUnattendedLog();
    if (!error.empty()) {
        // A filter that would let every file through, or a log that cannot be written: an
        // unattended run is not repeated and its window shows itself, so that someone reads
        // the reason before any source is touched.
        FForm.ShowRunProblem(error, true);
        return;
    }
    if (!FBatch) {
        aSearchExecute();
        if (!FBatch)
            return;
    } else if (ConvertPlan() == TqmConvertPlan::Search) {
        // A drained batch, or a list made from another Source than the one shown: Convert
        // converts what the window shows, as after the end of a run.
        try {
            aSearchExecute();
        } catch (...) {
            EndOfRun();
            return;
        }
    }
    if (!FMissingFolder.empty()) {
        // Nothing to convert is no success: the status line names the folder, as after
        // Search, and an unattended run shows why it did nothing, as for refused options.
        if (Project->IsRunAndClose())
            FForm.ShowRunProblem(tr("The folder %1 does not exist.")
                                     .arg(QString::fromStdString(FMissingFolder))
                                     .toStdString(),
                                 true);
        return;
    }
    StartConverters();
}

std::string TqmRunControl::OpenUnattendedLog() {
    FRunLog.reset();
    const std::string logFile = Project->GetOption("LogFile");
    if (!Project->IsRunAndClose() || logFile.empty())
        return {};
    try {
        const std::string source = FForm.SourceText();
        FRunLog = OpenRunLog(logFile, TqmLogStyle::List,
                             {TqmRunPlan{SourceWithMask(source, Project->SourceMask),
                                         {},
                                         FForm.TargetText(),
                                         Project->Subdir()}});
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

void TqmRunControl::StartConverters() {
    // Rows already finished are what the run found done at its start; its own come after.
    FList.Flush();
    FDoneAtStart = FList.CountOf(1) + FList.CountOf(2);
    FRows = std::make_unique<TqmRowPoster>(FList, FList.Generation(), *FBatch);
    // From here until the run has ended, its converters read the options as they are now; a
    // Stop that the state change below may bring about already finds the run.
    FRun = std::make_unique<TqmRun>(FRunLog.get(), FRows.get());
    FPausedRun = false;
    FStopped = false;
    FLastEnd = TqmRunEnd::None;
    FRunClock.start();
    // Pause and Stop are offered before the first item can end.
    SetState(TqmRunState::Running);
    try {
        FRun->Begin(
            *FBatch, FForm.TargetText(),
            // Runs on this thread, and never once the run (and so this object) has gone.
            [this] { Guarded([this] { OnFinish(); }); }, &FDispatcher);
    } catch (...) {
        FRun.reset();
        SetState(TqmRunState::Idle);
        throw;
    }
}

void TqmRunControl::aSearchConvertExecute() {
    aSearchExecute();
    aConvertExecute();
}

void TqmRunControl::aPauseExecute() {
    if (FState != TqmRunState::Running)
        return;
    SetState(TqmRunState::Ending);
    if (FRun)
        FRun->Pause();
    FPausedRun = true;
}

void TqmRunControl::aStopExecute() {
    if (FState == TqmRunState::Idle && Paused()) {
        // A paused run that will not go on ends as a stopped one: what it left stays undone.
        FPausedRun = false;
        FStopped = true;
        FLastEnd = TqmRunEnd::Stopped;
        FBatch.reset();
        SetState(TqmRunState::Idle);
        return;
    }
    if (FState != TqmRunState::Running)
        return;
    FStopped = true;
    SetState(TqmRunState::Ending);
    if (FRun)
        FRun->Stop();
}

void TqmRunControl::OnFinish() {
    // While the window goes, only the run's end matters.
    if (FDestroying)
        return;
    // Results still queued belong to this run's list, its counts and its log.
    FList.Flush();

    FPastSeconds += FRunClock.elapsed() / 1000.0;
    // A run stopped by its failed log has ended like one the user stopped.
    FStopped = FStopped || FRun->Stopped();
    // A paused run with nothing left to hand out has ended all the same.
    const bool paused =
        !FStopped && FPausedRun && FBatch && (!FBatch->SearchDone() || ItemsLeft() > 0);
    FPausedRun = paused;
    FLastEnd = FStopped ? TqmRunEnd::Stopped : paused ? TqmRunEnd::Paused : TqmRunEnd::Done;

    // Someone at the window is offered the report of the failures instead of having their
    // paths and messages sent unasked.
    const bool attended = !Project->IsRunAndClose();
    FRun->Report(Project->Daemon() > 0, !attended);
    FReportErrors.clear();
    if (attended && FBatch && FBatch->ErrorCount() > 0)
        FReportErrors = FRun->ReportMessages();
    FRun.reset();
    FRows.reset();
    // The search was asked to end with Stop; the batch waits for it as it goes.
    if (FStopped)
        FBatch.reset();
    SetState(TqmRunState::Idle);
    if (!FClosing)
        EndOfRun();
}

void TqmRunControl::AutoRun() {
    if (!FClosing && Project->IsRunAndClose())
        aConvertExecute();
}

void TqmRunControl::EndOfRun() {
    if (FClosing || !Project->IsRunAndClose())
        return;
    const std::string logFile = Project->GetOption("LogFile");
    // The lines written as items finished give way to the whole list, in list order.
    FRunLog.reset();
    if (!logFile.empty()) {
        try {
            FForm.ExportList(logFile);
        } catch (const std::exception& error) {
            // Nobody may be watching an unattended run: the window stays open and visible
            // with the reason, instead of closing or going on without its log.
            FForm.ShowRunProblem(error.what(), false);
            return;
        }
    }
    if (Project->Daemon() <= 0) {
        FForm.CloseWindow();
        return;
    }
    // The window stays responsive between rounds; a stopped run ends the repetition.
    if (!FStopped)
        FDaemonTimer.start(Project->Daemon());
}

void TqmRunControl::WindowClosing() {
    FClosing = true;
    FDaemonTimer.stop();
    if (FState != TqmRunState::Running)
        return;
    if (FRun)
        FRun->Stop();
    SetState(TqmRunState::Ending);
}

} // namespace lc
