// The window's project actions: New, Open, a recent project, Options, Save and Save As, and the
// guard over unsaved options (the title's modified marker and the question before they go).
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace lc {

class IBoundControl;
class TqmFrmCfg;

// Nobody watches an unattended run: its end closes the window without a question.
bool RunsUnattended();

// What the project actions need of the window they serve.
class IProjectHost {
public:
    virtual ~IProjectHost() = default;
    // Whether the list and its run may give way to another project: false while a run lasts,
    // or when the user keeps a paused run.
    virtual bool MayReplaceRun() = 0;
    // Another project was made or opened: a paused run of the old one is gone with it.
    virtual void DropPausedRun() = 0;
};

class TqmProjectActions final : public QObject {
    Q_OBJECT
public:
    // Made as a child of `window`, whose caption and modified marker it keeps.
    TqmProjectActions(QMainWindow& window, IProjectHost& host);

    // The boxes bound to options, which a save writes over the options.
    void SetBoundControls(std::vector<IBoundControl*> controls) {
        FBoundControls = std::move(controls);
    }

    QAction* New() const { return aNew; }
    QAction* Open() const { return aOpen; }
    QAction* Config() const { return aConfig; }
    QAction* Save() const { return aSave; }
    QAction* SaveAs() const { return aSaveAs; }
    // The recent projects, newest first, numbered, refilled each time it opens.
    QMenu* RecentMenu() const { return pm2; }

    // "Untitled" for the default project, else the project file's name without its extension.
    QString ProjectName() const;
    // Caption: the title, " - ", the project's name, and the modified marker while the options
    // differ from what was last loaded or saved.
    void UpdateTitle();
    // The options shown are now those of the project (just loaded, made or saved).
    void MarkOptionsStored();
    void UpdateModified();
    // With unsaved options, asks `question` (its %1 the project's name) whether to save them
    // first; false when the user cancels (or the save did not happen). Never asks in an
    // unattended run or once told to stop asking.
    bool MayDiscardOptions(const QString& question);
    void StopAsking() { FUnasked = true; }
    // Opens the project at `path`, or the one the user picks when it is empty, once the run and
    // any unsaved options were dealt with.
    void OpenProject(const std::string& path);
    // Opens the options editor; with `atHelp`, the manual's section on the options too.
    void EditOptions();

private:
    // The options as a save would write them: the options with the bound boxes over them.
    std::string OptionsAsShown() const;
    // Where Save As starts: the project's own file, or for an untitled project a new name in
    // the user's documents folder, never the default project beside the program.
    std::string SaveAsStart() const;
    void SaveUnderNewName();
    void aNewExecute();
    void aSaveExecute();
    void pm2Popup();

    QMainWindow& FWindow;
    IProjectHost& FHost;
    QAction* aNew = nullptr;
    QAction* aOpen = nullptr;
    QAction* aConfig = nullptr;
    QAction* aSave = nullptr;
    QAction* aSaveAs = nullptr;
    QMenu* pm2 = nullptr;
    TqmFrmCfg* FFrmCfg = nullptr; // made on first use, kept for the rest of the run
    std::vector<IBoundControl*> FBoundControls;
    std::string FStoredOptions; // OptionsAsShown when last loaded or saved
    bool FUnasked = false;
};

} // namespace lc
