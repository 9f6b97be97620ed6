// Unsaved options: the title's marker and the question before New, Open, a recent project or
// closing discards them.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace lc {
namespace {

// Answers the window's question with `answer`, an open dialog with `fileName` and a save
// dialog with `saveName`, recording the questions asked; stops when it goes, so that it never
// answers another test's dialog.
class DialogAnswerer {
public:
    DialogAnswerer(QMessageBox::StandardButton answer, QString fileName, QString saveName = {})
        : FAnswer(answer), FFileName(std::move(fileName)), FSaveName(std::move(saveName)) {
        QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
        FPoll.start(20);
    }
    QStringList Questions;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == FLast)
            return;
        FLast = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Questions << box->text();
            box->button(FAnswer)->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            const QString name =
                files->acceptMode() == QFileDialog::AcceptSave ? FSaveName : FFileName;
            // Once the dialog has settled on the folder it opened in and selected its file.
            QTimer::singleShot(200, modal, [modal, name] { TypeIntoFileDialog(modal, name); });
        }
    }

    QMessageBox::StandardButton FAnswer;
    QString FFileName;
    QString FSaveName;
    QTimer FPoll;
    QPointer<QWidget> FLast; // a guarded pointer: the next dialog may reuse a gone one's address
};

class UnsavedOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void asksBeforeDiscarding_data();
    void asksBeforeDiscarding();
    void unattendedCloseNeverAsks();
};

void UnsavedOptionsTest::asksBeforeDiscarding_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    for (const char* trigger : {"new", "open", "recent", "close"}) {
        QTest::addRow("%s, unchanged", trigger) << trigger << false << int(QMessageBox::Cancel);
        QTest::addRow("%s, changed, save", trigger) << trigger << true << int(QMessageBox::Save);
        QTest::addRow("%s, changed, discard", trigger)
            << trigger << true << int(QMessageBox::Discard);
        QTest::addRow("%s, changed, cancel", trigger)
            << trigger << true << int(QMessageBox::Cancel);
    }
}

void UnsavedOptionsTest::asksBeforeDiscarding() {
    QFETCH(QString, trigger);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    TqmUiWorld world("Source=/a/*.rtf\r\nTarget=/a-out/");
    // In another folder than the loaded project, which the file dialog selects as it opens.
    world.WriteFile("elsewhere/other.batch-korvane", "Source=/b/*.rtf\r\nTarget=/b-out/");
    const std::string other = world.Path("elsewhere/other.batch-korvane");
    TqmFrmMain& form = world.ShownForm();
    QVERIFY(!form.isWindowModified());
    QVERIFY(form.windowTitle().endsWith(QStringLiteral("[*]")));
    if (changed) {
        Box(form, "eTarget").setText(QStringLiteral("/changed/"));
        QVERIFY(form.isWindowModified());
        // Back to what was loaded: nothing to save.
        Box(form, "eTarget").setText(QStringLiteral("/a-out/"));
        QVERIFY(!form.isWindowModified());
        Box(form, "eTarget").setText(QStringLiteral("/changed/"));
    }

    // An untitled project is saved under a name of the user's, never into the default one.
    const std::string named = world.Path("named.batch-korvane");
    DialogAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer),
                            QString::fromStdString(other), QString::fromStdString(named));
    if (trigger == "new") {
        Trigger(form, "aNew");
    } else if (trigger == "open") {
        Trigger(form, "aOpen");
    } else if (trigger == "recent") {
        Project->RecentProjects = {other};
        emit Child<QMenu>(form, "pm2").aboutToShow();
        Child<QMenu>(form, "pm2").actions().constFirst()->trigger();
    } else {
        form.close();
    }

    // The question names the project and what is about to happen.
    const QString before = trigger == "new"     ? QStringLiteral("starting a new project")
                           : trigger == "close" ? QStringLiteral("closing")
                                                : QStringLiteral("opening another project");
    QCOMPARE(answerer.Questions,
             changed ? QStringList{"The options of Untitled were changed. Save them before " +
                                   before + "?"}
                     : QStringList{});
    const bool cancelled = changed && answer == QMessageBox::Cancel;
    if (cancelled) {
        QVERIFY(form.isVisible());
        QCOMPARE(Box(form, "eSource").text(), QStringLiteral("/a/*.rtf"));
        QCOMPARE(Box(form, "eTarget").text(), QStringLiteral("/changed/"));
        QVERIFY(form.isWindowModified());
    } else {
        const QString source = trigger == "new"     ? QString()
                               : trigger == "close" ? QStringLiteral("/a/*.rtf")
                                                    : QStringLiteral("/b/*.rtf");
        QCOMPARE(Box(form, "eSource").text(), source);
        QCOMPARE(form.isVisible(), trigger != "close");
        // Closing without saving leaves the changes unsaved; everything else stored or dropped
        // them.
        QCOMPARE(form.isWindowModified(), trigger == "close" && answer == QMessageBox::Discard);
    }
    const bool saved = changed && answer == QMessageBox::Save;
    const auto holdsChange = [](const std::string& path) {
        return FileExists(path) && ReadTextFile(path).find("Target=/changed/") != std::string::npos;
    };
    QCOMPARE(holdsChange(named), saved);
    QVERIFY(!holdsChange(Project->DefaultProjectPath()));
}

void UnsavedOptionsTest::unattendedCloseNeverAsks() {
    // The end of an unattended run closes the window: a question there would never be answered.
    for (const char* option : {"RunAndClose=True", "PureConsole=True", "Daemon=60000"}) {
        TqmUiWorld world;
        TqmFrmMain& form = world.ShownForm();
        Box(form, "eTarget").setText(QStringLiteral("/changed/"));
        QVERIFY(form.isWindowModified());
        const std::string line = option;
        const size_t equals = line.find('=');
        Project->SetOption(line.substr(0, equals), line.substr(equals + 1));
        DialogAnswerer answerer(QMessageBox::Cancel, {});
        form.close();
        QVERIFY2(!form.isVisible(), option);
        QCOMPARE(answerer.Questions, QStringList{});
    }
}

} // namespace

std::unique_ptr<QObject> MakeUnsavedOptionsTest() {
    return std::make_unique<UnsavedOptionsTest>();
}

} // namespace lc

#include "qmUnsavedOptions_test.moc"
