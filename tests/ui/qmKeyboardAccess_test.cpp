// The window from the keyboard and through a screen reader's eyes: first focus, mnemonics,
// the usual keys, the summary's link by Tab and Enter, and the names QAccessible reports.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "ui/qmFileListModel.h"
#include "ui/qmListFilter.h"
#include "ui/qmRunControl.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace lc {
namespace {

class KeyboardAccessTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void firstFocusInSource();
    void everyControlHasItsOwnMnemonic();
    void desktopKeys_data();
    void desktopKeys();
    void menuBarByKeys();
    void failedLinkByTabAndEnter();
    void screenReaderNames();
    void listMenuFromKeyboard();
    void sortsNamesAsFileManagerDoes();
    void wholeTaskWithoutMouse();
};

// Counts the mouse's events anywhere in the program, so that a test can show it needed none.
class TqmMouseWatch final : public QObject {
public:
    TqmMouseWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~TqmMouseWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    TqmMouseWatch(const TqmMouseWatch&) = delete;
    TqmMouseWatch& operator=(const TqmMouseWatch&) = delete;
    int Events = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            ++Events;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs `answer` on the next pop-up menu that opens, from inside its own loop.
void WhenMenuOpens(std::function<void(QMenu*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        answer(menu);
    });
    poll->start(20);
}

// Tab (or Shift+Tab) from the focus until `target` has it, as a user would; false when a
// whole round of the window does not reach it.
bool TabTo(const QWidget* target, bool backwards = false) {
    for (int step = 0; step < 40 && QApplication::focusWidget() != target; ++step)
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget() == target;
}

// Gives the letter after the first '&' in lower case, "Paus&e" giving 'e', and a null QChar when
// there is no '&' or nothing follows it, so a caller can tell a missing mnemonic from a real one.
QChar Mnemonic(const QString& caption) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

void KeyboardAccessTest::firstFocusInSource() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    // Focus arrives through the event loop after the window is shown, hence the retrying compare.
    // The cast gives both sides the same pointer type, which the macro needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&Box(form, "eSource")));
}

void KeyboardAccessTest::everyControlHasItsOwnMnemonic() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    // The two rows' buttons, box and labels, with the captions the run buttons take during a
    // run and while paused: none without, none twice.
    QStringList captions;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (qobject_cast<QPushButton*>(button) || qobject_cast<QCheckBox*>(button))
            if (!button->isHidden())
                captions << button->text();
    for (QLabel* label : form.findChildren<QLabel*>())
        // The filter box has Ctrl+F; its label names it for screen readers.
        if (label->buddy() && label->objectName() != QLatin1String("lFilter"))
            captions << label->text();
    captions << Action(form, "aPause").text() << Action(form, "aStop").text()
             << QStringLiteral("&Continue");
    // The menu bar's titles answer Alt and their letter as the controls do.
    for (QAction* menu : form.menuBar()->actions())
        captions << menu->text();
    QSet<QChar> seen;
    for (const QString& caption : captions) {
        const QChar key = Mnemonic(caption);
        QVERIFY2(!key.isNull(), qPrintable(caption + " has no mnemonic"));
        // Pause and Continue take Convert's place on its button, Stop the hidden Start's.
        if (caption != QStringLiteral("&Continue"))
            QVERIFY2(!seen.contains(key), qPrintable(caption + " repeats a mnemonic"));
        seen.insert(key);
    }
    QVERIFY(captions.size() >= 16);
}

void KeyboardAccessTest::desktopKeys_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("dialog"); // shows a file dialog, which is cancelled
    QTest::newRow("new") << "aNew" << QKeySequence(Qt::CTRL | Qt::Key_N) << false;
    QTest::newRow("open") << "aOpen" << QKeySequence(Qt::CTRL | Qt::Key_O) << true;
    // An untitled project is saved under a name the user chooses.
    QTest::newRow("save") << "aSave" << QKeySequence(Qt::CTRL | Qt::Key_S) << true;
    QTest::newRow("save as") << "aSaveAs" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << true;
    QTest::newRow("help") << "aHelp" << QKeySequence(Qt::Key_F1) << false;
    QTest::newRow("search again") << "aSearch" << QKeySequence(Qt::Key_F5) << false;
    QTest::newRow("options") << "aConfig" << QKeySequence(Qt::CTRL | Qt::Key_Comma) << true;
    QTest::newRow("quit") << "aQuit" << QKeySequence(Qt::CTRL | Qt::Key_Q) << false;
}

void KeyboardAccessTest::desktopKeys() {
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    // Qt delivers shortcuts only to the active window; keys sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* target = form.findChild<QAction*>(action);
    QSignalSpy triggered(target, &QAction::triggered);
    QFETCH(bool, dialog);
    // Set up before the keys are sent, because a modal dialog holds up the call that opened it
    // until it is closed.
    if (dialog)
        WhenDialogOpens([](QWidget* shown) { qobject_cast<QDialog*>(shown)->reject(); });
    QTest::keySequence(&form, keys);
    // Two actions with the same keys would make the shortcut ambiguous; Qt then triggers neither,
    // and the count stays at 0.
    QTRY_COMPARE(triggered.count(), 1);
}

void KeyboardAccessTest::menuBarByKeys() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // F10 opens the menu bar at File, as on every desktop.
    QTest::keyClick(&form, Qt::Key_F10);
    QTRY_COMPARE(form.menuBar()->activeAction(), form.menuBar()->actions().constFirst());
    QTest::keyClick(form.menuBar(), Qt::Key_Escape);
    QTest::keyClick(form.menuBar(), Qt::Key_Escape);
    // Ctrl+F goes to the filter box.
    QTest::keySequence(&form, QKeySequence::Find);
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(&Child<QComboBox>(form, "cbFilter")));
}

void KeyboardAccessTest::failedLinkByTabAndEnter() {
    TqmUiWorld world("IsOverwrite=True");
    world.WriteRtf("in/a.rtf", "a");
    world.WriteRtf("in/b.rtf", "b");
    ForceDirectories(world.Path("out/b.txt")); // a folder where a text file should go
    TqmFrmMain& form = world.ShownForm();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aConvert");
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().State() == TqmRunState::Idle, 60000);
    // Starting from the list and pressing Tab once also fixes the tab order: the summary has to
    // come directly after the list.
    ListView(form).setFocus();
    QTest::keyClick(&ListView(form), Qt::Key_Tab);
    QLabel* summary = &Child<QLabel>(form, "lStatus");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(summary));
    // The focused link is marked, so a keyboard user sees where Enter goes.
    QCOMPARE(summary->selectedText(), QStringLiteral("1 failed"));
    QTest::keyClick(summary, Qt::Key_Return);
    QCOMPARE(form.ListFilter().Filter(), TqmRowFilter::Failed);
    // The view's model is the filtered one, so of the two files only b, the failed one, is left.
    QCOMPARE(ListView(form).model()->rowCount(), 1);
}

void KeyboardAccessTest::screenReaderNames() {
    TqmUiWorld world("IsOverwrite=True");
    world.WriteRtf("in/a.rtf", "a");
    world.WriteRtf("in/b.rtf", "b");
    ForceDirectories(world.Path("out/b.txt"));
    TqmFrmMain& form = world.ShownForm();
    const auto name = [](QObject* object) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(QAccessible::Name) : QString();
    };
    QCOMPARE(name(&Button(form, "bSource")), QStringLiteral("Choose source folder"));
    QCOMPARE(name(&Button(form, "bTarget")), QStringLiteral("Choose target folder"));
    QCOMPARE(name(&ListView(form)), QStringLiteral("Files to convert"));
    // Every control a user can reach says what it is for.
    for (QWidget* control : form.findChildren<QWidget*>())
        if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus) &&
            control->window() == &form)
            QVERIFY2(!name(control).remove(QLatin1Char('&')).trimmed().isEmpty(),
                     qPrintable(control->objectName()));

    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    Trigger(form, "aConvert");
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().State() == TqmRunState::Idle, 60000);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&ListView(form));
    QVERIFY(list && list->tableInterface());
    QAccessibleTableInterface* table = list->tableInterface();
    QCOMPARE(table->columnDescription(0), QStringLiteral("Status"));
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->cellAt(row, 0)->text(QAccessible::Name);
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells[0], QStringLiteral("Converted"));
    QVERIFY2(cells[1].startsWith(QStringLiteral("Failed: ")) && cells[1].size() > 10,
             qPrintable(cells[1]));
    // The result of the run is read, not only the word "Summary"; the state picture is named.
    const QString summary = name(&Child<QLabel>(form, "lStatus"));
    QVERIFY2(summary.startsWith(QStringLiteral("Converted 1 of 2 in ")) &&
                 summary.contains(QStringLiteral("1 failed")),
             qPrintable(summary));
    QCOMPARE(name(&Child<QLabel>(form, "imgStatus")),
             QStringLiteral("Done with failures or warnings"));
    // The filter box reads its choice; its label says what the choice is.
    QAccessibleInterface* filter =
        QAccessible::queryAccessibleInterface(&Child<QComboBox>(form, "cbFilter"));
    QStringList labels;
    for (const auto& [other, relation] : filter->relations(QAccessible::Label))
        labels << other->text(QAccessible::Name);
    QCOMPARE(labels, QStringList{QStringLiteral("Show:")});
}

void KeyboardAccessTest::listMenuFromKeyboard() {
    TqmUiWorld world;
    world.WriteRtf("in/a.rtf", "a");
    world.WriteRtf("in/b.rtf", "b");
    TqmFrmMain& form = world.ShownForm();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Trigger(form, "aSearch");
    QTRY_COMPARE(ListView(form).model()->rowCount(), 2);
    ListView(form).setFocus();
    QTest::keyClick(&ListView(form), Qt::Key_A, Qt::ControlModifier);
    QMenu& menu = Child<QMenu>(form, "pm1");
    for (const QKeySequence& keys :
         {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        QTest::keySequence(&ListView(form), keys);
        QTRY_VERIFY(menu.isVisible());
        menu.close();
    }
    Action(form, "CopyPath1").trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromStdString(world.Path("in/a.rtf") + "\n" + world.Path("in/b.rtf")));
}

void KeyboardAccessTest::sortsNamesAsFileManagerDoes() {
    TqmUiWorld world;
    // The names mix case and number length on purpose. Compared by character code they would come
    // out as File1, b, file10, file2.
    for (const char* name : {"file10.rtf", "file2.rtf", "File1.rtf", "b.rtf"})
        world.WriteRtf(std::string("in/") + name, name);
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Trigger(form, "aSearch");
    QTRY_VERIFY(form.RunControl().SearchDone());
    QHeaderView* header = ListView(form).header();
    // The click goes to the header's viewport, the widget that receives its mouse events, and
    // lands 5 pixels inside the left edge of column 1. The first click has to sort upwards.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QStringList names;
    // Rows are read in the order the view shows them, and section('/', -1) keeps what follows the
    // last slash, so the temporary folder does not matter.
    for (int row = 0; row < ListView(form).model()->rowCount(); ++row)
        names << ListView(form).model()->index(row, 1).data().toString().section('/', -1);
    // Case is ignored, so File1 stands among the other files, and digits count as a number, so 2
    // comes before 10.
    QCOMPARE(names, QStringList({"b.rtf", "File1.rtf", "file2.rtf", "file10.rtf"}));
}

// The whole task with the keys alone: start, Source and Target, search, convert, the failures
// filtered, a result opened, a recent project opened from the arrow beside Open, quit.
void KeyboardAccessTest::wholeTaskWithoutMouse() {
    TqmUiWorld world("IsOverwrite=True");
    world.WriteRtf("in/a.rtf", "a");
    world.WriteRtf("in/b.rtf", "b");
    ForceDirectories(world.Path("out/b.txt")); // a folder where a text file should go
    const std::string recent = world.Path("recent.batch-korvane");
    WriteTextLines(recent, "Source=/recent/*.rtf");
    TqmMouseWatch mouse;
    TqmFrmMain& form = world.ShownForm();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto focus = [] { return QApplication::focusWidget(); };
    QTRY_COMPARE(focus(), static_cast<QWidget*>(&Box(form, "eSource")));
    QTest::keyClicks(focus(), QString::fromStdString(world.Path("in/*.rtf")));
    QTest::keyClick(focus(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(focus(), static_cast<QWidget*>(&Box(form, "eTarget")));
    QTest::keyClicks(focus(), QString::fromStdString(world.Path("out/")));
    QTest::keyClick(focus(), Qt::Key_F5);
    QTRY_VERIFY(form.RunControl().SearchDone());
    QCOMPARE(form.ListModel().rowCount(), 2);
    QTest::keyClick(focus(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(StatusText(form).startsWith(QStringLiteral("Converted 1 of 2")),
                             60000);

    // The failures alone, chosen in the filter box by their first letter.
    QTest::keySequence(&form, QKeySequence::Find);
    QTest::keyClick(focus(), Qt::Key_F);
    QAbstractItemModel* shown = ListView(form).model();
    QCOMPARE(shown->rowCount(), 1);
    QVERIFY(shown->index(0, 1).data().toString().endsWith(QLatin1String("b.rtf")));
    // Then the converted ones, the next kind, and the first of them opened from the list.
    QTest::keyClick(focus(), Qt::Key_Down);
    QCOMPARE(shown->rowCount(), 1);
    QVERIFY(TabTo(&ListView(form), true));
    QTest::keyClick(focus(), Qt::Key_Home);
    QTest::keyClick(focus(), Qt::Key_Return);

    QVERIFY(!world.Links().empty());
    QVERIFY2(world.Links().back() == world.Path("out/a.txt"), world.Links().back().c_str());

    // Tab reaches Open, Alt+Down lists the recent projects, its number opens one; the options
    // typed above are not kept.
    Project->RecentProjects = {recent}; // as an earlier session left them
    QVERIFY(TabTo(&Child<QWidget>(form, "tbOpen")));
    WhenMenuOpens([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_1); });
    WhenDialogOpens([](QWidget* question) {
        auto* box = qobject_cast<QMessageBox*>(question);
        const bool reached =
            box && QTest::qWaitForWindowActive(box) && TabTo(box->button(QMessageBox::Discard));
        // Closed whatever the checks find, so that a failure cannot leave the test waiting.
        if (reached)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        else
            qobject_cast<QDialog*>(question)->reject();
        QVERIFY(reached);
    });
    QTest::keyClick(focus(), Qt::Key_Down, Qt::AltModifier);
    QTRY_COMPARE(Box(form, "eSource").text(), QStringLiteral("/recent/*.rtf"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - recent[*]"));

    // A window manager gives the window back its focus when the question closes; offscreen
    // has none.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(focus());
    QTest::keySequence(focus(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(mouse.Events, 0);
}

} // namespace

// The class is local to this source file; callers get it as a plain QObject, whose private slots
// Qt Test finds through the meta-object.
std::unique_ptr<QObject> MakeKeyboardAccessTest() {
    return std::make_unique<KeyboardAccessTest>();
}

} // namespace lc

#include "qmKeyboardAccess_test.moc"
