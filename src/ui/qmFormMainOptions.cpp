// The main window's guard over unsaved options: the title's modified marker and the question
// before New, Open, a recent project or closing discards them.
#include "project/qmOptionList.h"
#include "project/qmProject.h"
#include "ui/qmFormMain.h"
#include "ui/qmRunControl.h"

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

bool TqmFrmMain::MayDiscardOptions() {
    UpdateModified();
    // Nobody watches an unattended run: its end closes the window without a question.
    if (!isWindowModified() || FCloseUnasked || Project->IsRunAndClose() ||
        Project->PureConsole() || Project->Daemon() > 0)
        return true;
    const auto answer = QMessageBox::question(
        this, windowTitle(), tr("Save changes to the options?"),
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
    if (FRun->State() != TqmRunState::Idle || !MayDiscardOptions())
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

} // namespace lc
