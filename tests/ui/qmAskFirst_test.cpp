// What the window asks before it throws work away, and what it says about a Source that names
// nothing: Search over a paused run, closing during a run, a folder that does not exist, and
// the converted items whose sources were kept.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "ui/qmFileListModel.h"
#include "ui/qmListFilter.h"
#include "ui/qmRunControl.h"
#include "ui/qmShellDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTime>
#include <QTimer>
#include <functional>

namespace lc {
namespace {

// Drives the real main window through its dialogs: a test arms a handler with WhenDialogOpens,
// triggers an action, and checks straight afterwards what the question said and what it did to the
// run and the list. The handler has to be armed first, because the triggering call returns only
// after the dialog was answered. StartRun and PauseRun bring a form to a known run state, and
// AnswerNextQuestion records the question while clicking a button. Tests that leave a run going
// stop it and wait for Idle before their TqmUiWorld, which owns the form, goes out of scope.
constexpr int kRunTimeoutMs = 120000;

// Qt Test calls the private slots in the order of declaration; a slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row. initTestCase runs once
// before them.
class AskFirstTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void searchOverPausedRunAsks();
    void replacingPausedRunAsks_data();
    void replacingPausedRunAsks();
    void untitledSaveChoosesName();
    void closeDuringRunAsksThenStops_data();
    void closeDuringRunAsksThenStops();
    void closeQuestionFollowsRun();
    void listSaysWhatItHides();
    void missingFolderIsNamed_data();
    void missingFolderIsNamed();
    void unattendedMissingFolderIsShown();
    void keptSourcesAreWarnings();
    void incompleteTextsAreWarnings();
    void stopOffersWhatIsLeft();
};

// The documents are numbered from 0, and a count of 0 writes nothing. The tests choose the count
// so that one converter thread cannot finish before the window has been paused, stopped or closed.
void WriteDocuments(TqmUiWorld& world, int count) {
    for (int i = 0; i < count; ++i)
        world.WriteRtf("in/doc" + std::to_string(i) + ".rtf", "text " + std::to_string(i));
}

// Keeps the event loop turning until the run has wound down. On a timeout the macro records the
// failure and leaves this helper, not the test that called it.
void WaitIdle(TqmFrmMain& form) {
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().State() == TqmRunState::Idle, kRunTimeoutMs);
}

// Answers the next question with `answer` and keeps its text and buttons' captions.
struct TqmQuestion {
    // Replaced by each question, so an object used for two questions holds the later text.
    QString Text;
    // Appended to, not cleared: an object used for two questions collects the captions of both, so
    // tests that check the count use a fresh one.
    QStringList Buttons;
};

// `then` is armed for the question that follows this one.
void AnswerNextQuestion(QMessageBox::StandardButton answer, TqmQuestion& seen,
                        std::function<void(QWidget*)> then = {}) {
    // `answer` and `then` are copied into the handler, but `seen` is held by reference and must
    // outlive the dialog.
    WhenDialogOpens([answer, &seen, then](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // Returns from the handler alone. A dialog of another kind is recorded as a failure and is
        // left without an answer.
        QVERIFY(box);
        seen.Text = box->text();
        for (QAbstractButton* button : box->buttons())
            seen.Buttons << button->text();
        // Armed before the click, since the click can open the following question before it
        // returns. The dialog now open is passed along with the handler.
        if (then)
            WhenDialogOpens(then, dialog);
        // The text and captions were read before this point, because the click ends the question.
        // `answer` must be a button the box really has: button() gives null for others.
        box->button(answer)->click();
    });
}

// Leaves both boxes different from the project, so the form counts as changed. Tests that go on to
// close the window or load another project therefore have to answer a question about the options
// too.
void StartRun(TqmUiWorld& world, TqmFrmMain& form) {
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aConvert");
}

// Brings the form to a paused run whose search is complete.
void PauseRun(TqmUiWorld& world, TqmFrmMain& form) {
    // The hold is taken before the start and released after the pause was requested. Without it, a
    // quick converter could finish documents, or the whole run, before aPause arrives.
    TqmHeldRun held;
    StartRun(world, form);
    Trigger(form, "aPause");
    held.Release();
    WaitIdle(form);
    // A paused run is Idle while its search may still be adding items. Waiting for the search
    // keeps ItemsLeft from changing between the question and the check of its number.
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().SearchDone(), kRunTimeoutMs);
}

// Asks twice over the same paused run. No has to come first, as it leaves the run in place for the
// second question.
void AskFirstTest::searchOverPausedRunAsks() {
    TqmUiWorld world("ThreadsCount=1");
    WriteDocuments(world, 1500);
    TqmFrmMain& form = world.ShownForm();
    PauseRun(world, form);
    QVERIFY(form.RunControl().Paused());
    // Kept to compare by address later: the same batch object must survive a No, not a new one
    // that happens to be paused as well.
    TqmBatch* paused = form.RunControl().Batch();

    // No keeps the paused run and its results.
    TqmQuestion question;
    AnswerNextQuestion(QMessageBox::No, question);
    Trigger(form, "aSearch");
    QVERIFY2(question.Text.startsWith("Replace the list and the results of its paused run"),
             qPrintable(question.Text));
    // The count is formatted by the locale, with its digit grouping, as the question shows it.
    // After a No nothing has changed, so ItemsLeft still gives the number that was asked about.
    QVERIFY(question.Text.contains(QLocale().toString(form.RunControl().ItemsLeft())));
    QCOMPARE(form.RunControl().Batch(), paused);
    QVERIFY(form.RunControl().Paused());

    // Yes searches afresh.
    AnswerNextQuestion(QMessageBox::Yes, question);
    // Yes discards the run within this call, so Paused is already false on the next line, although
    // the new search may still be going.
    Trigger(form, "aSearch");
    QVERIFY(!form.RunControl().Paused());
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().SearchDone(), kRunTimeoutMs);
    // Status 1 is a success. No result of the discarded run may remain among the rows of the new
    // search.
    QCOMPARE(form.ListModel().CountOf(1), 0);
    // The button is back to offering a fresh conversion, with no paused run left to continue.
    QCOMPARE(Button(form, "bCreate").text(), QStringLiteral("&Convert"));
}

// Makes nine rows: six ways of replacing the list answered with keep, and three answered with
// discard. Discarding through aSearch is covered by searchOverPausedRunAsks.
void AskFirstTest::replacingPausedRunAsks_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("discard");
    for (const char* how : {"new", "open", "recent", "files", "drop", "search"})
        QTest::addRow("%s, keep it", how) << how << false;
    // Those whose discard needs no file dialog after it.
    for (const char* how : {"new", "recent", "drop"})
        QTest::addRow("%s, discard", how) << how << true;
}

// Whatever the way in, the same question must come first. On keep, the action must stop there: no
// file dialog and no second question is armed for those rows.
void AskFirstTest::replacingPausedRunAsks() {
    QFETCH(QString, how);
    QFETCH(bool, discard);
    // In many folders: a converter takes a folder's documents at a time, and a paused run
    // must have folders left.
    TqmUiWorld world("ThreadsCount=1\r\nSubdir=True");
    for (int i = 0; i < 1500; ++i)
        world.WriteRtf("in/f" + std::to_string(i % 50) + "/doc" + std::to_string(i) + ".rtf", "x");
    const std::string other = world.Path("other.batch-korvane");
    WriteTextLines(other, "Source=" + world.Path("in/*.rtf"));
    // Set before the form is shown and read when the menu opens. The file exists on disk, as a
    // missing project would be greyed and could not be triggered.
    Project->RecentProjects = {other};
    TqmFrmMain& form = world.ShownForm();
    PauseRun(world, form);
    QVERIFY(form.RunControl().Paused());
    TqmBatch* paused = form.RunControl().Batch();

    TqmQuestion question;
    // The boxes differ from the project: another project asks about them after the run.
    std::function<void(QWidget*)> options;
    // A drop on the list changes no project, so no question about the options follows it. For
    // "new" and "recent" the second question is answered with Discard, which lets the other
    // project load without saving.
    if (discard && how != "drop")
        options = [](QWidget* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                box->button(QMessageBox::Discard)->click();
        };
    // Armed before the branch below, as each of its actions asks before it returns.
    AnswerNextQuestion(discard ? QMessageBox::Yes : QMessageBox::No, question, options);
    if (how == "new") {
        Trigger(form, "aNew");
    } else if (how == "open") {
        Trigger(form, "aOpen");
    } else if (how == "recent") {
        // The menu fills itself on this signal. It is emitted by hand because the test never pops
        // the menu up.
        emit Child<QMenu>(form, "pm2").aboutToShow();
        Child<QMenu>(form, "pm2").actions().constFirst()->trigger();
    } else if (how == "files") {
        Button(form, "bSourceFile").click();
    } else if (how == "drop") {
        // A document dropped on the list replaces the list, which is why it asks like the others.
        DropFiles(form, "lViewer", {QString::fromStdString(world.Path("in/doc1.rtf"))});
    } else {
        Trigger(form, "aSearch");
    }
    QVERIFY2(question.Text.startsWith("Replace the list and the results of its paused run"),
             qPrintable(question.Text));
    // After a discard, ItemsLeft no longer describes the run that was asked about, so the number
    // is checked for the keep rows only.
    QVERIFY(question.Text.contains(QLocale().toString(form.RunControl().ItemsLeft())) || discard);
    // Verbs, not Yes and No.
    QCOMPARE(question.Buttons.size(), 2);
    QVERIFY(question.Buttons.contains(QStringLiteral("&Discard the Paused Run")));
    QVERIFY(question.Buttons.contains(QStringLiteral("&Keep It")));
    // Holds for both answers: keep leaves the run paused, discard leaves no paused run.
    QCOMPARE(form.RunControl().Paused(), !discard);
    if (!discard)
        QCOMPARE(form.RunControl().Batch(), paused);
}

// Saving an untitled project must ask for a name. The dialog is closed without one, so the project
// has to stay untitled and changed.
void AskFirstTest::untitledSaveChoosesName() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    // Makes the project differ from what was loaded, and gives a text that can be searched for in
    // the start-up project's file.
    Box(form, "eSource").setText(QStringLiteral("/changed/*.rtf"));
    QString folder;
    bool fileDialog = false;
    // Captures by reference, which works because the dialog is opened and closed within the key
    // press below, while these locals are alive.
    WhenDialogOpens([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        fileDialog = files != nullptr;
        if (files)
            folder = files->directory().absolutePath();
        dialog->close();
    });
    // Sent as the platform's own Save shortcut to the form, so the key binding is tested along
    // with the action.
    QTest::keySequence(&form, QKeySequence::Save);
    QVERIFY(fileDialog);
    QCOMPARE(folder, QDir(UserDocumentsFolder()).absolutePath());
    // Nothing went into the program's own start-up project.
    QVERIFY(!FileExists(Project->DefaultProjectPath()) ||
            ReadFileBytes(Project->DefaultProjectPath()).find("/changed/") == std::string::npos);
    // windowTitle returns the raw text, so the [*] placeholder is part of it whether or not the
    // change mark shows.
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Untitled[*]"));
    QVERIFY(form.isWindowModified());
}

void AskFirstTest::closeDuringRunAsksThenStops_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("cancel keeps the run") << false;
    QTest::newRow("stop and close") << true;
}

// One row cancels and finds the window open with its run going on; the other stops the run and
// finds the window closed.
void AskFirstTest::closeDuringRunAsksThenStops() {
    QFETCH(bool, stop);
    TqmUiWorld world("ThreadsCount=1");
    WriteDocuments(world, 3000);
    TqmFrmMain& form = world.ShownForm();
    StartRun(world, form);
    // Nothing has had a chance to end the run before the close.
    QCOMPARE(form.RunControl().State(), TqmRunState::Running);
    TqmQuestion question;
    // The boxes differ from the project: the options question follows a stop.
    const auto discard = [](QWidget* dialog) {
        qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Discard)->click();
    };
    if (stop)
        AnswerNextQuestion(QMessageBox::Yes, question, discard);
    else
        AnswerNextQuestion(QMessageBox::Cancel, question);
    // Goes through the same close event as the user's own closing. Both questions are answered
    // before it returns.
    form.close();
    // The counts vary from run to run, so the pattern fixes the words and accepts digits with
    // comma grouping, such as "12 of 3,000 done".
    const QRegularExpression asked(QStringLiteral(
        R"(^A conversion is running \([\d,]+ of [\d,]+ done\)\. Stop it and close\?$)"));
    QVERIFY2(asked.match(question.Text).hasMatch(), qPrintable(question.Text));
    QCOMPARE(question.Buttons.size(), 2);
    // Both captions need a keyboard mnemonic, which Qt marks with an ampersand.
    for (const QString& caption : question.Buttons)
        QVERIFY2(caption.contains(QLatin1Char('&')), qPrintable(caption));
    QCOMPARE(form.isVisible(), !stop);
    if (stop) {
        // Accepting the stop does not mean that the converter has ended: the state may be on its
        // way to Idle, so only Running is ruled out here.
        QVERIFY(form.RunControl().State() != TqmRunState::Running);
        QVERIFY(form.RunControl().Stopped());
    } else {
        // The cancelled close left the run going; it is stopped here so that the wait below does
        // not last for 3000 documents.
        Trigger(form, "aStop");
    }
    WaitIdle(form);
}

// The question's count must move while it is open. The open dialog runs its own event loop, so
// both the conversion's progress and the timer below go on being handled inside form.close().
void AskFirstTest::closeQuestionFollowsRun() {
    TqmUiWorld world("ThreadsCount=1");
    WriteDocuments(world, 3000);
    TqmFrmMain& form = world.ShownForm();
    StartRun(world, form);
    QStringList texts;
    WhenDialogOpens([&texts](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        texts << box->text();
        // Watches the open question until its count moves, then keeps the run going.
        auto* watch = new QTimer(box);
        QObject::connect(watch, &QTimer::timeout, box,
                         [box, &texts, started = QTime::currentTime()] {
                             // Returns while the text is still the first one and under 20 seconds
                             // have passed. When the time is up the unchanged text is stored, and
                             // the comparison after close fails with it instead of hanging.
                             if (box->text() == texts.constFirst() &&
                                 started.msecsTo(QTime::currentTime()) < 20000)
                                 return;
                             texts << box->text();
                             // Ends the question and lets form.close() return with the window
                             // still open.
                             box->button(QMessageBox::Cancel)->click();
                         });
        watch->start(50);
    });
    form.close();
    // One text from the opening and one from the watch. They must differ, which shows that the
    // count was refreshed in place.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0] != texts[1], qPrintable(texts[0]));
    QVERIFY(form.isVisible());
    Trigger(form, "aStop");
    WaitIdle(form);
}

void AskFirstTest::listSaysWhatItHides() {
    TqmUiWorld world;
    WriteDocuments(world, 3);
    TqmFrmMain& form = world.ShownForm();
    // The first start shows what to do where the files go.
    QLabel& hint = Child<QLabel>(form, "lHint");
    QVERIFY(hint.isVisible());
    QCOMPARE(hint.text(),
             QStringLiteral("Drag & drop file(s) here and click \"Convert\" to convert them"));
    QLabel& hidden = Child<QLabel>(form, "lHidden");
    QVERIFY(!hidden.isVisible());
    // A filter left from before hides every row of the new run, and says so.
    form.ListFilter().SetFilter(TqmRowFilter::Failed);
    StartRun(world, form);
    WaitIdle(form);
    QVERIFY(!hint.isVisible());
    // The view's model is the filtered one: it shows no rows although the list holds three.
    QCOMPARE(ListView(form).model()->rowCount(), 0);
    QVERIFY(hidden.isVisible());
    // The label holds rich text with a link, so it is reduced to plain text before the comparison.
    QCOMPARE(QTextDocumentFragment::fromHtml(hidden.text()).toPlainText(),
             QStringLiteral("3 rows hidden by the filter \u201cFailed\u201d \u2013 show all"));
    // Stands for a click on the link. Following it must reset the filter, bring back the three
    // rows and hide the label.
    emit hidden.linkActivated(QStringLiteral("all"));
    QCOMPARE(form.ListFilter().Filter(), TqmRowFilter::All);
    QCOMPARE(ListView(form).model()->rowCount(), 3);
    QVERIFY(!hidden.isVisible());
}

void AskFirstTest::missingFolderIsNamed_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("source"); // inside the world
    QTest::addColumn<QString>("text");   // %1: the world's folder
    for (const char* action : {"aSearch", "aConvert"}) {
        QTest::addRow("%s, typed folder", action) << action << "in/doesnotexist"
                                                  << "The folder %1in/doesnotexist does not exist.";
        QTest::addRow("%s, folder of a mask", action) << action << "gone/*.rtf"
                                                      << "The folder %1gone does not exist.";
    }
    QTest::newRow("search, existing folder, no files") << "aSearch"
                                                       << "in/*.doc"
                                                       << "No *.doc files in %1in/";
}

void AskFirstTest::missingFolderIsNamed() {
    QFETCH(QString, action);
    QFETCH(QString, source);
    QFETCH(QString, text);
    TqmUiWorld world;
    // Makes the folder "in" exist with a document that *.doc does not match. That separates "no
    // files" from "no folder" in the last row.
    world.WriteRtf("in/a.rtf", "a");
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path(source.toStdString())));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, action.toLatin1().constData());
    // A missing folder must still end the search; otherwise this wait would run out.
    QTRY_VERIFY(form.RunControl().SearchDone());
    WaitIdle(form);
    // The world's folder is put in for %1 with its closing delimiter, so the rest of the path
    // follows directly.
    QCOMPARE(StatusText(form), text.arg(QString::fromStdString(world.Path(""))));
    // A Source that names nothing is a failure, never a run that succeeded with nothing.
    QCOMPARE(form.RunControl().LastEnd(), TqmRunEnd::None);
    // The failure mark is required for a missing folder. The row whose folder merely has no match
    // is not checked for it.
    if (text.contains(QStringLiteral("does not exist")))
        QCOMPARE(Child<QLabel>(form, "imgStatus").accessibleName(), QStringLiteral("Failed"));
}

// A run started by the project itself must not close the window over a message nobody has read,
// although RunAndClose is set.
void AskFirstTest::unattendedMissingFolderIsShown() {
    TqmUiWorld world;
    world.WriteDefaultProject("RunAndClose=True\r\nSource=" + world.Path("gone/*.rtf") +
                              "\r\nTarget=" + world.Path("out/"));
    QString shown;
    // Armed before the form exists, because the project is run once the form is shown. A dialog
    // that is no message box leaves `shown` empty, and the wait below then times out.
    WhenDialogOpens([&shown](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        shown = box ? box->text() : QString();
        dialog->close();
    });
    TqmFrmMain& form = world.ShownForm();
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shown, QStringLiteral("The folder %1gone does not exist.")
                        .arg(QString::fromStdString(world.Path(""))));
    // Nothing was converted, and the window stays for someone to read why.
    QVERIFY(form.isVisible());
    QCOMPARE(form.RunControl().LastEnd(), TqmRunEnd::None);
}

void AskFirstTest::keptSourcesAreWarnings() {
    // Deleting sources is asked for; a document with more after its end is converted but kept.
    TqmUiWorld world("DeleteSource=True");
    world.WriteRtf("in/a.rtf", "whole");
    world.WriteFile("in/b.rtf", "{\\rtf1\\ansi part\\par} and more");
    world.WriteRtf("in/c.rtf", "whole too");
    TqmFrmMain& form = world.ShownForm();
    StartRun(world, form);
    WaitIdle(form);
    // One document is kept for what follows its last brace, while a complete one from the same run
    // is removed. The rule works per document, not per run.
    QVERIFY(FileExists(world.Path("in/b.rtf")));
    QVERIFY(!FileExists(world.Path("in/a.rtf")));
    QVERIFY2(StatusText(form).contains(QStringLiteral(", 1 with warnings")),
             qPrintable(StatusText(form)));

    auto* filter = &Child<QComboBox>(form, "cbFilter");
    // Looked up by caption, so the test does not depend on the order of the filters.
    filter->setCurrentIndex(filter->findText(QStringLiteral("With warnings")));
    QAbstractItemModel* view = ListView(form).model();
    QCOMPARE(view->rowCount(), 1);
    // Named below the Source folder; the whole path is its tool tip.
    QCOMPARE(view->index(0, 1).data().toString(), QStringLiteral("b.rtf"));
    QCOMPARE(view->index(0, 1).data(Qt::ToolTipRole).toString(),
             QString::fromStdString(world.Path("in/b.rtf")));
    // Column 0 shows a mark without words; its reason is read from the accessible text. Column 2
    // repeats the reason beside the result.
    const QString reason = view->index(0, 0).data(Qt::AccessibleTextRole).toString();
    QVERIFY2(reason.startsWith(QStringLiteral("Kept: content after the end")), qPrintable(reason));
    QVERIFY(view->index(0, 2).data().toString().contains(QStringLiteral("kept: content after")));
    // Its mark is not the tick of a plain success.
    const QModelIndex plain = form.ListModel().index(0, 0);
    QVERIFY(view->index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey() !=
            plain.data(Qt::DecorationRole).value<QIcon>().cacheKey());
}

void AskFirstTest::incompleteTextsAreWarnings() {
    // Nothing asks for the sources to go: what is not a document is flagged all the same.
    TqmUiWorld world;
    world.WriteRtf("in/a.rtf", "whole");
    // 1100 bytes made by a fixed formula, so each run of the test sees the same ones. The first is
    // 13 with the high bit set, 141; the next are 252 and 235. At least every third byte is above
    // 127.
    std::string noise;
    for (int i = 0; i < 1100; ++i)
        noise += static_cast<char>((i * 7919 + 13) % 256 | (i % 3 == 0 ? 0x80 : 0));
    world.WriteFile("in/b.rtf", noise);
    // The group opened by the first brace is never closed, as in a file cut short.
    world.WriteFile("in/c.rtf", "{\\rtf1\\ansi cut sh");
    TqmFrmMain& form = world.ShownForm();
    StartRun(world, form);
    WaitIdle(form);
    const QString summary = StatusText(form);
    QVERIFY2(summary.contains(QStringLiteral(", 2 with warnings")), qPrintable(summary));
    QCOMPARE(Child<QLabel>(form, "imgStatus").accessibleName(),
             QStringLiteral("Done with failures or warnings"));

    auto* filter = &Child<QComboBox>(form, "cbFilter");
    filter->setCurrentIndex(filter->findText(QStringLiteral("With warnings")));
    QAbstractItemModel* view = ListView(form).model();
    QCOMPARE(view->rowCount(), 2);
    QStringList seen;
    for (int row = 0; row < 2; ++row) {
        const QString name = view->index(row, 1).data().toString();
        const QString result = view->index(row, 2).data().toString();
        seen << name + QLatin1Char('|') +
                    view->index(row, 0).data(Qt::AccessibleTextRole).toString();
        // Said once, and not as a kept source: nothing was to be removed.
        QVERIFY2(!result.contains(QStringLiteral("kept")), qPrintable(result));
        // The two counts must add up to one: a row names one of the two reasons, and names it
        // once.
        QVERIFY2(result.count(QStringLiteral("not an RTF document")) +
                         result.count(QStringLiteral("closing brace")) ==
                     1,
                 qPrintable(result));
    }
    // Sorted because the order in which the folder's files were found is not what is tested.
    seen.sort();
    QCOMPARE(seen, QStringList({"b.rtf|Warning: not an RTF document and not plain text",
                                "c.rtf|Warning: the document ends before its last closing brace"}));
}

void AskFirstTest::stopOffersWhatIsLeft() {
    TqmUiWorld world("ThreadsCount=1");
    WriteDocuments(world, 2000);
    TqmFrmMain& form = world.ShownForm();
    // A list complete from the start, stopped before the converter can have got far.
    QStringList files;
    for (int i = 0; i < 2000; ++i)
        files << QString::fromStdString(world.Path("in/doc" + std::to_string(i) + ".rtf"));
    // Dropped files are listed at once, so the number left does not depend on how far a search had
    // come.
    DropFiles(form, "lViewer", files);
    // Replaces the sources' own folder, which the drop put into an empty Target box.
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aConvert");
    Trigger(form, "aStop");
    WaitIdle(form);
    // Takes in updates still waiting after the run went idle, so the count and the filtered view
    // below describe the same state.
    form.ListModel().Flush();
    const int left = form.ListModel().CountOf(0);
    QVERIFY(left > 0);
    auto* filter = &Child<QComboBox>(form, "cbFilter");
    const int waiting = filter->findText(QStringLiteral("Not converted yet"));
    // findText gives -1 for a caption that is missing, which would clear the box instead of
    // choosing a filter.
    QVERIFY(waiting >= 0);
    filter->setCurrentIndex(waiting);
    QCOMPARE(ListView(form).model()->rowCount(), left);
    QCOMPARE(ListView(form).model()->index(0, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Not converted yet"));
}

} // namespace

// The class lives in an unnamed namespace, so this is the way for other files to get one. The
// caller owns the object.
std::unique_ptr<QObject> MakeAskFirstTest() {
    return std::make_unique<AskFirstTest>();
}

} // namespace lc

#include "qmAskFirst_test.moc"
