// The world a window test runs in: globals in a temporary folder, recorded links, the window.
#include "UiTestSupport.h"

#include "app/qmProductProfile.h"
#include "platform/qmFileSystem.h"
#include "platform/qmOpener.h"
#include "platform/qmText.h"
#include "ui/qmFileListModel.h"
#include "ui/qmShellDialogs.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <mutex>

namespace lc {
namespace {

// Guards the recorded links of each world. It stands outside TqmUiWorld because the open hook
// holds only the shared list, not the world.
std::mutex LinksLock;
QtMessageHandler TestHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The offscreen platform has no desktop: the window's links go to the recorded opener.
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("does not support QPlatformServices")))
        return;
    // Other messages go on to the handler that was there before; with none known they are dropped.
    if (TestHandler)
        TestHandler(type, context, message);
}

} // namespace

TqmHeldRun::TqmHeldRun(int converters) {
    // With one converter the second opening is held, with three the second, third and fourth. The
    // first goes through, so the run has begun in earnest before it stalls.
    for (int nth = 2; nth <= converters + 1; ++nth)
        FOps.Before(
            TqmFsOp::OpenRead, nth,
            [this](const std::string&) {
                std::unique_lock lock(FLock);
                // FGoOn stays true after Release, so a converter that arrives later passes without
                // waiting, and a spurious wake-up goes back to sleep.
                FReleased.wait(lock, [this] { return FGoOn; });
            },
            ".rtf");
}

// Converters still waiting must be let go, or the run they belong to could never finish.
TqmHeldRun::~TqmHeldRun() {
    Release();
}

void TqmHeldRun::Release() {
    {
        // The flag is set under the lock so that the change cannot fall between a converter's
        // check and its sleep, where the notification would be missed.
        const std::lock_guard guard(FLock);
        FGoOn = true;
    }
    FReleased.notify_all();
}

TqmUiWorld::TqmUiWorld(const std::string& defaultProject)
    : FLinks(std::make_shared<std::vector<std::string>>()) {
    // What the window remembers between starts stays out of the real user's home.
    FHadStateHome = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    // An unset variable and an empty one both read as empty here, so the flag above is what tells
    // the destructor whether to restore or to unset.
    FOldStateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(Path("state")));
    // The hook holds its own share of the list, so the list lives as long as the hook does.
    SetShellOpenHook([links = FLinks](const std::string& link) {
        const std::lock_guard guard(LinksLock);
        links->push_back(link);
    });
    const std::string exePath = Path("lumetra-converter");
    // The manual the build makes beside the program, for Help to open.
    WriteFile("lumetra-converter.pdf", "%PDF-1.4\n");
    FInfo = std::make_unique<TqmInfo>(exePath);
    ProductInfo = FInfo.get();
    FProject = std::make_unique<TqmProject>(exePath);
    Project = FProject.get();
    ApplyProductProfile(*FProject);
    FDialogs = std::make_unique<TqmProjectDialogs>();
    FProject->SetDialogs(FDialogs.get());
    FMatcher = std::make_unique<TqmMatch>();
    Matcher = FMatcher.get();
    // The path of the default project comes from FProject, so this has to wait until that exists.
    // The window is not made yet, and so finds the file when it loads.
    if (!defaultProject.empty())
        WriteDefaultProject(defaultProject);
}

void TqmUiWorld::WriteDefaultProject(const std::string& lines) {
    WriteTextLines(FProject->DefaultProjectPath(), lines);
}

// The window goes first, while the globals are still set. Each global is then cleared before its
// object is freed, so that none points at a dead object, in the reverse order of the constructor.
TqmUiWorld::~TqmUiWorld() {
    DestroyForm();
    Matcher = nullptr;
    FMatcher.reset();
    Project = nullptr;
    FProject.reset();
    ProductInfo = nullptr;
    FInfo.reset();
    SetShellOpenHook(nullptr);
    if (FHadStateHome)
        qputenv("XDG_STATE_HOME", FOldStateHome);
    else
        qunsetenv("XDG_STATE_HOME");
}

std::string TqmUiWorld::WindowStateFile() const {
    return Path("state/lumetra-converter/window-state");
}

TqmFrmMain& TqmUiWorld::Form() {
    if (!FForm)
        FForm = std::make_unique<TqmFrmMain>(Dispatcher);
    return *FForm;
}

// A window that does not appear in time gives only a warning; the form is returned either way.
TqmFrmMain& TqmUiWorld::ShownForm() {
    TqmFrmMain& form = Form();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qWarning("the main window did not show");
    return form;
}

// The next call of Form makes a new window on the same project and folder, which lets a test look
// at what is kept between windows.
void TqmUiWorld::DestroyForm() {
    FForm.reset();
}

std::string TqmUiWorld::Path(const std::string& name) const {
    if (name.empty())
        return FDir.path().toStdString() + "/";
    return FDir.filePath(QString::fromStdString(name)).toStdString();
}

void TqmUiWorld::WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = Path(name);
    ForceDirectories(ExtractFilePath(path));
    WriteFileBytes(path, bytes);
}

// The text goes in as it is, so backslashes and braces in it act as RTF.
std::string TqmUiWorld::WriteRtf(const std::string& name, const std::string& text) {
    WriteFile(name, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + text + "\\par}");
    return Path(name);
}

std::vector<std::string> TqmUiWorld::Links() const {
    const std::lock_guard guard(LinksLock);
    return *FLinks;
}

std::string TqmUiWorld::Counter(const std::string& name) const {
    return FInfo->Counters().Get(name);
}

void TypeIntoFileDialog(QWidget* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) {
        qWarning("no file name box in the dialog");
        return;
    }
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

void QuietOffscreenWarnings() {
    const QtMessageHandler previous = qInstallMessageHandler(QuietHandler);
    // On a second call the previous handler is QuietHandler itself; storing it would make it call
    // itself without end.
    if (previous != QuietHandler)
        TestHandler = previous;
}

void MissingChild(const QObject& owner, const char* name, const char* type) {
    qFatal("%s has no %s named %s", qPrintable(owner.objectName()), type, name);
}

void DropFiles(TqmFrmMain& form, const char* on, const QStringList& paths) {
    QWidget* target = &Child<QWidget>(form, on);
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    // The events go to the form, not to the control, so the control's centre is given in the
    // form's coordinates. Both are handled before sendEvent returns, so the data may live on the
    // stack.
    const QPointF at = target->mapTo(&form, target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
}

QString StatusText(TqmFrmMain& form) {
    // The whole summary, as a screen reader reads it: the label shows what its width holds.
    return Child<QLabel>(form, "lStatus").accessibleName();
}

QStringList ListRows(TqmFrmMain& form) {
    TqmFileListModel& list = form.ListModel();
    // Brings changes still waiting in the model into its rows before they are read. The rows are
    // the model's own, not the view's sorted and filtered ones.
    list.Flush();
    QStringList rows;
    for (int i = 0; i < list.rowCount(); ++i) {
        const auto& row = list.Row(i);
        // Both texts are filled in by one call, so a file name such as a%3.rtf is not taken for a
        // place to fill.
        rows << QStringLiteral("%1|%2|%3")
                    .arg(row.Status)
                    .arg(RowText(row.FileName()), RowText(row.Result()));
    }
    return rows;
}

void WhenDialogOpens(std::function<void(QWidget*)> answer, QWidget* besides) {
    // A modal dialog blocks its opener in a loop of its own, but timers still fire there, so a
    // poll every 20 ms finds the dialog and answers it from inside.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, besides, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == besides)
            return;
        // Stopped before the answer runs, which may enter a loop itself and would otherwise be
        // called again. The timer is still in its own signal here, so it is deleted later, not at
        // once.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start(20);
}

} // namespace lc
