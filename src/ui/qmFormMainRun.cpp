// The main window as its run control sees it: the boxes a run reads and the state it shows.
#include "ui/qmFormMain.h"

#include "project/qmProject.h"
#include "ui/qmActionButton.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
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

} // namespace lc
