// The main window: Source and Target rows, tool bar, run buttons and the file list.
#pragma once

#include "ui/qmFormBase.h"
#include "ui/qmProjectActions.h"
#include "ui/qmRunForm.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeView;

namespace lc {

class IBoundControl;
class TqmActionButton;
class TqmFileListModel;
class TqmFrmAbout;
class TqmFrmCfg;
class TqmGuiDispatcher;
class TqmListFilter;
class TqmRunControl;
class TqmStatusLine;
class TqmWindowState;

class TqmFrmMain final : public TqmFrmBase<QMainWindow>, public IRunForm, public IProjectHost {
    Q_OBJECT
public:
    // `dispatcher` carries the converter threads' end-of-thread calls to this thread; it must
    // outlive the window. Creating the window registers the bound controls with the project,
    // loads the default project and shows it in the controls.
    explicit TqmFrmMain(TqmGuiDispatcher& dispatcher);
    ~TqmFrmMain() override;

    // The about box that aAbout shows; set by the window run right after creating it.
    void SetAboutBox(TqmFrmAbout* about) { FAbout = about; }

    // The project's name in the caption: "Untitled" for the default one.
    QString ProjectName() const { return FProject->ProjectName(); }
    // Closes the window without asking about unsaved options (for a scripted show).
    void CloseUnasked();

    // The rows of the file list and the run control that drives the batch.
    TqmFileListModel& ListModel() const { return *FList; }
    TqmRunControl& RunControl() const { return *FRun; }
    // The rows as the list view shows them (filtered, sorted).
    TqmListFilter& ListFilter() const { return *FFilter; }

    // Replaces the batch with a new one that is not searching yet and clears the list.
    void NewBatch();
    // Adds a file by hand to the current batch; its row comes back through the batch's
    // per-item event. The Target box, when empty, gets the file's folder.
    void PutItem(const std::string& fileName) override;
    // A folder in the Source box becomes the folder and the product's mask, so that the box
    // shows what a search takes.
    void ExpandSource() override;
    // When the Target box is empty, puts `folder` into it.
    void SuggestTarget(const std::string& folder) override;
    // Writes "[status] => file => result" lines (ListLine), CR LF, system code page, control
    // characters escaped; the file appears whole. Throws EFileError.
    void ExportList(const std::string& fileName) override;
    // Opens a row's target with the desktop; for a row without one (failed, skipped, waiting)
    // the folder of its source.
    void OpenRow(int row);
    // Opens the first selected row's file (or its folder) with the desktop.
    void OpenSelectedSource(bool folderOnly);
    // Puts the whole paths of the selected rows' sources on the clipboard, one a line, in the
    // order the list shows them.
    void CopySelectedPaths();
    // The files of a drop, as the desktop gave them, landed on `target` (a child or the window).
    void DropFiles(const QStringList& names, QWidget* target);

    // What the run control reads and shows through the window.
    std::string SourceText() const override;
    std::string TargetText() const override;
    bool SubfoldersChecked() const override;
    void ShowTarget(const std::string& target) override;
    void AskForSource() override;
    void AskForTarget() override;
    void ShowRunState(TqmRunState state) override;
    void ShowRunProblem(const std::string& reason, bool inBox) override;
    void CloseWindow() override;

    // While a run is paused, asks whether to throw it away; false while a run lasts, or when
    // the user keeps the paused run. Never asks in an unattended run.
    bool MayReplaceRun() override;
    void DropPausedRun() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateToolBar();
    // The buttons of the source and target rows, made before the rows so that they can be
    // given their widths first.
    void CreateRowButtons();
    void AlignRowButtons();
    void CreateSourceTargetRows(QFrame* pAction);
    void CreateList(QFrame* pViewer);
    void CreateStatusLine();
    void CreateMenus();
    void SetTabOrder();
    void RegisterControls();
    void UpdateStatusLine();
    // While a run lasts, asks whether to stop it; false when the user keeps it going. Never
    // asks in an unattended run.
    bool MayStopRun();
    // Search, asking first when it would throw away a paused run.
    void aSearchClick();
    // Convert's caption while a paused run waits to go on.
    static QString ContinueCaption();
    // At the first show of an attended window: the boxes the project leaves empty get the
    // folders of the last session, and the dialogs start where they were last accepted.
    void RestoreWindowState();
    // When an attended window closes: its boxes and the dialogs' folders, for the next start.
    void SaveWindowState();

    void aUpdateExecute();
    void aHelpExecute();
    void aHomePageExecute();
    void aSupportsExecute();
    void aAboutExecute();
    // Shows what the report of the last run's failures sends, and sends it if the user says.
    void ReportErrors();
    void aViewExecute();

    void bSourceClick();
    void bSourceFileClick();
    void bTargetClick();
    void pm1Popup();
    void ExportList1Click();

    // Controls and actions carry their member's name as their object name: tests and the
    // screenshot tour find them by it, as a user finds them by what they are.
    QLineEdit* eSource = nullptr;
    QLineEdit* eTarget = nullptr;
    QCheckBox* cSubdir = nullptr;
    TqmActionButton* bSearch = nullptr;
    TqmActionButton* bSearchConvert = nullptr;
    TqmActionButton* bCreate = nullptr;
    TqmActionButton* bView = nullptr;
    QPushButton* bSource = nullptr;
    QPushButton* bSourceFile = nullptr;
    QPushButton* bTarget = nullptr;
    QTreeView* lViewer = nullptr;
    QToolBar* ToolBar = nullptr;
    QToolButton* tbOpen = nullptr;
    QMenu* pm1 = nullptr;

    QAction* aConvert = nullptr;
    QAction* aStop = nullptr;
    QAction* aUpdate = nullptr;
    QAction* aHelp = nullptr;
    QAction* aHomePage = nullptr;
    QAction* aSupports = nullptr;
    QAction* aAbout = nullptr;
    QAction* aSearch = nullptr;
    QAction* aView = nullptr;
    QAction* aSearchConvert = nullptr;
    QAction* aPause = nullptr;
    QAction* aQuit = nullptr;
    QAction* aExportList = nullptr;
    QAction* aOptions = nullptr; // the menu's Options..., which opens the Config editor
    QAction* aManual = nullptr;  // the menu's Manual, which is Help

    TqmGuiDispatcher& FDispatcher;
    std::unique_ptr<TqmFileListModel> FList;
    TqmListFilter* FFilter = nullptr;
    std::unique_ptr<TqmRunControl> FRun;
    TqmStatusLine* FStatusLine = nullptr;
    TqmFrmAbout* FAbout = nullptr;
    TqmProjectActions* FProject = nullptr;
    QAction* FViewSource = nullptr;
    QAction* FOpenSource = nullptr;
    QAction* FBrowseFiles = nullptr;
    QAction* FCopyPath = nullptr;
    bool FShown = false;
    int FSourceLength = 0; // of the Source text before the user's last edit
    bool FCloseUnasked = false;
    std::unique_ptr<TqmWindowState> FWindowState; // only while it serves an attended window
};

// One line of the exported list: "[Success] => file => result" (or Failure, Running).
std::string ListLine(int status, const std::string& fileName, const std::string& result);

} // namespace lc
