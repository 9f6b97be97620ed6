// The window's project actions: New, Open, a recent project, Options, Save and Save As, and the
// guard over unsaved options (the title's modified marker and the question before they go).
#include "ui/qmProjectActions.h"

#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmOptionList.h"
#include "project/qmProject.h"
#include "ui/qmActionButton.h"
#include "ui/qmBoundControl.h"
#include "ui/qmFormCfg.h"
#include "ui/qmGuarded.h"
#include "ui/qmIcons.h"
#include "ui/qmShellDialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

namespace lc {
namespace {

QAction* ImageAction(QObject* owner, const char* name, const QString& caption, const QString& hint,
                     TqmImage image) {
    QAction* action = MakeAction(owner, name, caption, hint);
    action->setIcon(ImageListIcon(image));
    return action;
}

} // namespace

bool RunsUnattended() {
    return Project->IsRunAndClose() || Project->PureConsole() || Project->Daemon() > 0;
}

TqmProjectActions::TqmProjectActions(QMainWindow& window, IProjectHost& host)
    : QObject(&window), FWindow(window), FHost(host) {
    setObjectName(QStringLiteral("ProjectActions"));
    aOpen = ImageAction(&window, "aOpen", tr("&Open"), tr("Open a batch project"), TqmImage::Open);
    aNew = ImageAction(&window, "aNew", tr("&New"), tr("New a batch project"), TqmImage::New);
    aConfig = ImageAction(&window, "aConfig", tr("Config"),
                          tr("Config the options of the batch project"), TqmImage::Config);
    aSave =
        ImageAction(&window, "aSave", tr("Sa&ve"), tr("Save the batch project"), TqmImage::Save);
    aSaveAs = ImageAction(&window, "aSaveAs", tr("Save &As"), tr("Save the batch project as ..."),
                          TqmImage::SaveAs);
    // The keys every desktop program answers; the menu bar carries the accelerators.
    const std::pair<QAction*, QKeySequence> keys[] = {
        {aNew, QKeySequence::New},
        {aOpen, QKeySequence::Open},
        {aSave, QKeySequence::Save},
        {aSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {aConfig, QKeySequence(Qt::CTRL | Qt::Key_Comma)}};
    for (const auto& [action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(aOpen, &QAction::triggered, this, [this] { Guarded([this] { OpenProject({}); }); });
    connect(aNew, &QAction::triggered, this, [this] { Guarded([this] { aNewExecute(); }); });
    connect(aConfig, &QAction::triggered, this, [this] { Guarded([this] { EditOptions(); }); });
    connect(aSave, &QAction::triggered, this,
            [this] { GuardedWithMessage(&FWindow, [this] { aSaveExecute(); }); });
    connect(aSaveAs, &QAction::triggered, this,
            [this] { GuardedWithMessage(&FWindow, [this] { SaveUnderNewName(); }); });

    pm2 = new QMenu(&window);
    pm2->setObjectName(QStringLiteral("pm2"));
    pm2->setTitle(tr("Open &Recent"));
    pm2->setToolTipsVisible(true);
    connect(pm2, &QMenu::aboutToShow, this, &TqmProjectActions::pm2Popup);
}

QString TqmProjectActions::ProjectName() const {
    // The default project beside the program is an implementation detail, not a name.
    const std::string& path = Project->ProjectPath;
    if (path.empty() || path == Project->DefaultProjectPath())
        return tr("Untitled");
    std::string name = ExtractFileName(path);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return QString::fromStdString(name);
}

void TqmProjectActions::UpdateTitle() {
    FWindow.setWindowTitle(QString::fromStdString(Project->Title) + QStringLiteral(" - ") +
                           ProjectName() + QStringLiteral("[*]"));
}

std::string TqmProjectActions::OptionsAsShown() const {
    // The boxes are written into the options only when a run starts or the project is saved;
    // what a save would write is the options with the boxes' values over them.
    TqmOptionList shown;
    shown.SetText(Project->OptionsText());
    for (IBoundControl* control : FBoundControls)
        shown.Set(control->ControlName().substr(1), control->GetValue(control->ControlHint()));
    return shown.Text();
}

void TqmProjectActions::MarkOptionsStored() {
    FStoredOptions = OptionsAsShown();
    FWindow.setWindowModified(false);
}

void TqmProjectActions::UpdateModified() {
    FWindow.setWindowModified(OptionsAsShown() != FStoredOptions);
}

bool TqmProjectActions::MayDiscardOptions(const QString& question) {
    UpdateModified();
    if (!FWindow.isWindowModified() || FUnasked || RunsUnattended())
        return true;
    const auto answer =
        AskUser(&FWindow, question.arg(ProjectName()),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    bool saved = false;
    GuardedWithMessage(&FWindow, [this, &saved] {
        saved = Project->ProjectPath.empty() || ProjectName() == tr("Untitled")
                    ? Project->SaveProjectAs()
                    : Project->SaveProject();
    });
    UpdateTitle();
    if (saved)
        MarkOptionsStored();
    return saved;
}

void TqmProjectActions::OpenProject(const std::string& path) {
    // The run goes first: another project changes the options the run was made with.
    if (!FHost.MayReplaceRun() ||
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
    if (read) {
        MarkOptionsStored();
        FHost.DropPausedRun();
    } else {
        UpdateModified(); // cancelled, or a source file now named in Source
    }
}

void TqmProjectActions::aNewExecute() {
    if (!FHost.MayReplaceRun() ||
        !MayDiscardOptions(
            tr("The options of %1 were changed. Save them before starting a new project?")))
        return;
    Project->NewProject();
    UpdateTitle();
    MarkOptionsStored();
    FHost.DropPausedRun();
}

void TqmProjectActions::EditOptions() {
    if (!FFrmCfg)
        FFrmCfg = new TqmFrmCfg(&FWindow);
    FFrmCfg->exec();
    UpdateTitle();
    UpdateModified();
}

std::string TqmProjectActions::SaveAsStart() const {
    if (ProjectName() != tr("Untitled"))
        return Project->ProjectPath;
    // A bare name: the dialog starts where projects were last saved, else in the documents.
    return (tr("Untitled") + QString::fromStdString(Project->ProjectExt)).toStdString();
}

void TqmProjectActions::SaveUnderNewName() {
    const std::string before = Project->ProjectPath;
    Project->ProjectPath = SaveAsStart();
    const bool saved = Project->SaveProjectAs();
    if (!saved)
        Project->ProjectPath = before;
    UpdateTitle();
    if (saved)
        MarkOptionsStored();
}

void TqmProjectActions::aSaveExecute() {
    // The default project is the program's start-up file, not where a user's project goes: an
    // untitled project is saved under a name the user chooses.
    if (ProjectName() == tr("Untitled")) {
        SaveUnderNewName();
        return;
    }
    const bool saved = Project->SaveProject();
    UpdateTitle();
    if (saved)
        MarkOptionsStored();
}

void TqmProjectActions::pm2Popup() {
    pm2->clear();
    int number = 0;
    for (const std::string& entry : Project->RecentProjects) {
        const QString path = QString::fromStdString(entry);
        // Numbered for the keyboard; the file's name says which, the tool tip where it lies.
        QString name = QFileInfo(path).fileName().replace(QLatin1Char('&'), QLatin1String("&&"));
        ++number;
        QAction* item = pm2->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(name)
                                                   : QStringLiteral("%1 %2").arg(number).arg(name));
        item->setToolTip(path);
        item->setStatusTip(path);
        item->setData(path);
        item->setEnabled(FileExists(entry));
        connect(item, &QAction::triggered, this,
                [this, path] { Guarded([this, path] { OpenProject(path.toStdString()); }); });
    }
    pm2->setEnabled(number > 0);
}

} // namespace lc
