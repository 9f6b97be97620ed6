// The file list: rows fed from several threads, drops, the Files button, menus and the export.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "ui/qmFileListModel.h"
#include "ui/qmListFilter.h"
#include "ui/qmRunControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <thread>

namespace lc {
namespace {

// Feeds the file list model and its sorted view directly in the first tests, then works through
// the main window: drops, buttons, menus, header clicks and export. Model tests take a generation
// from NewGeneration, Post updates that carry it and an item index, and Flush before reading,
// since posted updates wait in a queue. Window tests compare rows as "status|source|result", where
// status 0 is waiting, 1 a success and 2 a failure. Dialog handlers are armed before the action
// that opens the dialog.
class FileListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void burstFromSeveralThreads();
    void replacedBatchDropsItsUpdates();
    void resultOvertakingItsItem();
    void sortedListFollowsResults_data();
    void sortedListFollowsResults();
    void namesSortAsTheirWholeTexts_data();
    void namesSortAsTheirWholeTexts();
    void exportLines();
    void dropOneProjectFile_data();
    void dropOneProjectFile();
    void dropSeveralFiles();
    void dropOnBoxesAndElsewhere();
    void filesButtonListsChosenFiles();
    void folderButtonsAndDoubleClick();
    void folderIsASource_data();
    void folderIsASource();
    void recentMenuGreysMissingProjects();
    void viewAndSourceMenuItems();
    void headersSortAndRowsOpen();
    void dropOnResultsAsksFirst();
};

// Derives both texts from the index, so a row can be checked against its position. Update(g, 5, 1,
// true) names /in/5.rtf and reports /out/5.txt with a second line after it; without a result the
// message stays empty.
TqmRowUpdate Update(uint64_t generation, int index, int status, bool result = false) {
    TqmRowUpdate update;
    update.Generation = generation;
    update.Index = index;
    update.Status = status;
    update.FileName = "/in/" + std::to_string(index) + ".rtf";
    update.Message = result ? "/out/" + std::to_string(index) + ".txt\r\nsecond line" : "";
    update.HasResult = result;
    return update;
}

void FileListTest::burstFromSeveralThreads() {
    // One thread reports the items in order, as the search does; three others report results
    // for items already reported, as converters do, all while the GUI thread keeps flushing.
    TqmFileListModel list;
    // An update counts only while its generation is the current one, so the threads below carry
    // this value with them.
    const uint64_t generation = list.NewGeneration();
    constexpr int kItems = 20000;
    // Tells the converters how many items have been posted. It is stored after Post, so a
    // converter that sees a number above i knows that item i is in the queue.
    std::atomic<int> reported{0};
    std::jthread search([&] {
        for (int i = 0; i < kItems; ++i) {
            list.Post(Update(generation, i, 0));
            reported.store(i + 1);
        }
    });
    std::vector<std::jthread> converters;
    // The index c is copied, since the loop variable changes while the threads start; the rest is
    // shared by reference. Each thread takes every third item, for c = 1 the items 1, 4, 7 and so
    // on, so none is reported twice.
    for (int c = 0; c < 3; ++c)
        converters.emplace_back([&, c] {
            for (int i = c; i < kItems; i += 3) {
                // Waits for the item's own report, so this test keeps item before result. The
                // opposite order is covered by resultOvertakingItsItem.
                while (reported.load() <= i)
                    std::this_thread::yield();
                // Multiples of 7 fail and the others succeed, which gives counts that can be
                // worked out below.
                list.Post(Update(generation, i, i % 7 == 0 ? 2 : 1, true));
            }
        });
    search.join();
    // Destroying a jthread joins it, so no thread uses the captured locals past this line and all
    // results are posted.
    converters.clear();
    // The event loop delivers the queued updates. The row count can be complete while results are
    // still waiting, which is why a Flush follows before the statuses are counted.
    QTRY_COMPARE_WITH_TIMEOUT(list.rowCount(), kItems, 20000);
    list.Flush();
    QCOMPARE(list.CountOf(0), 0);
    // Multiples of 7 from 0 to 19999, rounded up because 0 is one of them: 20006 / 7 = 2858
    // failures, which leaves 17142 successes.
    QCOMPARE(list.CountOf(2), (kItems + 6) / 7);
    QCOMPARE(list.CountOf(1), kItems - (kItems + 6) / 7);
    // Samples 21 rows, from 0 to 19940, to show that names and results ended up on their own rows.
    for (int i = 0; i < kItems; i += 997) {
        QCOMPARE(RowText(list.Row(i).FileName()), QStringLiteral("/in/%1.rtf").arg(i));
        QCOMPARE(RowText(list.Row(i).Result()),
                 QStringLiteral("/out/%1.txt").arg(i)); // first line only
    }
}

// One update of the old generation is still in the queue when the new one starts, and another is
// posted after it. Neither may reach the list.
void FileListTest::replacedBatchDropsItsUpdates() {
    TqmFileListModel list;
    const uint64_t old = list.NewGeneration();
    list.Post(Update(old, 0, 0));
    const uint64_t fresh = list.NewGeneration();
    list.Post(Update(old, 1, 0)); // arrives late from the replaced batch
    list.Post(Update(fresh, 0, 0));
    list.Flush();
    // The count is the real proof: a late row 1 would make it 2. The name alone could not tell the
    // batches apart, as item 0 has the same name in both.
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(RowText(list.Row(0).FileName()), QStringLiteral("/in/0.rtf"));
}

// An update without a result may add a row, but must not take an existing row back to waiting.
void FileListTest::resultOvertakingItsItem() {
    TqmFileListModel list;
    const uint64_t generation = list.NewGeneration();
    list.Post(Update(generation, 0, 0));
    list.Post(Update(generation, 1, 2, true)); // the converter was quicker than the search
    list.Post(Update(generation, 1, 0));       // ... and the search's report comes late
    list.Flush();
    QCOMPARE(list.rowCount(), 2);
    // Still the failure and its text, although the last update posted for this row had status 0.
    QCOMPARE(list.Row(1).Status, 2);
    QCOMPARE(RowText(list.Row(1).Result()), QStringLiteral("/out/1.txt"));
}

// By status the order is failure, success, waiting, which is not the order of the numbers: items
// 0, 1 and 2 end with statuses 0, 1 and 2 and show as 2 1 0.
void FileListTest::sortedListFollowsResults_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("order"); // the view's rows by item, after the results
    // Results move rows sorted by status; rows sorted by name stay where their names put them.
    QTest::newRow("by status") << 0 << "2 1 0";
    QTest::newRow("by name") << 1 << "0 1 2";
}

void FileListTest::sortedListFollowsResults() {
    QFETCH(int, column);
    QFETCH(QString, order);
    TqmFileListModel list;
    TqmListFilter view(list);
    const uint64_t generation = list.NewGeneration();
    for (int i = 0; i < 3; ++i)
        list.Post(Update(generation, i, 0));
    list.Flush();
    // Sorted while the rows are still equal in status. The results arrive afterwards, so the view
    // has to move rows by itself, without another sort call.
    view.sort(column, Qt::AscendingOrder);
    list.Post(Update(generation, 1, 1, true));
    list.Post(Update(generation, 2, 2, true));
    list.Flush();
    QStringList rows;
    for (int row = 0; row < view.rowCount(); ++row)
        rows << QString::number(view.SourceRow(row));
    // SourceRow turns a view row back into the item's index, so the text reads as the items from
    // top to bottom.
    QCOMPARE(rows.join(' '), order);
}

// Each row aims at a place where comparing parts could differ from comparing whole names. After
// the shared "/x/file1", file100 and file19 leave "00" and "9", which would put file100 first; as
// whole numbers 19 comes before 100. Names equal but for case, such as File1 and file1, keep their
// order of arrival.
void FileListTest::namesSortAsTheirWholeTexts_data() {
    QTest::addColumn<QStringList>("names");
    QTest::newRow("numbers in one folder")
        << QStringList{"/d/file10.rtf", "/d/file2.rtf", "/d/File1.rtf", "/d/file1.rtf", "/d/b.rtf"};
    QTest::newRow("numbers in folder names")
        << QStringList{"/d10/a.rtf", "/d2/b.rtf", "/d2/a.rtf", "/d1/z.rtf", "/d/a.rtf"};
    QTest::newRow("punctuation and folders beside a slash")
        << QStringList{"/a/b.rtf", "/a-b/c.rtf", "/a/b/c.rtf", "/ab.rtf", "/a.rtf", "/a b/c.rtf"};
    QTest::newRow("accents and case") << QStringList{"/x/\u00e9t\u00e9.rtf",
                                                     "/x/ete.rtf",
                                                     "/x/\u00c9t\u00e9.rtf",
                                                     "/x/f.rtf",
                                                     "/x/e\u0301t\u00e9a.rtf",
                                                     "/\u00e9/a.rtf",
                                                     "/e/a.rtf",
                                                     "/f/a.rtf"};
    // All rows share "/x/file1", inside a number: keys are made of what follows the last
    // shared '/'.
    QTest::newRow("a shared start that ends inside a number")
        << QStringList{"/x/file100.rtf", "/x/file19.rtf", "/x/file1/a.rtf", "/x/file1.rtf"};
    // 150 characters of shared folders before the names differ.
    const QString deep = QStringLiteral("/long").repeated(30);
    QTest::newRow("longer than a short buffer")
        << QStringList{deep + "/file10.rtf", deep + "/file9.rtf", deep + "/\u00fc.rtf",
                       deep + "/u.rtf", deep + "x/a.rtf"};
}

// Names and results are collated from where they differ, or made into keys from where all of
// them differ: the order must be the one of the collator on the whole texts, for both columns,
// also for the last row, which arrives after the click.
void FileListTest::namesSortAsTheirWholeTexts() {
    QFETCH(QStringList, names);
    TqmFileListModel list;
    TqmListFilter view(list);
    const uint64_t generation = list.NewGeneration();
    // Posts and flushes one name at a time, so rows arrive as separate changes. The name serves as
    // the result too, so one expected order fits both columns.
    const auto post = [&list, &names, generation](int i) {
        TqmRowUpdate update = Update(generation, i, 1, true);
        update.FileName = update.Message = names[i].toStdString();
        list.Post(update);
        list.Flush();
    };
    // Leaves out the last name, which is posted after the first sort.
    for (int i = 0; i + 1 < names.size(); ++i)
        post(i);
    QCollator whole;
    // The C locale has no linguistic collation, so US English is used for the expected order in
    // its place.
    if (QLocale().language() == QLocale::C)
        whole.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Numbers compare by value and case is ignored, so file2 comes before file10.
    whole.setNumericMode(true);
    whole.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList expected = names;
    // Stable, because names the collator holds equal must keep their order of arrival, and the
    // view is expected to do the same.
    std::stable_sort(expected.begin(), expected.end(),
                     [&whole](const QString& a, const QString& b) { return whole(a, b); });
    const auto shown = [&view](int column) {
        QStringList texts;
        for (int row = 0; row < view.rowCount(); ++row)
            texts << view.index(row, column).data().toString();
        return texts;
    };
    for (int column : {1, 2}) {
        view.sort(column, Qt::AscendingOrder);
        // True in the pass for column 1 only: the last row has to find its place in a view already
        // sorted. By the pass for column 2 the list is full, and the sort covers all its rows.
        if (view.rowCount() < names.size())
            post(static_cast<int>(names.size()) - 1);
        QCOMPARE(shown(column), expected);
    }
}

// One line for each row, ended by CR LF, with the first line of the result alone. Rows without a
// result keep the arrow and have nothing after it.
void FileListTest::exportLines() {
    TqmUiWorld world;
    TqmFrmMain& form = world.Form();
    form.NewBatch();
    TqmFileListModel& list = form.ListModel();
    // Reads the generation NewBatch has just started. Taking a new one here would make the form's
    // own updates out of date.
    const uint64_t generation = list.Generation();
    list.Post(Update(generation, 0, 1, true));
    list.Post(Update(generation, 1, 2, true));
    list.Post(Update(generation, 2, 0));
    // A success with an empty message: reported as done, but with no output to name.
    TqmRowUpdate skipped = Update(generation, 3, 1, true);
    skipped.Message.clear();
    list.Post(skipped);
    const std::string log = world.Path("list.log");
    // No Flush comes before this call, so the export itself has to take in what was posted.
    form.ExportList(log);
    // Compared as bytes, so the line ends count as well.
    QCOMPARE(QByteArray::fromStdString(ReadFileBytes(log)),
             QByteArray("[Success] => /in/0.rtf => /out/0.txt\r\n"
                        "[Failure] => /in/1.rtf => /out/1.txt\r\n"
                        "[Running] => /in/2.rtf => \r\n"
                        "[Success] => /in/3.rtf => \r\n"));

    form.NewBatch();
    // The new batch has emptied the list, and exporting it must leave an empty file instead of the
    // four lines from before.
    form.ExportList(log);
    QCOMPARE(ReadFileBytes(log), std::string());
    // The folder is not created for the export; the failure reaches the caller as an EFileError.
    QVERIFY_THROWS_EXCEPTION(EFileError, form.ExportList(world.Path("missing/folder/list.log")));
}

void FileListTest::dropOneProjectFile_data() {
    QTest::addColumn<QString>("on");
    QTest::newRow("on the list") << "lViewer";
    QTest::newRow("on the Source box") << "eSource";
    QTest::newRow("on the Target box") << "eTarget";
}

// A single project file is opened, not listed, wherever of the three places it lands. Its Source
// must not end up as the path of the project file, even when it was dropped on the Source box.
void FileListTest::dropOneProjectFile() {
    QFETCH(QString, on);
    TqmUiWorld world;
    const std::string project = world.Path("dropped.batch-korvane");
    // Neither folder exists, which does not matter here: opening a project fills the boxes without
    // searching.
    WriteTextLines(project, "Source=/dropped/*.rtf\r\nTarget=/dropped-out/");
    TqmFrmMain& form = world.ShownForm();
    DropFiles(form, qPrintable(on), {QString::fromStdString(project)});
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - dropped[*]"));
    QCOMPARE(Box(form, "eSource").text(), QStringLiteral("/dropped/*.rtf"));
    QCOMPARE(Box(form, "eTarget").text(), QStringLiteral("/dropped-out/"));
    // Opening by a drop puts the project at the head of the recent ones, like opening it from the
    // menu.
    QCOMPARE(Project->RecentProjects.front(), project);
}

// Rows appear in the order of the drop, with status 0 and no result, without a search.
void FileListTest::dropSeveralFiles() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    const QString a = QString::fromStdString(world.WriteRtf("in/a.rtf", "a"));
    const QString b = QString::fromStdString(world.WriteRtf("in/b.rtf", "b"));
    const QString c = QString::fromStdString(world.WriteRtf("in/c.rtf", "c"));
    const QString project = QString::fromStdString(world.Path("in/p.batch-korvane"));
    DropFiles(form, "lViewer", {a, b, c});
    QCOMPARE(ListRows(form), QStringList({"0|" + a + "|", "0|" + b + "|", "0|" + c + "|"}));
    // An empty Target is filled with the folder of the dropped files, so their texts go beside
    // them.
    QCOMPARE(Box(form, "eTarget").text(), QString::fromStdString(world.Path("in/")));

    // A second drop replaces the list; a project file among others is one more item.
    WriteTextLines(project.toStdString(), "Source=/x");
    // Kept to show that the project file was not opened: opening it would have put its name into
    // the title.
    const QString title = form.windowTitle();
    // No question is armed, as nothing in the list has been converted yet.
    DropFiles(form, "lViewer", {b, project});
    QCOMPARE(ListRows(form), QStringList({"0|" + b + "|", "0|" + project + "|"}));
    QCOMPARE(form.windowTitle(), title);
}

// Where files land decides what they mean, so the same form is tried at three places in turn, from
// no effect to a changed Target.
void FileListTest::dropOnBoxesAndElsewhere() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    const QString a = QString::fromStdString(world.WriteRtf("in/a.rtf", "a"));
    const QString b = QString::fromStdString(world.WriteRtf("in/b.rtf", "b"));
    // The tool bar takes no files: neither box may change.
    DropFiles(form, "ToolBar", {a});
    QVERIFY(Box(form, "eSource").text().isEmpty());
    QVERIFY(Box(form, "eTarget").text().isEmpty());
    DropFiles(form, "eSource", {a, b});
    // The box holds one Source, so the first of the two files is used and the second is passed
    // over.
    QCOMPARE(Box(form, "eSource").text(), a);
    QCOMPARE(Box(form, "eTarget").text(), QString::fromStdString(world.Path("in/")));
    DropFiles(form, "eTarget", {QString::fromStdString(world.Path("out"))});
    // Taken as dropped, with no delimiter added, and it replaces the folder that the previous drop
    // filled in.
    QCOMPARE(Box(form, "eTarget").text(), QString::fromStdString(world.Path("out")));
    // A drop on a box changes the box only; files are listed by a drop on the list itself.
    QCOMPARE(ListRows(form), QStringList());
}

void FileListTest::filesButtonListsChosenFiles() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    const QString a = QString::fromStdString(world.WriteRtf("in/a.rtf", "a"));
    const QString b = QString::fromStdString(world.WriteRtf("in/b.rtf", "b"));
    // A mask of one character, different from the one the dialog offers, so that the two can be
    // told apart below.
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/?.rtf")));
    WhenDialogOpens([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        QCOMPARE(files->fileMode(), QFileDialog::ExistingFiles);
        // The dialog starts in the folder of the Source's mask.
        QCOMPARE(files->directory().absolutePath() + "/",
                 QString::fromStdString(world.Path("in/")));
        // The name box of Qt's own widget dialog, found by its object name. A platform's native
        // dialog would have no such child.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QCOMPARE(name->text(), QStringLiteral("*.rtf"));
        // Several names are given to the dialog in quotes with spaces between them; relative names
        // are resolved against its folder.
        name->setText(QStringLiteral("\"a.rtf\" \"b.rtf\""));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(&Button(form, "bSourceFile"), Qt::LeftButton);
    QCOMPARE(ListRows(form), QStringList({"0|" + a + "|", "0|" + b + "|"}));
    // Several files leave the Source box as it was.
    QCOMPARE(Box(form, "eSource").text(), QString::fromStdString(world.Path("in/?.rtf")));
    QCOMPARE(Box(form, "eTarget").text(), QString::fromStdString(world.Path("in/")));
}

void FileListTest::folderButtonsAndDoubleClick() {
    TqmUiWorld world;
    // Both folders have to exist, since the browser can only choose a folder that is there.
    ForceDirectories(world.Path("in"));
    ForceDirectories(world.Path("chosen"));
    TqmFrmMain& form = world.ShownForm();
    // A cancelled browser keeps the Source's folder and puts the mask behind it again.
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/old.rtf")));
    WhenDialogOpens([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    QTest::mouseClick(&Button(form, "bSource"), Qt::LeftButton);
    QCOMPARE(Box(form, "eSource").text(), QString::fromStdString(world.Path("in/*.rtf")));
    QCOMPARE(Box(form, "eTarget").text(), QString::fromStdString(world.Path("in/")));

    // A double-click on the Target box browses for the target folder.
    WhenDialogOpens([&world](QWidget* dialog) {
        TypeIntoFileDialog(dialog, QString::fromStdString(world.Path("chosen")));
    });
    // The double-click is the box's shortcut to its browser. The chosen folder gets the closing
    // delimiter it was typed without.
    QTest::mouseDClick(&Box(form, "eTarget"), Qt::LeftButton);
    QCOMPARE(Box(form, "eTarget").text(), QString::fromStdString(world.Path("chosen/")));
}

// Ways to name a folder instead of files. Typing is confirmed with Enter, which starts a search;
// the rows with an empty status only change the box.
void FileListTest::folderIsASource_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("folder"); // in the world: docs holds two RTF files, empty none
    QTest::addColumn<QString>("status"); // after the search; "" when none was started
    QTest::newRow("typed, Enter searches") << "typed"
                                           << "docs"
                                           << "Found 2 file(s)";
    QTest::newRow("typed with a delimiter, Enter") << "typed"
                                                   << "docs/"
                                                   << "Found 2 file(s)";
    QTest::newRow("empty folder typed, Enter") << "typed"
                                               << "empty"
                                               << "No *.rtf files in <empty/>";
    QTest::newRow("pasted") << "pasted"
                            << "docs"
                            << "";
    QTest::newRow("dropped") << "dropped"
                             << "docs"
                             << "";
    QTest::newRow("named by the project") << "project"
                                          << "docs"
                                          << "";
}

void FileListTest::folderIsASource() {
    QFETCH(QString, how);
    QFETCH(QString, folder);
    QFETCH(QString, status);
    TqmUiWorld world;
    world.WriteRtf("docs/a.rtf", "a");
    world.WriteRtf("docs/b.rtf", "b");
    // A text file in each folder shows that the added mask selects RTF documents and not whatever
    // is there.
    world.WriteFile("docs/notes.txt", "no document");
    world.WriteFile("empty/notes.txt", "no document");
    const QString path = QString::fromStdString(world.Path(folder.toStdString()));
    // Written before the form is shown, because the form loads the default project as it starts.
    if (how == "project")
        world.WriteDefaultProject("Source=" + path.toStdString());
    TqmFrmMain& form = world.ShownForm();
    if (how == "typed") {
        Box(form, "eSource").setFocus();
        // Typed key by key into the focused box, so unfinished paths pass through it before Enter
        // completes the Source.
        QTest::keyClicks(&Box(form, "eSource"), path);
        QTest::keyClick(&Box(form, "eSource"), Qt::Key_Return);
    } else if (how == "pasted") {
        QApplication::clipboard()->setText(path);
        Box(form, "eSource").paste();
    } else if (how == "dropped") {
        DropFiles(form, "eSource", {path});
    }
    // Takes the name before any delimiter, so "docs" and "docs/" give the same base, and a doubled
    // slash in the box would fail the comparison.
    const QString base =
        QString::fromStdString(world.Path(folder.section('/', 0, 0).toStdString()));
    QCOMPARE(Box(form, "eSource").text(), base + "/*.rtf");
    // These ways start no search, so there is no status or list to check.
    if (status.isEmpty())
        return;
    QTRY_VERIFY(form.RunControl().SearchDone());
    // <empty/> in the table stands for the folder's full path, which is known only once the world
    // exists.
    QCOMPARE(StatusText(form), QString(status).replace("<empty/>", base + "/"));
    QCOMPARE(form.ListModel().rowCount(), folder.startsWith("docs") ? 2 : 0);
    // The texts go beside their sources when no Target was given.
    QCOMPARE(Box(form, "eTarget").text(), base + "/");
}

// Missing projects stay in the menu, disabled, and keep their number; the others can still be
// opened.
void FileListTest::recentMenuGreysMissingProjects() {
    TqmUiWorld world;
    const std::string present = world.Path("present.batch-korvane");
    const std::string gone = world.Path("gone & lost.batch-korvane");
    WriteTextLines(present, "Source=/recent/*.rtf");
    Project->RecentProjects = {gone, present};
    TqmFrmMain& form = world.ShownForm();
    // The items are made when the menu is about to show, so the signal has to come before they are
    // read.
    emit Child<QMenu>(form, "pm2").aboutToShow();
    const QList<QAction*> items = Child<QMenu>(form, "pm2").actions();
    QCOMPARE(items.size(), 2);
    // Numbered, by the file's name; where it lies is its tool tip.
    QCOMPARE(items[0]->text(), QStringLiteral("&1 gone && lost.batch-korvane"));
    QCOMPARE(items[0]->toolTip(), QString::fromStdString(gone));
    QVERIFY(!items[0]->isEnabled());
    QVERIFY(items[1]->isEnabled());
    items[1]->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - present[*]"));
    QCOMPARE(Box(form, "eSource").text(), QStringLiteral("/recent/*.rtf"));
}

// Needs a list with one row that has not been converted, since the items act on the source and on
// the Target folder.
void FileListTest::viewAndSourceMenuItems() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    const QString a = QString::fromStdString(world.WriteRtf("in/a.rtf", "a"));
    DropFiles(form, "lViewer", {a});
    ListRows(form);
    // Finds the item by object name, which does not change with its caption.
    auto item = [&form](const char* name) {
        return Child<QMenu>(form, "pm1").findChild<QAction*>(name);
    };
    // Nothing is selected yet, so both source items must be disabled.
    emit Child<QMenu>(form, "pm1").aboutToShow();
    QVERIFY(!item("OpenSource1")->isEnabled() && !item("ViewSource1")->isEnabled());
    ListView(form).selectionModel()->select(ListView(form).model()->index(0, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
    // Emitted again because the items' state is worked out as the menu opens, not as the selection
    // changes.
    emit Child<QMenu>(form, "pm1").aboutToShow();
    QVERIFY(item("OpenSource1")->isEnabled() && item("ViewSource1")->isEnabled());
    item("ViewSource1")->trigger();
    item("OpenSource1")->trigger();
    item("ViewOutput1")->trigger();
    // Three requests in the order of the triggers: the source's folder, the source itself, and the
    // output folder. The last is in/ as well, because the drop filled the Target with it.
    QCOMPARE(world.Links(),
             (std::vector<std::string>{world.Path("in/"), a.toStdString(), world.Path("in/")}));
    QCOMPARE(item("ViewOutput1")->text(), QStringLiteral("View  Output"));
}

// One run with two successes and one failure gives rows that differ in both name and status, which
// sorting and opening need.
void FileListTest::headersSortAndRowsOpen() {
    TqmUiWorld world("IsOverwrite=True");
    QStringList dropped;
    // Dropped as c, a, b, so the order of arrival differs from both sorted orders.
    for (const char* name : {"c", "a", "b"})
        dropped << QString::fromStdString(world.WriteRtf(std::string("in/") + name + ".rtf", name));
    ForceDirectories(world.Path("out/a.txt")); // a folder where a's text should go: a fails
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    DropFiles(form, "lViewer", dropped);
    Trigger(form, "aConvert");
    QTRY_VERIFY(form.RunControl().State() == TqmRunState::Idle);
    ListRows(form);
    QAbstractItemModel* view = ListView(form).model();
    // Reduces paths to their names without folder or extension, so the orders can be compared as
    // short texts.
    auto names = [view](int column) {
        QStringList shown;
        for (int row = 0; row < view->rowCount(); ++row)
            shown << QFileInfo(view->index(row, column).data().toString()).baseName();
        return shown.join(QLatin1Char(' '));
    };
    QCOMPARE(names(1), QStringLiteral("c a b"));
    QHeaderView* header = ListView(form).header();
    auto clickHeader = [header](int section) {
        // Aims at the middle of the section, away from its edges, where a press would start
        // resizing the column.
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // The first click sorts ascending, the second descending, and the third gives back the order
    // of arrival.
    clickHeader(1);
    QCOMPARE(names(1), QStringLiteral("a b c"));
    clickHeader(1);
    QCOMPARE(names(1), QStringLiteral("c b a"));
    clickHeader(1);
    QCOMPARE(names(1), QStringLiteral("c a b"));
    // The failed a comes first; c and b are equal in status and keep their order of arrival.
    clickHeader(0); // by status: the failure first
    QCOMPARE(names(1), QStringLiteral("a c b"));

    // Enter on a converted row opens its text; on a failed row, its source's folder.
    const size_t reported = world.Links().size(); // the failure's report
    ListView(form).setFocus();
    // By status, row 1 is the converted c and row 0 the failed a.
    ListView(form).setCurrentIndex(view->index(1, 1));
    QTest::keyClick(&ListView(form), Qt::Key_Return);
    ListView(form).setCurrentIndex(view->index(0, 1));
    QTest::keyClick(&ListView(form), Qt::Key_Return);
    const std::vector<std::string> links = world.Links();
    // Compares the tail of the record: out/c.txt for the converted row, then in/ for the failed
    // one, which has no text to open.
    QCOMPARE(std::vector<std::string>(links.begin() + static_cast<long>(reported), links.end()),
             (std::vector<std::string>{world.Path("out/c.txt"), world.Path("in/")}));
    // A long path gives way on the left: the name and the folder it lies in stay.
    QCOMPARE(ListView(form).textElideMode(), Qt::ElideLeft);
}

// Results are not thrown away by a stray drop. The list is converted first, because waiting rows
// alone would not raise the question.
void FileListTest::dropOnResultsAsksFirst() {
    TqmUiWorld world;
    const QString a = QString::fromStdString(world.WriteRtf("in/a.rtf", "a"));
    const QString b = QString::fromStdString(world.WriteRtf("in/b.rtf", "b"));
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    DropFiles(form, "lViewer", {a});
    Trigger(form, "aConvert");
    QTRY_VERIFY(form.RunControl().State() == TqmRunState::Idle);
    const QStringList converted = ListRows(form);
    QCOMPARE(converted.size(), 1);
    // No has to come before Yes: it leaves the results in the list, so the second drop has
    // something to ask about.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        bool asked = false;
        WhenDialogOpens([&asked, answer](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            asked = true;
            box->button(answer)->click();
        });
        DropFiles(form, "lViewer", {b});
        QVERIFY(asked);
        // The rows must be the same as before the drop, with status and result, not just the same
        // file.
        if (answer == QMessageBox::No)
            QCOMPARE(ListRows(form), converted);
    }
    // After Yes the list holds the dropped file alone, waiting and without a result, so the next
    // drop can replace it at once.
    QCOMPARE(ListRows(form), QStringList({"0|" + b + "|"}));
    // A list without results is replaced without a question.
    DropFiles(form, "lViewer", {a});
    QCOMPARE(ListRows(form), QStringList({"0|" + a + "|"}));
}

} // namespace

// Gives access to the class from outside its unnamed namespace; the caller owns the object.
std::unique_ptr<QObject> MakeFileListTest() {
    return std::make_unique<FileListTest>();
}

} // namespace lc

#include "qmFileList_test.moc"
