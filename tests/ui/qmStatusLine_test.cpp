// The status line: its texts through a run's stages, the failure filter it offers, and the
// message a failed save shows.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "ui/qmFileListModel.h"
#include "ui/qmListFilter.h"
#include "ui/qmRunControl.h"
#include "ui/qmStatusLine.h"
#include "ui/qmSummaryLabel.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <QTextDocumentFragment>

namespace lc {
namespace {

// Checks the status line's wording from the figures up to the real window. Stages of a run are
// filled by hand into TqmStatusFigures and given to StatusText, while the window tests trigger
// actions and read the text the form ends up showing. The last two tests shorten one shared
// marked-up summary, first through ElidedRichText and then through a live TqmSummaryLabel. Slots
// ending in _data supply rows to the slot of the same name, which fetches them by column name, so
// a renamed column must change in both places.
class StatusLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QuietOffscreenWarnings();
        // The expected texts write 1,200 and 5.8, so the separators must not depend on the
        // machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The default locale belongs to the whole process; tests run after this class would otherwise
    // inherit it.
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }
    void texts_data();
    void texts();
    void failureCountShowsFailedRows();
    void emptySearchSaysSo();
    void failedSaveShowsItsReason();
    void summaryShortenedAtWordEnd_data();
    void summaryShortenedAtWordEnd();
    void narrowSummaryKeepsWholeTextAside();
};

void StatusLineTest::texts_data() {
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("text");
    QTest::newRow("searching") << "searching"
                               << "Searching: 1,200 file(s) so far";
    QTest::newRow("nothing found") << "nothing found"
                                   << "No *.rtf files in /in/";
    // 300 files in 1.5 s make 200 files/s. No time left is expected here, because the total is
    // still growing.
    QTest::newRow("running while the search goes on") << "running, searching"
                                                      << "300 of 1,200 so far converted, "
                                                         "200 files/s";
    QTest::newRow("running, all found") << "running"
                                        << "42,000 of 100,000 converted, 10,000 files/s, "
                                           "5.8 s left, 3 failed";
    QTest::newRow("done") << "done"
                          << "Converted 99,998 of 100,000 in 8.9 s, 2 failed, 0 skipped";
    QTest::newRow("stopped") << "stopped"
                             << "Stopped: converted 1,000 of 100,000 in 1 min 15 s, 0 failed, "
                                "0 skipped";
    QTest::newRow("paused") << "paused"
                            << "Paused: 42,201 of 100,000 left, 0 failed";
    QTest::newRow("list of another Source") << "stale"
                                            << "5 file(s) listed from another Source: Convert "
                                               "searches the Source shown";
}

void StatusLineTest::texts() {
    QFETCH(QString, stage);
    QFETCH(QString, text);
    TqmStatusFigures f;
    // Stages start from a finished search; a branch sets just the figures in which its stage
    // differs.
    f.Run.Searched = true;
    f.Run.SearchDone = true;
    if (stage == "searching") {
        f.Run.SearchDone = false;
        f.Rows = 1200;
    } else if (stage == "nothing found") {
        f.Run.Folder = "/in/";
        f.Run.Mask = "*.rtf";
    } else if (stage == "running, searching") {
        f.Run.Running = true;
        f.Run.SearchDone = false;
        f.Rows = 1200;
        f.Converted = 300;
        f.Run.RunSeconds = 1.5;
    } else if (stage == "running") {
        f.Run.Running = true;
        f.Rows = 100000;
        // Failed files count as handled: 41,997 + 3 gives the 42,000 shown. Less the 2,000 done at
        // the start, 40,000 in 4 s make 10,000 files/s, and the 58,000 still to do then take 5.8
        // s.
        f.Converted = 41997;
        f.Failed = 3;
        f.Run.DoneAtStart = 2000; // a resumed run: only its own progress makes its rate
        f.Run.RunSeconds = 4;
    } else if (stage == "done" || stage == "stopped") {
        f.Run.LastEnd = stage == "done" ? TqmRunEnd::Done : TqmRunEnd::Stopped;
        f.Rows = 100000;
        f.Converted = stage == "done" ? 99998 : 1000;
        f.Failed = stage == "done" ? 2 : 0;
        // End texts take their time from ListSeconds, not RunSeconds. 8.94 is shown as 8.9 s, and
        // 75.2 passes a minute and becomes 1 min 15 s.
        f.Run.ListSeconds = stage == "done" ? 8.94 : 75.2;
    } else if (stage == "paused") {
        f.Run.LastEnd = TqmRunEnd::Paused;
        f.Rows = 100000;
        // The number left is given directly: Converted stays unset here, so it cannot come from
        // subtracting it from Rows.
        f.Run.ItemsLeft = 42201;
    } else if (stage == "stale") {
        f.Rows = 5;
        f.Run.ListIsStale = true;
    }
    // StatusText returns markup, in which the failure count may be a link; the rows hold what the
    // user reads, so the tags are stripped first.
    QCOMPARE(QTextDocumentFragment::fromHtml(StatusText(f)).toPlainText(), text);
}

void StatusLineTest::failureCountShowsFailedRows() {
    TqmUiWorld world("IsOverwrite=True");
    for (int i = 0; i < 3; ++i)
        world.WriteRtf("in/doc" + std::to_string(i) + ".rtf", "text");
    // Even with overwriting on, a file cannot replace this folder, so exactly doc1 fails and the
    // other two convert.
    ForceDirectories(world.Path("out/doc1.txt")); // a folder where a text file should go
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aConvert");
    // The conversion goes on after the trigger returns, so the summary is read once the run is
    // idle again.
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().State() == TqmRunState::Idle, 60000);
    const QString summary = StatusText(form);
    QVERIFY2(summary.startsWith("Converted 2 of 3 in "), qPrintable(summary));
    QVERIFY(summary.endsWith(", 1 failed, 0 skipped \u2013 Report these failures\u2026"));
    QVERIFY(Child<QLabel>(form, "imgStatus").isVisible());
    QVERIFY(Child<QLabel>(form, "lStatus").text().contains("href=\"failed\""));

    // Emits the label's signal in place of a mouse click; the argument must match the href checked
    // just above.
    emit Child<QLabel>(form, "lStatus").linkActivated("failed");
    QCOMPARE(ListView(form).model()->rowCount(), 1);
    QCOMPARE(ListView(form).model()->index(0, 1).data(Qt::ToolTipRole).toString(),
             QString::fromStdString(world.Path("in/doc1.rtf")));
    QCOMPARE(Child<QComboBox>(form, "cbFilter").currentText(), QStringLiteral("Failed"));
    // The summary stays while the user looks at the failures.
    QCOMPARE(StatusText(form), summary);
    // The filter's value doubles as the box's index, so the box's entries must keep the order of
    // TqmRowFilter.
    Child<QComboBox>(form, "cbFilter").setCurrentIndex(static_cast<int>(TqmRowFilter::Converted));
    QCOMPARE(ListView(form).model()->rowCount(), 2);
    Child<QComboBox>(form, "cbFilter").setCurrentIndex(static_cast<int>(TqmRowFilter::All));
    QCOMPARE(ListView(form).model()->rowCount(), 3);
}

void StatusLineTest::emptySearchSaysSo() {
    TqmUiWorld world;
    // The folder exists and is not empty, so the message comes from the mask matching nothing, not
    // from a missing folder.
    world.WriteFile("empty/notes.txt", "not a document");
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("empty/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aSearch");
    QTRY_COMPARE(StatusText(form),
                 QString::fromStdString("No *.rtf files in " + world.Path("empty/")));
}

void StatusLineTest::failedSaveShowsItsReason() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    // None of these folders exist, so writing the project fails.
    Project->ProjectPath = world.Path("no/such/folder/x.batch-korvane");
    QString shown;
    // Set up before the trigger, because the message box holds up the save until it is accepted.
    WhenDialogOpens([&shown](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        shown = box->text();
        box->accept();
    });
    Trigger(form, "aSave");
    QVERIFY2(shown.contains(QString::fromStdString(Project->ProjectPath)), qPrintable(shown));
    // The program's error handler still counts it.
    QCOMPARE(world.Counter("E"), std::string("1"));
}

// Read without its tags this is "Converted 2 of 3 in 0.0 s, 1 failed, 0 skipped", the text the
// rooms below are cut from.
const QString kSummary =
    QStringLiteral("Converted 2 of 3 in 0.0 s, <a href=\"failed\">1 failed</a>, 0 skipped");

void StatusLineTest::summaryShortenedAtWordEnd_data() {
    QTest::addColumn<QString>("room"); // the text whose width, with "…", the summary gets
    QTest::addColumn<QString>("shown");
    QTest::newRow("it fits") << "Converted 2 of 3 in 0.0 s, 1 failed, 0 skipped" << kSummary;
    // The room ends within "failed", so that word goes whole; "1" stays, the link is closed after
    // it, and the ellipsis stands outside the link.
    QTest::newRow("cut inside a link: its words before the cut stay a link")
        << "Converted 2 of 3 in 0.0 s, 1 fa"
        << "Converted 2 of 3 in 0.0 s, <a href=\"failed\">1</a>\u2026";
    QTest::newRow("the separator before a cut word goes too") << "Converted 2 of 3 in 0.0 s, "
                                                              << "Converted 2 of 3 in 0.0 s\u2026";
    QTest::newRow("not even the first word: as many letters as fit") << "Conv"
                                                                     << "Conv\u2026";
}

void StatusLineTest::summaryShortenedAtWordEnd() {
    QFETCH(QString, room);
    QFETCH(QString, shown);
    const QFont font;
    const QFontMetrics metrics(font);
    // The room is measured in the font that is passed on, so the rows hold whatever font the
    // machine has. The ellipsis is added because it must fit too.
    const int width = metrics.horizontalAdvance(room) + metrics.horizontalAdvance(QChar(0x2026));
    QCOMPARE(ElidedRichText(kSummary, font, width), shown);
}

void StatusLineTest::narrowSummaryKeepsWholeTextAside() {
    TqmSummaryLabel label;
    label.SetSummary(kSummary);
    // Wide enough for the first four words but not for the rest, so the label has to shorten.
    label.resize(QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("Converted 2 of 3")),
                 20);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QVERIFY2(label.text().endsWith(QChar(0x2026)), qPrintable(label.text()));
    // The tooltip carries the full text without tags while the label is shortened, and is empty
    // again once the whole summary fits.
    QCOMPARE(label.toolTip(), QStringLiteral("Converted 2 of 3 in 0.0 s, 1 failed, 0 skipped"));
    QCOMPARE(label.minimumSizeHint().width(), 0); // the status bar may make it this narrow
    label.resize(2000, 20);
    QTRY_COMPARE(label.text(), kSummary);
    QCOMPARE(label.toolTip(), QString());
}

} // namespace

// The class is local to this source file, so callers get it as a plain QObject.
std::unique_ptr<QObject> MakeStatusLineTest() {
    return std::make_unique<StatusLineTest>();
}

} // namespace lc

#include "qmStatusLine_test.moc"
