// The folder browser and the open and save dialogs over Qt's file dialog.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "ui/qmShellDialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace lc {
namespace {

// Drives the folder, open and save dialogs without a user and checks what they hand back. Each
// dialog test first registers a handler with WhenDialogOpens and then makes the call; the handler
// types a name or rejects while the call is still waiting, so the checks after it see the final
// result. For open and save, one string carries the starting path in and the chosen path out. The
// filter test opens no dialog and compares converted strings only.
class ShellDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void filters_data();
    void filters();
    void browseCancelledGivesStartFolder_data();
    void browseCancelledGivesStartFolder();
    void browseConfirmed();
    void openSingleFile();
    void openCancelled();
    void saveAddsExtensionAndAsksBeforeReplacing();
};

// Gives null, after a warning in the test log, when the widget is not a QFileDialog. The handlers
// use the result directly, so they rely on the dialogs being Qt's own class.
QFileDialog* FileDialog(QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files)
        qWarning("not a file dialog");
    return files;
}

// Input is a flat list of name and pattern pairs split by "|", with ";" between patterns. Qt wants
// the patterns in brackets after the name, spaces between them and ";;" between pairs. A name that
// already ends in its pattern must not get it twice, and an empty filter stays empty.
void ShellDialogsTest::filters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::newRow("one pair") << "Log File|*.log"
                              << "Log File (*.log)";
    QTest::newRow("pattern already shown") << "Rich Text Format (*.rtf)|*.rtf"
                                           << "Rich Text Format (*.rtf)";
    QTest::newRow("two pairs, several patterns")
        << "Lumetra Project|*.batch-korvane|Documents|*.rtf;*.txt"
        << "Lumetra Project (*.batch-korvane);;Documents (*.rtf *.txt)";
    QTest::newRow("empty") << ""
                           << "";
}

void ShellDialogsTest::filters() {
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(QtFilter(filter.toStdString()), qt);
}

void ShellDialogsTest::browseCancelledGivesStartFolder_data() {
    QTest::addColumn<QString>("start");
    QTest::newRow("empty") << "";
    QTest::newRow("a folder") << "/tmp/";
}

void ShellDialogsTest::browseCancelledGivesStartFolder() {
    QFETCH(QString, start);
    WhenDialogOpens([](QWidget* dialog) { FileDialog(dialog)->reject(); });
    // A value that neither row uses, so the test fails if a cancelled call leaves the output
    // untouched instead of writing the start folder to it.
    std::string folder = "changed";
    BrowseForFolder(start.toStdString(), folder);
    QCOMPARE(QString::fromStdString(folder), start);
}

void ShellDialogsTest::browseConfirmed() {
    TqmUiWorld world;
    // Creates "pick" as well as "inner", so both the start folder and the folder to choose exist.
    ForceDirectories(world.Path("pick/inner"));
    WhenDialogOpens([&world](QWidget* dialog) {
        QFileDialog* files = FileDialog(dialog);
        QCOMPARE(files->fileMode(), QFileDialog::Directory);
        QCOMPARE(files->directory().absolutePath(), QString::fromStdString(world.Path("pick")));
        TypeIntoFileDialog(files, QString::fromStdString(world.Path("pick/inner")));
    });
    std::string folder;
    BrowseForFolder(world.Path("pick"), folder);
    QCOMPARE(folder, world.Path("pick/inner"));
}

void ShellDialogsTest::openSingleFile() {
    TqmUiWorld world;
    const std::string a = world.WriteRtf("docs/a.rtf", "a");
    WhenDialogOpens([&world](QWidget* dialog) {
        QFileDialog* files = FileDialog(dialog);
        QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(files->nameFilters(), QStringList({"Rich Text Format (*.rtf)"}));
        QCOMPARE(files->directory().absolutePath(), QString::fromStdString(world.Path("docs")));
        TypeIntoFileDialog(files, QStringLiteral("a.rtf"));
    });
    // The last part is a mask, not a file: only its folder, "docs", decides where the dialog
    // starts. The handler can therefore type the bare "a.rtf" and the full path comes back in the
    // same string.
    std::string name = world.Path("docs/?.rtf");
    QVERIFY(OpenFileDialog("Rich Text Format (*.rtf)|*.rtf", name, false));
    QCOMPARE(name, a);
}

void ShellDialogsTest::openCancelled() {
    WhenDialogOpens([](QWidget* dialog) { FileDialog(dialog)->reject(); });
    std::string name = "/nowhere/x.rtf";
    QVERIFY(!OpenFileDialog("Rich Text Format (*.rtf)|*.rtf", name, true));
    // On cancel the result is false and the caller's name stays as it was.
    QCOMPARE(name, std::string("/nowhere/x.rtf"));
}

void ShellDialogsTest::saveAddsExtensionAndAsksBeforeReplacing() {
    TqmUiWorld world;
    WhenDialogOpens(
        [](QWidget* dialog) { TypeIntoFileDialog(FileDialog(dialog), QStringLiteral("fresh")); });
    // A path with no file name, so the name comes from what is typed: "fresh" has no extension and
    // must return as "fresh.log".
    std::string name = world.Path("");
    QVERIFY(SaveFileDialog("Log File|*.log", ".log", name));
    QCOMPARE(name, world.Path("fresh.log"));

    // An existing file: the question comes first; "No" goes back to the dialog.
    world.WriteFile("old.log", "x");
    bool asked = false;
    WhenDialogOpens([&](QWidget* dialog) {
        QFileDialog* files = FileDialog(dialog);
        // Registered before the name is typed, because confirming "old.log" is what raises the
        // question. The pointer is copied since this handler can run after the outer one has
        // returned; "asked" belongs to the test and outlives both.
        WhenDialogOpens(
            [&, files](QWidget* question) {
                asked = qobject_cast<QMessageBox*>(question) != nullptr;
                QTest::keyClick(question, Qt::Key_Escape);
                // Delayed so that the question has closed and the file dialog is in front again
                // before it is rejected. Without this the save call would keep waiting. With
                // "files" as context, the timer does nothing if the dialog is already gone.
                QTimer::singleShot(50, files, [files] { files->reject(); });
            },
            files);
        TypeIntoFileDialog(files, QStringLiteral("old.log"));
    });
    name = world.Path("");
    QVERIFY(!SaveFileDialog("Log File|*.log", ".log", name));
    QVERIFY(asked);
    QCOMPARE(name, world.Path(""));
}

} // namespace

std::unique_ptr<QObject> MakeShellDialogsTest() {
    return std::make_unique<ShellDialogsTest>();
}

} // namespace lc

#include "qmShellDialogs_test.moc"
