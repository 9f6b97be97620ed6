// What the window remembers between starts: the last Source (with Subdir) and Target folders
// and the dialogs' folders, used only where the project names nothing and never by unattended
// runs; the window's place, its columns and its filter.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

namespace lc {
namespace {

// Plays successive starts of the program within one TqmUiWorld and checks what passes from one
// window to the next through the memory file. That file is either written by hand before the first
// window is shown or left behind by a window that closed. A restart is ShownForm, a close,
// DestroyForm and ShownForm again, in that order, since the boxes are filled as a window starts.
// The data rows name folders by placeholders, which Placed turns into real paths of the world at
// hand.
class WindowStateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void restoresWhereProjectNamesNothing_data();
    void restoresWhereProjectNamesNothing();
    void remembersBoxesAcrossRestart_data();
    void remembersBoxesAcrossRestart();
    void remembersSubdirAndLayoutAcrossRestart();
    void unattendedRunNeitherUsesNorWrites();
    void dialogStartsWhereLastAccepted();
};

// "%in%" and "%out%" stand for two folders that exist in the world.
std::string Placed(TqmUiWorld& world, QByteArray text) {
    // The paths are known only once a world exists, so rows cannot hold them. They end in a slash,
    // so "%in%*.rtf" becomes the in folder's path followed by "*.rtf". Working on bytes with a
    // known length keeps the NULs of the garbled row.
    return text.replace("%in%", QByteArray::fromStdString(world.Path("in/")))
        .replace("%out%", QByteArray::fromStdString(world.Path("out/")))
        .toStdString();
}

// Goes through UTF-8, the encoding toStdString gives for a box's text, so names such as "Grüße"
// compare equal.
std::string Placed(TqmUiWorld& world, const QString& text) {
    return Placed(world, text.toUtf8());
}

// Must run before the window is shown: a remembered folder that does not exist is not restored,
// and rows expecting one would find an empty box.
void MakeFolders(TqmUiWorld& world) {
    world.WriteRtf("in/a.rtf", "a");
    world.WriteRtf("in/Grüße/b.rtf", "b");
    ForceDirectories(world.Path("out"));
}

// The memory file as a session left it; "<folder>" makes a folder of its name, which no read
// or write can get through.
void WriteMemory(TqmUiWorld& world, const std::string& bytes) {
    const std::string path = world.WindowStateFile();
    // Empty bytes write nothing, which is the "no file" row. WriteFile takes a name relative to
    // the world, so the root, as long as Path(""), is cut off the front of the absolute path.
    if (bytes == "<folder>")
        ForceDirectories(path);
    else if (!bytes.empty())
        world.WriteFile(path.substr(world.Path("").size()), bytes);
}

void WindowStateTest::restoresWhereProjectNamesNothing_data() {
    // Bytes rather than text, because one row holds NULs and bytes that are not UTF-8.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    const QByteArray both = "Source=%in%*.rtf\r\nTarget=%out%\r\n";
    QTest::newRow("remembered folders fill empty boxes") << both << ""
                                                         << "%in%*.rtf"
                                                         << "%out%";
    QTest::newRow("a project's folders win") << both << "Source=/p/*.rtf\r\nTarget=/p-out/"
                                             << "/p/*.rtf"
                                             << "/p-out/";
    // The two boxes are decided separately: naming a Source does not stop the remembered Target
    // from being used.
    QTest::newRow("a project's Source, the remembered Target") << both << "Source=/p/*.rtf"
                                                               << "/p/*.rtf"
                                                               << "%out%";
    // MakeFolders never makes "gone", so both boxes stay empty.
    QTest::newRow("folders that have gone")
        << QByteArray("Source=%in%gone/*.rtf\r\nTarget=%in%gone/\r\n") << ""
        << ""
        << "";
    // With the mark left on, the first name would not read as "Source". A \x escape runs on
    // through following hex digits; it ends here because S is not one.
    QTest::newRow("an older version's file, marked as UTF-8")
        << QByteArray("\xEF\xBB\xBFSource=%in%Grüße/*.rtf\r\n") << ""
        << "%in%Grüße/*.rtf"
        << "";
    // A line without "=" or without a name is passed over, and the good line after them still
    // counts, whatever the case of its name.
    QTest::newRow("unknown names, odd lines, names in another case")
        << QByteArray("Colour=blue\r\nnonsense\r\n=x\r\nTARGET=%out%\r\n") << ""
        << ""
        << "%out%";
    // UTF-16 by its mark, then an unpaired surrogate, NULs and stray bytes.
    QTest::newRow("a garbled file")
        << QByteArrayLiteral("\xff\xfe\x01\x02=\x00\x00\xd8\r\x00S\x00=\x00%in%") << ""
        << ""
        << "";
    // A folder in the file's place defeats both the read at the start and the write at closing.
    QTest::newRow("an unreadable file") << QByteArray("<folder>") << ""
                                        << ""
                                        << "";
    QTest::newRow("no file") << QByteArray() << ""
                             << ""
                             << "";
}

void WindowStateTest::restoresWhereProjectNamesNothing() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, project);
    QFETCH(QString, source);
    QFETCH(QString, target);
    TqmUiWorld world(project.toStdString());
    MakeFolders(world);
    WriteMemory(world, Placed(world, stored));

    TqmFrmMain& form = world.ShownForm();
    QCOMPARE(Box(form, "eSource").text().toStdString(), Placed(world, source));
    QCOMPARE(Box(form, "eTarget").text().toStdString(), Placed(world, target));
    // Filled in, not changed by the user: nothing to save.
    QVERIFY(!form.isWindowModified());
    // Closing writes the memory, or silently fails to; never an error report.
    form.close();
    // Closing can ask about changed options; it goes through without a dialog because nothing
    // counts as modified.
    QVERIFY(!form.isVisible());
    QCOMPARE(world.Links(), std::vector<std::string>{});
}

void WindowStateTest::remembersBoxesAcrossRestart_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("nextSource");
    QTest::addColumn<QString>("nextTarget");
    QTest::newRow("folders as shown") << "%in%*.rtf"
                                      << "%out%"
                                      << "%in%*.rtf"
                                      << "%out%";
    // The box holds a bare folder, yet the next start shows it with "*.rtf" added.
    QTest::newRow("a typed folder, with the mask it gets") << "%in%"
                                                           << "%out%"
                                                           << "%in%*.rtf"
                                                           << "%out%";
    QTest::newRow("a folder named outside ASCII") << "%in%Grüße/*.rtf"
                                                  << "%out%"
                                                  << "%in%Grüße/*.rtf"
                                                  << "%out%";
    QTest::newRow("a file") << "%in%a.rtf"
                            << ""
                            << "%in%a.rtf"
                            << "";
    // Nothing comes back, neither the missing folders nor the earlier session's, although those
    // still exist.
    QTest::newRow("folders that do not exist") << "%in%none/*.rtf"
                                               << "%in%none/"
                                               << ""
                                               << "";
    // Empty boxes are remembered as empty; were they skipped when writing, the old folders would
    // show up again.
    QTest::newRow("emptied boxes") << ""
                                   << ""
                                   << ""
                                   << "";
}

void WindowStateTest::remembersBoxesAcrossRestart() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, nextSource);
    QFETCH(QString, nextTarget);
    TqmUiWorld world;
    MakeFolders(world);
    // An earlier session's folders, which this one replaces.
    ForceDirectories(world.Path("old"));
    WriteMemory(world, "Source=" + world.Path("old/*.rtf") + "\r\nTarget=" + world.Path("old/"));

    TqmFrmMain& form = world.ShownForm();
    // Proves that the earlier memory was read, so a later difference comes from this session's own
    // writing.
    QCOMPARE(Box(form, "eSource").text().toStdString(), world.Path("old/*.rtf"));
    Box(form, "eSource").setText(QString::fromStdString(Placed(world, source)));
    Box(form, "eTarget").setText(QString::fromStdString(Placed(world, target)));
    // The boxes were changed, so an ordinary close would stop to ask about saving.
    form.CloseUnasked();
    // Ends the first window's life, and "form" must not be used after it; the next ShownForm then
    // starts from the file.
    world.DestroyForm();
    // Plain UTF-8, as other tools read a text file: no byte-order mark before the first name.
    const std::string written = ReadFileBytes(world.WindowStateFile());
    // An empty result would pass the check for the mark, so it is ruled out first.
    QVERIFY(!written.empty() && !written.starts_with("\xEF\xBB\xBF"));

    TqmFrmMain& next = world.ShownForm();
    QCOMPARE(Box(next, "eSource").text().toStdString(), Placed(world, nextSource));
    QCOMPARE(Box(next, "eTarget").text().toStdString(), Placed(world, nextTarget));
}

void WindowStateTest::remembersSubdirAndLayoutAcrossRestart() {
    TqmUiWorld world;
    MakeFolders(world);
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Child<QCheckBox>(form, "cSubdir").setChecked(true);
    // Waits until the window is shown and has left 100,100, so that its own placement does not
    // come later and undo the size and position set below.
    QTRY_VERIFY(form.isVisible() && form.pos() != QPoint(100, 100));
    form.resize(900, 500);
    form.move(40, 30);
    QHeaderView* header = ListView(form).header();
    header->resizeSection(1, 321);
    ListView(form).sortByColumn(1, Qt::DescendingOrder);
    auto* filter = &Child<QComboBox>(form, "cbFilter");
    filter->setCurrentIndex(1);
    // Copied before the window is destroyed, as are no others: "header" and "filter" point into it
    // and are of no use afterwards.
    const QRect geometry = form.geometry();
    form.CloseUnasked();
    world.DestroyForm();

    TqmFrmMain& next = world.ShownForm();
    QVERIFY(Child<QCheckBox>(next, "cSubdir").isChecked());
    QCOMPARE(next.geometry(), geometry);
    QCOMPARE(ListView(next).header()->sectionSize(1), 321);
    QCOMPARE(ListView(next).header()->sortIndicatorSection(), 1);
    QCOMPARE(ListView(next).header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(Child<QComboBox>(next, "cbFilter").currentIndex(), 1);
}

void WindowStateTest::unattendedRunNeitherUsesNorWrites() {
    // A run that nobody watches, its project naming no Source: converting the remembered
    // folder would write files nobody asked for.
    TqmUiWorld world("RunAndClose=True");
    MakeFolders(world);
    const std::string stored =
        "Source=" + world.Path("in/*.rtf") + "\r\nTarget=" + world.Path("out/") + "\r\n";
    // The remembered folders exist and hold a file to convert, so using them by mistake would
    // leave a trace.
    WriteMemory(world, stored);

    // Shown as start-up shows it; an unattended window may never become visible at all.
    TqmFrmMain& form = world.Form();
    form.show();
    QCOMPARE(Box(form, "eSource").text(), QString());
    // The window has to close by itself, as RunAndClose asks; nothing here closes it.
    QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 20000);
    QVERIFY(!FileExists(world.Path("out/a.txt")));
    // A text file could also land beside its source, so that place is checked as well.
    QVERIFY(!FileExists(world.Path("in/a.txt")));
    // Compared byte for byte: even rewriting the same folders in another form would fail.
    QCOMPARE(ReadFileBytes(world.WindowStateFile()), stored);
}

void WindowStateTest::dialogStartsWhereLastAccepted() {
    TqmUiWorld world;
    ForceDirectories(world.Path("logs"));
    // Asks the world for its window at each call, so the same lambda serves the second window
    // after the first is destroyed.
    const auto exportList = [&world] { Trigger(world.Form(), "ExportList1"); };

    world.ShownForm();
    // Must be in place before the export is triggered, since the dialog has been dealt with by the
    // time the trigger returns.
    WhenDialogOpens([&world](QWidget* dialog) {
        TypeIntoFileDialog(dialog, QString::fromStdString(world.Path("logs/list.log")));
    });
    exportList();
    QVERIFY(FileExists(world.Path("logs/list.log")));
    world.Form().close();
    world.DestroyForm();

    world.ShownForm();
    QString startedIn;
    WhenDialogOpens([&startedIn](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        // Another kind of dialog yields a text that explains itself in the failed comparison.
        startedIn = files ? files->directory().absolutePath() : QStringLiteral("no file dialog");
        dialog->close();
    });
    exportList();
    // absolutePath gives no trailing slash, hence "logs" and not "logs/".
    QCOMPARE(startedIn, QString::fromStdString(world.Path("logs")));
}

} // namespace

// Gives outside code its way to a class that is local to this source file.
std::unique_ptr<QObject> MakeWindowStateTest() {
    return std::make_unique<WindowStateTest>();
}

} // namespace lc

#include "qmWindowState_test.moc"
