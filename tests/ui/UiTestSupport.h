// The world a window test runs in: globals in a temporary folder, recorded links, the window.
#pragma once

#include "info/qmInfo.h"
#include "match/qmMatch.h"
#include "platform/qmFaultFileOps.h"
#include "project/qmProject.h"
#include "ui/qmActionButton.h"
#include "ui/qmFormMain.h"
#include "ui/qmGuiDispatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeView>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QWidget;

namespace lc {

// Holds `converters` converters at the documents opened after the first until Release (or its
// end), so that a test can pause or stop a run that is surely still going, however fast the
// machine converts. Lives while the run and its search do.
class TqmHeldRun {
public:
    explicit TqmHeldRun(int converters = 1);
    ~TqmHeldRun();
    TqmHeldRun(const TqmHeldRun&) = delete;
    TqmHeldRun& operator=(const TqmHeldRun&) = delete;
    void Release();

private:
    std::mutex FLock;
    std::condition_variable FReleased;
    bool FGoOn = false;
    TqmFaultFileOps FOps;
    TqmFileOpsScope FScope{FOps};
};

// Project, ProductInfo and Matcher as start-up makes them, the program "living" in a fresh
// temporary folder with its manual beside it, the user's state folder ($XDG_STATE_HOME) inside
// it too; links handed to the desktop are recorded instead of opened.
class TqmUiWorld {
public:
    // `defaultProject`: option lines of the default project beside the program, if any.
    explicit TqmUiWorld(const std::string& defaultProject = {});
    ~TqmUiWorld();

    // The main window, made on first use (so that a test can prepare files first).
    TqmFrmMain& Form();
    // Shows the window and waits until it is on screen.
    TqmFrmMain& ShownForm();
    void DestroyForm();

    // Inside the temporary folder; "" gives the folder itself with a trailing '/'.
    std::string Path(const std::string& name) const;
    // Writes a small RTF document saying `text`; creates missing folders.
    std::string WriteRtf(const std::string& name, const std::string& text);
    void WriteFile(const std::string& name, const std::string& bytes);

    // The window's memory file of the user's state folder.
    std::string WindowStateFile() const;

    // Option lines of the project that the window loads when it is made.
    void WriteDefaultProject(const std::string& lines);

    std::vector<std::string> Links() const;
    std::string Counter(const std::string& name) const;

    TqmGuiDispatcher Dispatcher;

private:
    QTemporaryDir FDir;
    QByteArray FOldStateHome;
    bool FHadStateHome = false;
    std::unique_ptr<TqmInfo> FInfo;
    std::unique_ptr<TqmProject> FProject;
    std::unique_ptr<TqmMatch> FMatcher;
    std::unique_ptr<IProjectDialogs> FDialogs;
    std::unique_ptr<TqmFrmMain> FForm;
    std::shared_ptr<std::vector<std::string>> FLinks;
};

[[noreturn]] void MissingChild(const QObject& owner, const char* name, const char* type);

// The control, action or menu of `owner` named `name` (its object name), found as a user finds
// it, by what it is rather than by a member of the form; a missing one ends the test run with
// its name, as nothing after it could mean anything.
template <class T> T& Child(const QObject& owner, const char* name) {
    if (T* child = owner.findChild<T*>(QLatin1String(name)))
        return *child;
    MissingChild(owner, name, T::staticMetaObject.className());
}

inline QAction& Action(const QObject& owner, const char* name) {
    return Child<QAction>(owner, name);
}
inline void Trigger(const QObject& owner, const char* action) {
    Action(owner, action).trigger();
}
inline QLineEdit& Box(const QObject& owner, const char* name) {
    return Child<QLineEdit>(owner, name);
}
inline QAbstractButton& Button(const QObject& owner, const char* name) {
    return Child<QAbstractButton>(owner, name);
}
// The list of files, as the view shows it (filtered, sorted).
inline QTreeView& ListView(const QObject& form) {
    return Child<QTreeView>(form, "lViewer");
}

// Sends the drag-enter and drop events of dropping `paths` on the control of `form` named `on`.
void DropFiles(TqmFrmMain& form, const char* on, const QStringList& paths);
// The status line's whole text without its markup.
QString StatusText(TqmFrmMain& form);
// Each row of the list as "status|file|result".
QStringList ListRows(TqmFrmMain& form);
// Runs `answer` on the next modal dialog (other than `besides`) that opens, from inside its
// own loop.
void WhenDialogOpens(std::function<void(QWidget*)> answer, QWidget* besides = nullptr);

// Types `name` into a file dialog's name box and presses Enter.
void TypeIntoFileDialog(QWidget* dialog, const QString& name);

// Keeps the offscreen platform's warnings about window size hints out of the test log; call
// from a suite's initTestCase, after Qt Test has installed its own message handler.
void QuietOffscreenWarnings();

// The suites, for the test runner.
std::unique_ptr<QObject> MakeAskFirstTest();
std::unique_ptr<QObject> MakeBindingTest();
std::unique_ptr<QObject> MakeFileListTest();
std::unique_ptr<QObject> MakeGermanTest();
std::unique_ptr<QObject> MakeIconsTest();
std::unique_ptr<QObject> MakeKeyboardAccessTest();
std::unique_ptr<QObject> MakeMainWindowTest();
std::unique_ptr<QObject> MakeRunControlTest();
std::unique_ptr<QObject> MakeScreenFitTest();
std::unique_ptr<QObject> MakeShellDialogsTest();
std::unique_ptr<QObject> MakeStatusLineTest();
std::unique_ptr<QObject> MakeUnsavedOptionsTest();
std::unique_ptr<QObject> MakeWindowStateTest();

} // namespace lc
