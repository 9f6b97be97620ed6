// Drives runs from the main window: Search, Convert, Pause and Stop, the end of each run,
// its report and the unattended run-and-close and daemon modes.
#pragma once

#include "batch/qmBatch.h"
#include "run/qmRunLog.h"
#include "ui/qmRunForm.h"
#include "ui/qmRunView.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

namespace lc {

class IRunObserver;
class TqmFileListModel;
class TqmGuiDispatcher;
class TqmRun;

// What Convert does when used now: search the Source afresh, go on with a paused run's items,
// or convert the list as it stands.
enum class TqmConvertPlan { Search, Resume, ConvertList };

class TqmRunControl final : public QObject, public IRunView {
    Q_OBJECT
public:
    // `form` and `list` must outlive the run control.
    TqmRunControl(IRunForm& form, TqmFileListModel& list, TqmGuiDispatcher& dispatcher);
    // Stops a run in progress and waits for its converter threads, serving their hand-overs
    // meanwhile, before the batch goes.
    ~TqmRunControl() override;

    TqmRunState State() const { return FState; }
    TqmBatch* Batch() const { return FBatch.get(); }
    bool Stopped() const { return FStopped; }
    // The last run ended by Pause, and Convert would go on with its batch.
    bool Paused() const { return ConvertPlan() == TqmConvertPlan::Resume; }
    TqmConvertPlan ConvertPlan() const;
    // Items of the batch not handed out to a converter yet.
    int ItemsLeft() const;
    // The list is complete: its search has ended, or it was made by hand.
    bool SearchDone() const { return FSearchDone; }
    // Whether the list was searched (rather than made by hand), and where; the folder and the
    // mask are known once the search has ended.
    bool Searched() const { return FOriginSearched; }
    const std::string& SearchedFolder() const { return FSearchedFolder; }
    const std::string& SearchedMask() const { return FSearchedMask; }
    // None while a run lasts and before the list's first run.
    TqmRunEnd LastEnd() const { return FLastEnd; }
    // Seconds the runs of the current list have taken, the one in progress included.
    double ListSeconds() const;
    // Seconds the run in progress has taken, and the rows it found finished at its start.
    double RunSeconds() const;
    int DoneAtStart() const { return FDoneAtStart; }
    // A searched Source that names no existing folder or file: the folder it names, else "".
    const std::string& MissingFolder() const { return FMissingFolder; }
    // The messages of the last attended run's failures, until the user reports them or the
    // list is replaced; an unattended run reports its own.
    bool CanReportErrors() const { return !FReportErrors.empty(); }
    const std::vector<std::string>& ReportMessages() const { return FReportErrors; }
    TqmRunFigures RunFigures() const override;

    // A new batch is refused while a run uses the current one.
    bool CanReplaceBatch() const { return FState == TqmRunState::Idle; }
    // Replaces the batch by a new one that has not started searching, and clears the list.
    // Returns false, changing nothing, while a run is in progress.
    bool NewBatch();
    void AddFileByHand(TqmBatch& batch, const std::string& fileName);

    void aSearchExecute();
    void aConvertExecute();
    void aSearchConvertExecute();
    void aPauseExecute();
    void aStopExecute();
    // Converts at once when the project asks for an unattended run.
    void AutoRun();
    // The step after every run, and after a run that could not start.
    void EndOfRun();
    // The window is closing: a run in progress is stopped, and nothing starts any more.
    void WindowClosing();

signals:
    // The run state changed.
    void StateChanged();
    // The list was replaced, its search ended or a file was added by hand.
    void ListChanged();

private:
    void OnFinish();
    void SetState(TqmRunState state);
    bool PrepareTarget();
    void StartConverters();
    // Whether the list still is what the Source and Subdir boxes ask for.
    bool ListIsCurrent() const;
    // Creates the log of an unattended run (RunAndClose with LogFile) before it starts;
    // the reason when it cannot be written, else empty.
    std::string OpenUnattendedLog();
    // The search of the list of `generation` has ended.
    void SearchEnded(uint64_t generation);

    IRunForm& FForm;
    TqmGuiDispatcher& FDispatcher;
    TqmFileListModel& FList;
    std::unique_ptr<TqmBatch> FBatch;
    // The run in progress, through the run core; its rows reach the list through FRows.
    std::unique_ptr<IRunObserver> FRows;
    std::unique_ptr<TqmRun> FRun;
    // An unattended run's log while it runs: each item's line as it finishes, so that a run
    // that is killed leaves them. Shared with the converter threads' calls.
    std::shared_ptr<TqmRunLog> FRunLog;
    bool FDestroying = false;
    bool FStopped = false; // the last run was stopped (by the user, or by its failed log)
    bool FClosing = false;
    TqmRunState FState = TqmRunState::Idle;
    // Where the list came from: the Source text and Subdir box when it was made, and whether
    // it was searched (a list made by hand does not depend on Subdir).
    std::string FOriginSource;
    bool FOriginSubdir = false;
    bool FOriginSearched = false;
    bool FPausedRun = false; // the batch's last run ended by Pause
    bool FSearchDone = false;
    std::string FSearchedFolder;
    std::string FSearchedMask;
    std::string FMissingFolder;
    std::vector<std::string> FReportErrors;
    TqmRunEnd FLastEnd = TqmRunEnd::None;
    QElapsedTimer FRunClock;
    double FPastSeconds = 0; // of the list's earlier runs
    int FDoneAtStart = 0;
    QTimer FDaemonTimer;
};

} // namespace lc
