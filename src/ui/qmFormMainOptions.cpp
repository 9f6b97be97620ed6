// The main window's project actions (New, Open, Options, Save, Save As) and the guard over
// unsaved options: the title's modified marker and the question before New, Open, a recent
// project or closing discards them.
#include "project/qmOptionList.h"
#include "project/qmProject.h"
#include "ui/qmFileListModel.h"
#include "ui/qmFormCfg.h"
#include "ui/qmFormMain.h"
#include "ui/qmRunControl.h"
#include "ui/qmShellDialogs.h"

#include <QLocale>
#include <QMessageBox>

namespace lc {

std::string TqmFrmMain::OptionsAsShown() const {
    // The boxes are written into the options only when a run starts or the project is saved;
    // what a save would write is the options with the boxes' values over them.
    TqmOptionList shown;
    shown.SetText(Project->OptionsText());
    for (IBoundControl* control : FBoundControls)
        shown.Set(control->ControlName().substr(1), control->GetValue(control->ControlHint()));
    return shown.Text();
}

void TqmFrmMain::MarkOptionsStored() {
    FStoredOptions = OptionsAsShown();
    setWindowModified(false);
}

void TqmFrmMain::UpdateModified() {
    setWindowModified(OptionsAsShown() != FStoredOptions);
}

namespace {

// Nobody watches an unattended run: its end closes the window without a question.
bool Unattended() {
    return Project->IsRunAndClose() || Project->PureConsole() || Project->Daemon() > 0;
}

} // namespace

bool TqmFrmMain::MayStopRun() {
    if (FRun->State() != TqmRunState::Running || FCloseUnasked || Unattended())
        return true;
    FList->Flush();
    const int done = FList->CountOf(1) + FList->CountOf(2);
    const QString text = tr("A conversion is running (%1 of %2 done). Stop it and close?")
                             .arg(QLocale().toString(done), QLocale().toString(FList->rowCount()));
    if (AskUser(this, text, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel,
                {{QMessageBox::Yes, tr("&Stop and Close")}}) != QMessageBox::Yes)
        return false;
    // Stopped at once, so that no question that may follow keeps it going behind its box.
    FRun->aStopExecute();
    return true;
}

bool TqmFrmMain::MayDiscardOptions(const QString& question) {
    UpdateModified();
    if (!isWindowModified() || FCloseUnasked || Unattended())
        return true;
    const auto answer =
        AskUser(this, question.arg(ProjectName()),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    bool saved = false;
    GuardedWithMessage([&saved] { saved = Project->SaveProject(); });
    UpdateTitle();
    if (saved)
        MarkOptionsStored();
    return saved;
}

void TqmFrmMain::OpenProject(const std::string& path) {
    // Another project waits until the run has ended, as it would change the options under
    // the user's eyes while the run goes on with the old ones.
    if (FRun->State() != TqmRunState::Idle ||
        !MayDiscardOptions(
            tr("The options of %1 were changed. Save them before opening another project?")))
        return;
    bool read = false;
    if (path.empty()) {
        read = Project->OpenProject(false);
    } else {
        Project->ProjectPath = path;
        read = Project->OpenProject(true);
    }
    UpdateTitle();
    if (read)
        MarkOptionsStored();
    else
        UpdateModified(); // cancelled, or a source file now named in Source
}

void TqmFrmMain::CloseUnasked() {
    FCloseUnasked = true;
    close();
}

void TqmFrmMain::aOpenExecute() {
    OpenProject({});
}

void TqmFrmMain::aNewExecute() {
    if (FRun->State() != TqmRunState::Idle ||
        !MayDiscardOptions(
            tr("The options of %1 were changed. Save them before starting a new project?")))
        return;
    Project->NewProject();
    UpdateTitle();
    MarkOptionsStored();
}

void TqmFrmMain::aConfigExecute() {
    if (!FFrmCfg)
        FFrmCfg = new TqmFrmCfg(this);
    FFrmCfg->exec();
    UpdateTitle();
    UpdateModified();
}

void TqmFrmMain::aSaveExecute() {
    const bool saved = Project->SaveProject();
    UpdateTitle();
    if (saved)
        MarkOptionsStored();
}

void TqmFrmMain::aSaveAsExecute() {
    const bool saved = Project->SaveProjectAs();
    UpdateTitle();
    if (saved)
        MarkOptionsStored();
}

} // namespace lc
