// Runs from the window: the state table, pause, stop, unattended runs, the target rules, the
// hand-over of the converters' end, and a stress loop of starts, stops and closes.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "ui/qmActionButton.h"
#include "ui/qmFileListModel.h"
#include "ui/qmFormCfg.h"
#include "ui/qmRunControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <thread>

namespace lc {
namespace {

constexpr int kRunTimeoutMs = 120000;

class RunControlTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void stateTableThroughWholeRun();
    void failedItemsAreReported();
    void pauseAndContinue();
    void stopWhilePaused();
    void stopDropsBatchAndConvertSearchesAgain();
    void convertConvertsWhatTheWindowShows_data();
    void convertConvertsWhatTheWindowShows();
    void targetRules_data();
    void targetRules();
    void runAndCloseWritesLogAndCloses_data();
    void runAndCloseWritesLogAndCloses();
    void unwritableLogKeepsWindowOpen();
    void logThatFailsDuringTheRunEndsIt();
    void daemonStoppedAfterSecondRound();
    void daemonReportsOnlyChangedFailures();
    void invalidRegExtIsShownAndNothingConverted();
    void webSourceIsOneItem();
    void optionsChangedDuringRunWaitForNextRun_data();
    void optionsChangedDuringRunWaitForNextRun();
    void dispatcherServesAndCancels();
    void startStopCloseStress();
};

// `count` small documents in folder `in/` of the world.
void WriteDocuments(TqmUiWorld& world, int count, const std::string& folder = "in/") {
    for (int i = 0; i < count; ++i)
        world.WriteRtf(folder + "doc" + std::to_string(i) + ".rtf", "text " + std::to_string(i));
}

// The enabled and visible state of the run controls in the form of the state table.
QString RunButtons(TqmFrmMain& form) {
    // A hidden button's enabled state does not matter (Qt also reports it as disabled).
    auto state = [](QWidget* button) {
        return QStringLiteral("%1%2").arg(button->isHidden()    ? "hidden:"
                                          : button->isEnabled() ? "on:"
                                                                : "off:",
                                          static_cast<QPushButton*>(button)->text());
    };
    return QStringLiteral("search %1 | create %2 | start %3")
        .arg(state(&Button(form, "bSearch")), state(&Button(form, "bCreate")),
             state(&Button(form, "bSearchConvert")));
}

void WaitIdle(TqmFrmMain& form) {
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().State() == TqmRunState::Idle, kRunTimeoutMs);
}

int CountStatus(TqmFrmMain& form, int status) {
    form.ListModel().Flush();
    return form.ListModel().CountOf(status);
}

void RunControlTest::stateTableThroughWholeRun() {
    TqmUiWorld world;
    WriteDocuments(world, 5);
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out")));
    const QString idle = "search on:Sea&rch | create on:&Convert | start hidden:Start";
    QCOMPARE(RunButtons(form), idle);

    QTest::mouseClick(&Button(form, "bCreate"), Qt::LeftButton);
    QCOMPARE(form.RunControl().State(), TqmRunState::Running);
    QCOMPARE(RunButtons(form),
             QStringLiteral("search off:Sea&rch | create on:Paus&e | start on:Sto&p"));
    QVERIFY(!Action(form, "aConvert").isEnabled() && !Action(form, "aSearchConvert").isEnabled());
    QCOMPARE(Box(form, "eTarget").text(), QString::fromStdString(world.Path("out/")));
    QCOMPARE(QString::fromStdString(Project->Target()), Box(form, "eTarget").text());
    QCOMPARE(world.Counter("C"), std::string("1"));

    WaitIdle(form);
    QCOMPARE(RunButtons(form), idle);
    QCOMPARE(CountStatus(form, 1), 5);
    const QStringList rows = ListRows(form);
    QCOMPARE(rows.size(), 5);
    for (const QString& row : rows) {
        const QStringList parts = row.split(QLatin1Char('|'));
        QCOMPARE(parts[0], QStringLiteral("1"));
        QVERIFY2(FileExists(parts[2].toStdString()), qPrintable(row));
    }
    QCOMPARE(world.Counter("A"), std::string("5"));
    QCOMPARE(world.Counter("S"), std::string("5"));
    QCOMPARE(world.Counter("F"), std::string("0"));
    QVERIFY(world.Links().empty());
    QCOMPARE(StatusText(form).section(" in ", 0, 0), QStringLiteral("Converted 5 of 5"));
}

void RunControlTest::failedItemsAreReported() {
    TqmUiWorld world("IsOverwrite=True");
    WriteDocuments(world, 3);
    ForceDirectories(world.Path("out/doc1.txt")); // a folder where a text file should go
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aConvert");
    WaitIdle(form);
    QCOMPARE(CountStatus(form, 1), 2);
    QCOMPARE(CountStatus(form, 2), 1);
    QCOMPARE(world.Counter("F"), std::string("1"));
    // Someone at the window decides whether paths and messages leave the machine.
    QVERIFY(world.Links().empty());
    QVERIFY2(StatusText(form).endsWith(", 1 failed, 0 skipped \u2013 Report these failures\u2026"),
             qPrintable(StatusText(form)));
    // The report shows what it sends, readable, and sends nothing until the user says so.
    for (const bool open : {false, true}) {
        QString shown;
        WhenDialogOpens([&shown, open](QWidget* dialog) {
            shown = Child<QPlainTextEdit>(*dialog, "txtReport").toPlainText();
            if (open)
                Button(*dialog, "btnOpenReport").click();
            else
                qobject_cast<QDialog*>(dialog)->reject();
        });
        emit Child<QLabel>(form, "lStatus").linkActivated(QStringLiteral("report"));
        QVERIFY2(shown.contains(QStringLiteral("\ne = ")), qPrintable(shown));
        QVERIFY2(shown.contains(QString::fromStdString(world.Path("out/doc1.txt"))),
                 qPrintable(shown));
        QCOMPARE(world.Links().size(), size_t(open ? 1 : 0));
    }
    const auto links = world.Links();
    QCOMPARE(links.size(), size_t(1));
    QVERIFY2(links[0].find("/net/?a=err&e=") != std::string::npos, links[0].c_str());
    // A new list has nothing to report.
    Trigger(form, "aSearch");
    QVERIFY(!StatusText(form).contains(QStringLiteral("Report")));
}

void RunControlTest::stopWhilePaused() {
    TqmUiWorld world("ThreadsCount=1");
    WriteDocuments(world, 1500);
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    {
        TqmHeldRun held;
        Trigger(form, "aConvert");
        Trigger(form, "aPause");
        held.Release();
        WaitIdle(form);
        QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().SearchDone(), kRunTimeoutMs);
    }
    QVERIFY(form.RunControl().Paused());
    // Beside Continue, Stop ends the paused run for good.
    QVERIFY(Action(form, "aStop").isEnabled());
    QCOMPARE(Child<TqmActionButton>(form, "bSearchConvert").text(), Action(form, "aStop").text());
    Trigger(form, "aStop");
    QVERIFY(!form.RunControl().Paused());
    QCOMPARE(form.RunControl().LastEnd(), TqmRunEnd::Stopped);
    QVERIFY2(StatusText(form).startsWith(QStringLiteral("Stopped: converted")),
             qPrintable(StatusText(form)));
    QVERIFY(!Action(form, "aStop").isEnabled());
    QCOMPARE(Button(form, "bCreate").text(), QStringLiteral("&Convert"));
}

void RunControlTest::pauseAndContinue() {
    TqmUiWorld world("ThreadsCount=2");
    constexpr int kFiles = 1500;
    WriteDocuments(world, kFiles);
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    auto held = std::make_unique<TqmHeldRun>(2);
    Trigger(form, "aConvert");
    TqmBatch* batch = form.RunControl().Batch();
    Trigger(form, "aPause");
    held->Release();
    QCOMPARE(form.RunControl().State(), TqmRunState::Ending);
    QCOMPARE(RunButtons(form),
             QStringLiteral("search off:Sea&rch | create off:Paus&e | start off:Sto&p"));
    WaitIdle(form);
    // The search goes on after the pause: what is left grows until it has listed everything,
    // and the status line shows it when the rows arrive.
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().SearchDone(), kRunTimeoutMs);
    held.reset();
    const int firstRun = CountStatus(form, 1);
    QVERIFY(firstRun < kFiles);
    // The window says that Convert goes on with the paused run.
    QCOMPARE(form.RunControl().ConvertPlan(), TqmConvertPlan::Resume);
    const QString left = QLocale().toString(form.RunControl().ItemsLeft());
    QVERIFY2(StatusText(form).startsWith("Paused: " + left + " of "), qPrintable(StatusText(form)));
    QVERIFY(Action(form, "aConvert").toolTip().contains(left));
    QCOMPARE(Button(form, "bCreate").text(), QStringLiteral("&Continue"));
    QVERIFY(Child<QProgressBar>(form, "pbRun").isVisible());

    // Convert continues on the same batch with the items not handed out yet.
    Trigger(form, "aConvert");
    WaitIdle(form);
    QCOMPARE(form.RunControl().Batch(), batch);
    QCOMPARE(form.ListModel().rowCount(), kFiles);
    QCOMPARE(CountStatus(form, 1), kFiles);
    // Each end-of-run report counts the batch's successes so far.
    QCOMPARE(std::stoi(world.Counter("S")), firstRun + kFiles);
    QCOMPARE(world.Counter("C"), std::string("2"));
}

void RunControlTest::stopDropsBatchAndConvertSearchesAgain() {
    TqmUiWorld world;
    WriteDocuments(world, 800);
    WriteDocuments(world, 200, "byhand/");
    TqmFrmMain& form = world.ShownForm();
    QStringList dropped;
    for (int i = 0; i < 200; ++i)
        dropped << QString::fromStdString(world.Path("byhand/doc" + std::to_string(i) + ".rtf"));
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    DropFiles(form, "lViewer", dropped);
    QCOMPARE(ListRows(form).size(), 200);
    Trigger(form, "aConvert");
    Button(form, "bSearchConvert").click(); // Stop, where Start sat while idle
    QVERIFY(form.RunControl().Stopped());
    WaitIdle(form);
    QVERIFY(!form.RunControl().Batch());
    QCOMPARE(ListRows(form).size(), 200); // the list stays as the run left it

    // The dropped batch is gone: Convert searches the Source afresh.
    Trigger(form, "aConvert");
    WaitIdle(form);
    QCOMPARE(form.ListModel().rowCount(), 800);
    QCOMPARE(CountStatus(form, 1), 800);
}

void RunControlTest::convertConvertsWhatTheWindowShows_data() {
    QTest::addColumn<QString>("list");    // how the list was made: "search a" or "drop b"
    QTest::addColumn<QString>("change");  // what changed afterwards
    QTest::addColumn<QString>("written"); // the text files of the run, in out/
    QTest::newRow("searched, nothing changed: the list") << "search a"
                                                         << "nothing"
                                                         << "a1.txt";
    QTest::newRow("searched A, Source set to B: B") << "search a"
                                                    << "source b"
                                                    << "b1.txt";
    QTest::newRow("searched, Subdir checked: searched again") << "search a"
                                                              << "subdir"
                                                              << "a1.txt late.txt sub/a2.txt";
    QTest::newRow("dropped, nothing changed: the dropped files") << "drop b"
                                                                 << "nothing"
                                                                 << "b1.txt";
    QTest::newRow("dropped, Subdir checked: the dropped files") << "drop b"
                                                                << "subdir"
                                                                << "b1.txt";
    QTest::newRow("dropped, Source set to A: A") << "drop b"
                                                 << "source a"
                                                 << "a1.txt late.txt";
}

void RunControlTest::convertConvertsWhatTheWindowShows() {
    QFETCH(QString, list);
    QFETCH(QString, change);
    QFETCH(QString, written);
    TqmUiWorld world;
    world.WriteRtf("a/a1.rtf", "a1");
    world.WriteRtf("a/sub/a2.rtf", "a2");
    world.WriteRtf("b/b1.rtf", "b1");
    TqmFrmMain& form = world.ShownForm();
    const auto source = [&world](const char* folder) {
        return QString::fromStdString(world.Path(std::string(folder) + "/*.rtf"));
    };
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    if (list == "search a") {
        Box(form, "eSource").setText(source("a"));
        Trigger(form, "aSearch");
    } else {
        DropFiles(form, "lViewer", {QString::fromStdString(world.Path("b/b1.rtf"))});
    }
    QTRY_VERIFY(form.RunControl().Batch()->SearchDone());
    // Found after the list was made: only a new search would take it.
    world.WriteRtf("a/late.rtf", "late");
    if (change == "source b")
        Box(form, "eSource").setText(source("b"));
    else if (change == "source a")
        Box(form, "eSource").setText(source("a"));
    else if (change == "subdir")
        Child<QCheckBox>(form, "cSubdir").setChecked(true);
    Trigger(form, "aConvert");
    WaitIdle(form);
    QStringList files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(world.Path("out")))
        if (entry.is_regular_file())
            files << QString::fromStdString(
                std::filesystem::relative(entry.path(), world.Path("out")).string());
    files.sort();
    QCOMPARE(files, written.split(QLatin1Char(' ')));
}

void RunControlTest::targetRules_data() {
    QTest::addColumn<QString>("target"); // inside the world's folder unless `asIs`
    QTest::addColumn<bool>("asIs");
    QTest::addColumn<QString>("result"); // inside the world's folder; "<empty>" for none
    QTest::newRow("wildcard name cut back") << "out/*.txt" << false << "out/";
    QTest::newRow("question mark cut back") << "out?" << false << "";
    QTest::newRow("existing file cut back to its folder") << "out/report.txt" << false << "out/";
    QTest::newRow("new folder made, delimiter added") << "new/deeper" << false << "new/deeper/";
    QTest::newRow("nothing left") << "out*" << true << "<empty>";
}

void RunControlTest::targetRules() {
    QFETCH(QString, target);
    QFETCH(bool, asIs);
    QFETCH(QString, result);
    TqmUiWorld world;
    world.WriteFile("out/report.txt", "x");
    TqmFrmMain& form = world.Form();
    Box(form, "eTarget")
        .setText(asIs ? target : QString::fromStdString(world.Path(target.toStdString())));
    Trigger(form, "aConvert"); // no Source: only the Target is prepared
    if (result == "<empty>") {
        QVERIFY(Box(form, "eTarget").text().isEmpty());
    } else {
        QCOMPARE(Box(form, "eTarget").text(),
                 QString::fromStdString(world.Path(result.toStdString())));
        QVERIFY(DirectoryExists(Box(form, "eTarget").text().toStdString()));
    }
    QCOMPARE(form.RunControl().State(), TqmRunState::Idle);
}

void RunControlTest::runAndCloseWritesLogAndCloses_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("withTarget");
    QTest::newRow("RunAndClose") << "RunAndClose=True" << true;
    QTest::newRow("PureConsole") << "PureConsole=True" << true;
    QTest::newRow("no Target: nothing runs, the log is written") << "RunAndClose=1" << false;
}

void RunControlTest::runAndCloseWritesLogAndCloses() {
    QFETCH(QString, option);
    QFETCH(bool, withTarget);
    TqmUiWorld world;
    WriteDocuments(world, 3);
    const std::string log = world.Path("run.log");
    std::string project =
        option.toStdString() + "\r\nSource=" + world.Path("in/*.rtf") + "\r\nLogFile=" + log;
    if (withTarget)
        project += "\r\nTarget=" + world.Path("out/");
    world.WriteDefaultProject(project);
    TqmFrmMain& form = world.Form();
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), kRunTimeoutMs);
    const QStringList lines =
        QString::fromStdString(ReadFileBytes(log)).split(QStringLiteral("\r\n"));
    if (!withTarget) {
        QCOMPARE(lines, QStringList({""}));
        QCOMPARE(world.Counter("C"), std::string());
        return;
    }
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i < 3; ++i)
        QVERIFY2(
            lines[i].startsWith("[Success] => " + QString::fromStdString(world.Path("in/doc"))),
            qPrintable(lines[i]));
}

// The log of an unattended run is created before it starts: one that cannot be written
// keeps every source untouched and the window open with the reason.
void RunControlTest::unwritableLogKeepsWindowOpen() {
    TqmUiWorld world;
    WriteDocuments(world, 2);
    const std::string log = world.Path("no/such/folder/x.log");
    world.WriteDefaultProject(
        "RunAndClose=True\r\nDeleteSource=True\r\nSource=" + world.Path("in/*.rtf") +
        "\r\nTarget=" + world.Path("out/") + "\r\nLogFile=" + log);
    QString shown;
    WhenDialogOpens([&shown](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            shown = box->text();
        qobject_cast<QDialog*>(dialog)->accept();
    });
    TqmFrmMain& form = world.ShownForm();
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kRunTimeoutMs);
    QVERIFY2(shown.contains(QString::fromStdString(log)), qPrintable(shown));
    WaitIdle(form);
    QVERIFY(form.isVisible());
    QCOMPARE(world.Counter("C"), std::string());
    QVERIFY(FileExists(world.Path("in/doc0.rtf")));
    QVERIFY(!FileExists(world.Path("out/doc0.txt")));
}

void RunControlTest::logThatFailsDuringTheRunEndsIt() {
    TqmUiWorld world;
    WriteDocuments(world, 5);
    world.WriteDefaultProject("RunAndClose=True\r\nDeleteSource=True\r\nThreadsCount=1\r\nSource=" +
                              world.Path("in/*.rtf") + "\r\nTarget=" + world.Path("out/") +
                              "\r\nLogFile=/dev/full");
    TqmFrmMain& form = world.ShownForm();
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().LastEnd() != TqmRunEnd::None, kRunTimeoutMs);
    WaitIdle(form);
    // The first text's line could not be written: that item keeps its source and fails, and
    // the run ends as stopped (items a converter had in hand fail the same way).
    QCOMPARE(form.RunControl().LastEnd(), TqmRunEnd::Stopped);
    QCOMPARE(CountStatus(form, 1), 0);
    for (int i = 0; i < 5; ++i)
        QVERIFY(FileExists(world.Path("in/doc" + std::to_string(i) + ".rtf")));
    // Nor can the list be written at the end: the window stays open with the reason, and the
    // device is still one.
    QVERIFY(form.isVisible());
    QVERIFY(!FileExists("/dev/full"));
}

void RunControlTest::daemonStoppedAfterSecondRound() {
    TqmUiWorld world;
    WriteDocuments(world, 20);
    world.WriteDefaultProject("Daemon=30\r\nSource=" + world.Path("in/*.rtf") +
                              "\r\nTarget=" + world.Path("out/") + "\r\nIsOverwrite=True");
    TqmFrmMain& form = world.Form();
    // Stop the second round as soon as it has started.
    int rounds = 0;
    connect(&form.RunControl(), &TqmRunControl::StateChanged, &form, [&] {
        if (form.RunControl().State() == TqmRunState::Running && ++rounds == 2)
            QTimer::singleShot(0, &Action(form, "aStop"), &QAction::trigger);
    });
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(world.Counter("C") == "2", kRunTimeoutMs);
    WaitIdle(form);
    QVERIFY(form.RunControl().Stopped());
    // The repetition has ended: the window stays open and idle.
    QTest::qWait(200);
    QCOMPARE(world.Counter("C"), std::string("2"));
    QVERIFY(form.isVisible());
    QCOMPARE(form.RunControl().State(), TqmRunState::Idle);
}

void RunControlTest::daemonReportsOnlyChangedFailures() {
    TqmUiWorld world;
    WriteDocuments(world, 1);
    ForceDirectories(world.Path("out/doc0.txt")); // a folder where a text file should go
    world.WriteDefaultProject("Daemon=20\r\nIsOverwrite=True\r\nSource=" + world.Path("in/*.rtf") +
                              "\r\nTarget=" + world.Path("out/"));
    TqmFrmMain& form = world.Form();
    int rounds = 0;
    connect(&form.RunControl(), &TqmRunControl::StateChanged, &form, [&] {
        const TqmRunState state = form.RunControl().State();
        if (state == TqmRunState::Running)
            ++rounds;
        if (state != TqmRunState::Idle)
            return;
        if (rounds == 2) { // a second failure from the third round on
            world.WriteRtf("in/doc1.rtf", "text 1");
            ForceDirectories(world.Path("out/doc1.txt"));
        } else if (rounds == 4) {
            form.RunControl().WindowClosing();
        }
    });
    form.show();
    // A counts the items of every reported round: 1 + 1 + 2 + 2.
    QTRY_VERIFY_WITH_TIMEOUT(world.Counter("A") == "6", kRunTimeoutMs);
    QCOMPARE(world.Counter("F"), std::string("6"));
    const auto links = world.Links();
    // The first round, and the third with its new failure; not the repeats.
    QCOMPARE(links.size(), size_t(2));
    QVERIFY2(links[1].find("doc1.txt") != std::string::npos, links[1].c_str());
}

void RunControlTest::invalidRegExtIsShownAndNothingConverted() {
    TqmUiWorld world("RegExt=(\r\nDeleteSource=True");
    WriteDocuments(world, 2);
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    QString shown;
    WhenDialogOpens([&shown](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box)
            shown = box->text();
        qobject_cast<QDialog*>(dialog)->accept();
    });
    Trigger(form, "aConvert");
    QVERIFY2(shown.startsWith(QStringLiteral("The RegExt pattern \"(\" is not valid: ")),
             qPrintable(shown));
    QCOMPARE(form.RunControl().State(), TqmRunState::Idle);
    QCOMPARE(world.Counter("C"), std::string());
    QVERIFY(FileExists(world.Path("in/doc0.rtf")));
    QVERIFY(!FileExists(world.Path("out/doc0.txt")));
}

void RunControlTest::webSourceIsOneItem() {
    TqmUiWorld world;
    TqmFrmMain& form = world.Form();
    Box(form, "eSource").setText(QStringLiteral("http://example.com/a.rtf"));
    Trigger(form, "aSearch");
    QCOMPARE(ListRows(form), QStringList({"0|http://example.com/a.rtf|"}));
    QVERIFY(form.RunControl().Batch()->SearchDone());
}

void RunControlTest::optionsChangedDuringRunWaitForNextRun_data() {
    QTest::addColumn<QString>("line"); // added in the options editor while the run goes on
    QTest::newRow("DeleteSource") << "DeleteSource=True";
    QTest::newRow("RenameSource") << "RenameSource=.done";
}

void RunControlTest::optionsChangedDuringRunWaitForNextRun() {
    QFETCH(QString, line);
    constexpr int kFiles = 3000;
    TqmUiWorld world("ThreadsCount=1\r\nIsOverwrite=True");
    WriteDocuments(world, kFiles);
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aConvert");
    // Another project would bring other options: it waits for the end of the run too.
    QVERIFY(!Action(form, "aNew").isEnabled() && !Action(form, "aOpen").isEnabled());
    bool edited = false;
    WhenDialogOpens([&](QWidget* dialog) {
        auto* cfg = qobject_cast<TqmFrmCfg*>(dialog);
        edited = form.RunControl().State() == TqmRunState::Running;
        Child<QPlainTextEdit>(*cfg, "txtCfg")
            .setPlainText(Child<QPlainTextEdit>(*cfg, "txtCfg").toPlainText() + line);
        QTest::mouseClick(&Child<QPushButton>(*cfg, "btnOk"), Qt::LeftButton);
    });
    Trigger(form, "aConfig");
    QVERIFY2(edited, "the run ended before the options were changed");
    WaitIdle(form);
    QCOMPARE(CountStatus(form, 1), kFiles);
    int kept = 0;
    for (int i = 0; i < kFiles; ++i)
        kept += FileExists(world.Path("in/doc" + std::to_string(i) + ".rtf"));
    QCOMPARE(kept, kFiles);
    // The edit is there for the next run.
    QVERIFY(QString::fromStdString(Project->OptionsText()).contains(line));
    QVERIFY(Action(form, "aNew").isEnabled() && Action(form, "aOpen").isEnabled());
}

void RunControlTest::dispatcherServesAndCancels() {
    TqmGuiDispatcher dispatcher;
    std::vector<int> order;
    {
        std::vector<std::jthread> callers;
        for (int t = 0; t < 4; ++t)
            callers.emplace_back([&, t] {
                for (int i = 0; i < 25; ++i)
                    QVERIFY(dispatcher.Post([&order, t] { order.push_back(t); }));
            });
    }
    // Served on this thread, through its event loop.
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), size_t(100), kRunTimeoutMs);

    // A GUI thread that waits without its event loop wakes for a call and serves it.
    bool ran = false;
    {
        std::jthread caller([&] { dispatcher.Post([&ran] { ran = true; }); });
        QVERIFY(dispatcher.WaitAndPump());
    }
    QVERIFY(ran);

    // A GUI thread that goes away runs no call still queued, and takes no later one.
    ran = false;
    QVERIFY(dispatcher.Post([&ran] { ran = true; }));
    dispatcher.Close();
    QCoreApplication::processEvents();
    QVERIFY(!ran);
    QVERIFY(!dispatcher.WaitAndPump()); // nothing will come: no wait
    std::atomic<int> answer{-1};
    std::jthread after([&] { answer = dispatcher.Post([] {}) ? 1 : 0; });
    after.join();
    QCOMPARE(answer.load(), 0);
}

void RunControlTest::startStopCloseStress() {
    // Runs are started on a few thousand files and interrupted at random moments by Pause,
    // Stop, closing the window or destroying it, while converter threads may be waiting to
    // hand their end over. Every run that is let finish must have converted every file once.
    constexpr int kFiles = 2000;
    constexpr int kRounds = 16;
    TqmUiWorld world("ThreadsCount=3\r\nIsOverwrite=True");
    WriteDocuments(world, kFiles);
    const QString source = QString::fromStdString(world.Path("in/*.rtf"));
    const QString target = QString::fromStdString(world.Path("out/"));
    QRandomGenerator random(20201025);
    for (int round = 0; round < kRounds; ++round) {
        // Each window starts as the first did: the folders an earlier round's close remembered
        // would fill the boxes, and a close would then have no unsaved boxes to ask about.
        QFile::remove(QString::fromStdString(world.WindowStateFile()));
        TqmFrmMain& form = world.ShownForm();
        Box(form, "eSource").setText(source);
        Box(form, "eTarget").setText(target);
        Trigger(form, "aConvert");
        const int spins = static_cast<int>(random.bounded(40));
        for (int i = 0; i < spins; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        switch (round % 4) {
        case 0: // Pause, then continue to the end: nothing lost, nothing twice
            Trigger(form, "aPause");
            WaitIdle(form);
            Trigger(form, "aConvert");
            WaitIdle(form);
            QCOMPARE(form.ListModel().rowCount(), kFiles);
            QCOMPARE(CountStatus(form, 1), kFiles);
            break;
        case 1: // Stop, then a fresh run over everything
            Trigger(form, "aStop");
            WaitIdle(form);
            Trigger(form, "aConvert");
            WaitIdle(form);
            QCOMPARE(CountStatus(form, 1), kFiles);
            break;
        case 2: { // close the window in the middle of the run, the changed boxes unsaved
            const auto discard = [](QWidget* question) {
                qobject_cast<QMessageBox*>(question)->button(QMessageBox::Discard)->click();
            };
            // A run still going is stopped first, then the options are asked about.
            if (form.RunControl().State() == TqmRunState::Running)
                WhenDialogOpens([discard](QWidget* question) {
                    WhenDialogOpens(discard, question);
                    qobject_cast<QMessageBox*>(question)->button(QMessageBox::Yes)->click();
                });
            else
                WhenDialogOpens(discard);
            form.close();
            QVERIFY(!form.isVisible());
            break;
        }
        default: // the window goes while its converters still work
            break;
        }
        world.DestroyForm();
        Project->RecentProjects.clear();
    }
    // Queued hand-overs of destroyed windows find nobody and change nothing.
    QCoreApplication::processEvents();
}

} // namespace

std::unique_ptr<QObject> MakeRunControlTest() {
    return std::make_unique<RunControlTest>();
}

} // namespace lc

#include "qmRunControl_test.moc"
