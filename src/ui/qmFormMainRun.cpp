// The main window as its run control sees it: the boxes a run reads and the state it shows,
// and what the window offers around a run.
#include "project/qmProject.h"
#include "ui/qmActionButton.h"
#include "ui/qmFileListModel.h"
#include "ui/qmFormMain.h"
#include "ui/qmRunControl.h"
#include "ui/qmShellDialogs.h"
#include "ui/qmStatusLine.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QStatusBar>

namespace lc {

std::string TqmFrmMain::SourceText() const {
    return eSource->text().toStdString();
}

std::string TqmFrmMain::TargetText() const {
    return eTarget->text().toStdString();
}

bool TqmFrmMain::SubfoldersChecked() const {
    return cSubdir->isChecked();
}

void TqmFrmMain::ShowTarget(const std::string& target) {
    eTarget->setText(QString::fromStdString(target));
}

void TqmFrmMain::AskForSource() {
    eSource->setFocus();
}

void TqmFrmMain::AskForTarget() {
    eTarget->setFocus();
}

void TqmFrmMain::ShowRunState(TqmRunState state) {
    const bool idle = state == TqmRunState::Idle;
    const bool running = state == TqmRunState::Running;
    aConvert->setEnabled(idle);
    aSearchConvert->setEnabled(idle);
    aSearch->setEnabled(idle);
    aPause->setEnabled(running);
    aStop->setEnabled(running);
    // The two run buttons offer Pause and Stop in the places of Convert and Search & Convert
    // until the converters have ended.
    bCreate->SetAction(idle ? aConvert : aPause);
    bSearchConvert->SetAction(idle ? aSearchConvert : aStop);
}

void TqmFrmMain::ShowRunProblem(const std::string& reason, bool inBox) {
    // An unattended run's window may be see-through: nobody would read the reason.
    setWindowOpacity(1.0);
    if (inBox)
        QMessageBox::warning(this, QString::fromStdString(Project->Title),
                             QString::fromStdString(reason));
    else
        statusBar()->showMessage(QString::fromStdString(reason));
}

void TqmFrmMain::CloseWindow() {
    close();
}

QString TqmFrmMain::ContinueCaption() {
    return tr("&Continue");
}

void TqmFrmMain::aSearchClick() {
    if (!MayReplaceRun())
        return;
    FRun->aSearchExecute();
}

bool TqmFrmMain::MayReplaceRun() {
    // The list is the run's while it lasts: what would replace it is offered again when idle.
    if (!FRun->CanReplaceBatch())
        return false;
    if (!FRun->Paused() || FCloseUnasked || RunsUnattended())
        return true;
    // A paused run's results and the items it has left are not so easily made again.
    return AskUser(this,
                   tr("Replace the list and the results of its paused run? %Ln file(s) are left "
                      "to convert.",
                      nullptr, FRun->ItemsLeft()),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                   {{QMessageBox::Yes, tr("&Discard the Paused Run")},
                    {QMessageBox::No, tr("&Keep It")}}) == QMessageBox::Yes;
}

void TqmFrmMain::DropPausedRun() {
    if (FRun->Paused())
        FRun->NewBatch();
}

bool TqmFrmMain::MayStopRun() {
    if (FRun->State() != TqmRunState::Running || FCloseUnasked || RunsUnattended())
        return true;
    // The run goes on while the question is open, and the count in it follows: whoever asked to
    // close may well decide to let it finish, and a paused run would lose that time.
    const auto text = [this] {
        FList->Flush();
        const int done = FList->CountOf(1) + FList->CountOf(2);
        return tr("A conversion is running (%1 of %2 done). Stop it and close?")
            .arg(QLocale().toString(done), QLocale().toString(FList->rowCount()));
    };
    if (AskUser(this, text, QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel,
                {{QMessageBox::Yes, tr("&Stop and Close")}}, 250) != QMessageBox::Yes)
        return false;
    // Stopped at once, so that no question that may follow keeps it going behind its box.
    FRun->aStopExecute();
    return true;
}

void TqmFrmMain::CloseUnasked() {
    FCloseUnasked = true;
    FProject->StopAsking();
    close();
}

void TqmFrmMain::UpdateStatusLine() {
    FStatusLine->Update();
    const bool running = FRun->State() != TqmRunState::Idle;
    // A new batch would pull the items from under the converters, and another project would
    // change the options under the user's eyes while the run goes on with the old ones:
    // both are offered again when idle.
    bSourceFile->setEnabled(!running);
    FBrowseFiles->setEnabled(!running);
    FProject->New()->setEnabled(!running);
    FProject->Open()->setEnabled(!running);
    // A paused run goes on where it stopped: the caption says so, the hint how much is left;
    // or it is stopped for good, which Stop offers beside Continue.
    const bool paused = !running && FRun->Paused();
    if (!running) {
        aStop->setEnabled(paused);
        bSearchConvert->SetAction(paused ? aStop : aSearchConvert);
    }
    aConvert->setText(paused ? ContinueCaption() : tr("&Convert"));
    const QString convertHint =
        paused ? tr("Continue the paused run with the %Ln file(s) left", nullptr, FRun->ItemsLeft())
               : tr("Convert the file(s) instantly");
    aConvert->setToolTip(convertHint);
    aConvert->setStatusTip(convertHint);
}

} // namespace lc
