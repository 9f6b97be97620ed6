// The main window's caption, actions, help links and what the desktop opens, the options editor
// and the about box.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "project/qmOptionTable.h"
#include "ui/qmFormAbout.h"
#include "ui/qmFormCfg.h"
#include "ui/qmKorvaneAbout.h"
#include "ui/qmRunControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace lc {
namespace {

// Stands in for the desktop's program for one scheme while it lives.
class TqmSchemeHandler : public QObject {
    Q_OBJECT
public:
    // setUrlHandler finds the receiving method by name through the meta object, so Open has to
    // stay a slot that takes a single QUrl, and the string here must change with it. From then on
    // QDesktopServices hands links of this scheme to the object instead of the platform.
    explicit TqmSchemeHandler(QString scheme) : FScheme(std::move(scheme)) {
        QDesktopServices::setUrlHandler(FScheme, this, "Open");
    }
    // The registration is global to the process and keyed by scheme, so it has to end with the
    // object, or later rows and tests would still find their scheme claimed.
    ~TqmSchemeHandler() override { QDesktopServices::unsetUrlHandler(FScheme); }
    // The links in the order they came. The test reads the size as well, so a link opened twice
    // shows up.
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened << url; }

private:
    // Kept because the destructor needs the same scheme to undo the registration.
    QString FScheme;
};

// Qt Test runs each private slot as a test; a slot named like another plus _data fills the table
// that its partner runs through row by row. Each test makes its own TqmUiWorld, so options,
// counters and links do not carry over. Q_OBJECT in a source file needs the moc include at the
// end, without which the slots would not link.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot by its name, once, before the first test.
    void initTestCase() { QuietOffscreenWarnings(); }
    void titleFollowsProject();
    void actions_data();
    void actions();
    void toolBarOrder();
    void keyboardAndDesktop();
    void helpLinks_data();
    void helpLinks();
    void desktopOpensWhatItCan_data();
    void desktopOpensWhatItCan();
    void optionsEditorRoundTrip();
    void optionsEditorCancelWritesNothing();
    void optionsEditorHelpCountsNothing();
    void manualMissingIsSaid();
    void optionsEditorSourceControls();
    void optionsEditorListsAndMarks();
    void optionsEditorMeaningsReadable();
    void aboutFirstCallShowsNothing();
    void aboutFirstCallHidesPureConsoleWindow();
    void aboutIsDialogOverWindow();
};

// Follows the caption through new, save as and new again. The [*] is Qt's placeholder for the
// modified mark; windowTitle() returns it unreplaced, so these comparisons hold whether or not the
// project counts as modified.
void MainWindowTest::titleFollowsProject() {
    TqmUiWorld world;
    TqmFrmMain& form = world.Form();
    // The default project beside the program has no name of the user's.
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Untitled[*]"));
    Trigger(form, "aNew");
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Untitled[*]"));

    // The caption later shows just "first" for this path: folder and extension are dropped.
    const std::string saved = world.Path("first.batch-korvane");
    // Has to be set up before the trigger. The caption and the file are checked straight after
    // Trigger returns, so the dialog must be answered while it is still running.
    WhenDialogOpens(
        [&saved](QWidget* dialog) { TypeIntoFileDialog(dialog, QString::fromStdString(saved)); });
    Trigger(form, "aSaveAs");
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - first[*]"));
    QVERIFY(FileExists(saved));

    // Starting a new project after a save has to drop the saved name again, so the caption cannot
    // simply keep the last file used.
    Trigger(form, "aNew");
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Untitled[*]"));
}

// The column types must match the QFETCH types in actions(), or the fetch fails at run time. Plain
// literals fit the QString columns because QTestData converts them. The captions hold the raw text
// with its ampersand: "Sto&p" makes P the mnemonic, so moving one changes the keyboard access and
// fails its row.
void MainWindowTest::actions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("icon");

    QTest::newRow("aConvert") << "aConvert"
                              << "&Convert"
                              << "Convert the file(s) instantly" << false;
    QTest::newRow("aStop") << "aStop"
                           << "Sto&p"
                           << "" << false;
    QTest::newRow("aOpen") << "aOpen"
                           << "&Open"
                           << "Open a batch project" << true;
    QTest::newRow("aNew") << "aNew"
                          << "&New"
                          << "New a batch project" << true;
    QTest::newRow("aConfig") << "aConfig"
                             << "Config"
                             << "Config the options of the batch project" << true;
    QTest::newRow("aSave") << "aSave"
                           << "Sa&ve"
                           << "Save the batch project" << true;
    QTest::newRow("aSaveAs") << "aSaveAs"
                             << "Save &As"
                             << "Save the batch project as ..." << true;
    QTest::newRow("aUpdate") << "aUpdate"
                             << "Check &Update"
                             << "" << true;
    QTest::newRow("aHelp") << "aHelp"
                           << "&Help"
                           << "" << true;
    QTest::newRow("aHomePage") << "aHomePage"
                               << "Home"
                               << "" << true;
    QTest::newRow("aSupports") << "aSupports"
                               << "Support"
                               << "Send us e-mail for support" << true;
    QTest::newRow("aAbout") << "aAbout"
                            << "About"
                            << "" << true;
    QTest::newRow("aSearch") << "aSearch"
                             << "Sea&rch"
                             << "Search files from the source folder" << false;
    QTest::newRow("aView") << "aView"
                           << "Vie&w"
                           << "View the convert result" << false;
    QTest::newRow("aSearchConvert") << "aSearchConvert"
                                    << "Start"
                                    << "" << false;
    QTest::newRow("aPause") << "aPause"
                            << "Paus&e"
                            << "" << false;
}

// Runs once per row, each time with a fresh window.
void MainWindowTest::actions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, icon);
    TqmUiWorld world;
    // findChild matches the object name exactly and gives null when there is no such action, so
    // the check below must come before the first use.
    auto* action = world.Form().findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // An empty hint can be tested here because statusTip() returns what was set, while toolTip()
    // would fall back to the action's text.
    QCOMPARE(action->statusTip(), hint);
    // Compared in both directions: a row with false fails when its action gains an icon, just as a
    // row with true fails when it loses one.
    QCOMPARE(!action->icon().isNull(), icon);
}

// Checks three orders in one window: the actions in the tool bar, those in each menu, and the path
// that Tab takes through the widgets. It needs the shown form, since visibility decides what Tab
// can reach.
void MainWindowTest::toolBarOrder() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    QStringList names;
    // Flattens the bar into one string with a bar sign for a separator, so that a moved action, a
    // lost one and a shifted separator all fail the same comparison, which prints both orders.
    for (QAction* action : Child<QToolBar>(form, "ToolBar").actions())
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    QCOMPARE(names.join(QLatin1Char(' ')),
             QStringLiteral("aOpen aNew aConfig aSave aSaveAs | aHelp aAbout"));
    // Every action is in the menu bar, the web pages and the mail in Help.
    const auto menu = [&form](const char* name) {
        QStringList items;
        // A submenu's entry is an action too, but it is the menu that carries the name, hence pm2
        // between aOpen and the separator in mnFile.
        for (QAction* action : Child<QMenu>(form, name).actions())
            items << (action->isSeparator() ? QStringLiteral("|")
                      : action->menu()      ? action->menu()->objectName()
                                            : action->objectName());
        return items.join(QLatin1Char(' '));
    };
    QCOMPARE(menu("mnFile"),
             QStringLiteral("aNew aOpen pm2 | aSave aSaveAs | aExportList | aQuit"));
    QCOMPARE(menu("mnRun"), QStringLiteral("aSearch aConvert aPause aStop"));
    QCOMPARE(menu("mnSettings"), QStringLiteral("aOptions"));
    QCOMPARE(menu("mnHelp"), QStringLiteral("aManual | aUpdate aHomePage aSupports | aAbout"));
    // Compares addresses: the tool button and the File menu must share one menu object, not two
    // with equal contents.
    QCOMPARE(Child<QToolButton>(form, "tbOpen").menu(), &Child<QMenu>(form, "pm2"));
    // Tab order as the eye reads: the tool bar, each row left to right, the list, the
    // summary's links, the filter box; what Tab can reach is what counts (hidden Start is passed
    // over).
    auto reachable = [](const QWidget* w) {
        // The focus policy is a set of bits, so it is masked and not compared: StrongFocus
        // contains TabFocus and passes, ClickFocus does not. isVisible() is true just when the
        // parents are shown as well.
        return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    // Built in two steps, tool buttons first and then the rows below, because the number of tool
    // buttons depends on the width of the screen.
    QList<const QWidget*> expected;
    // On a narrow screen the last tool buttons wait behind the tool bar's extension button.
    for (QAction* action : Child<QToolBar>(form, "ToolBar").actions())
        if (QWidget* button = Child<QToolBar>(form, "ToolBar").widgetForAction(action);
            qobject_cast<QToolButton*>(button) && button->isVisible())
            expected << button;
    // The bar has seven actions, some of which may be behind the extension button. The lower bound
    // keeps the test from passing on a nearly empty bar, and makes expected.first() below valid.
    QVERIFY(expected.size() >= 4);
    // The order of this array is the requirement itself. Widgets that are hidden or disabled at
    // the moment are left out by the loop after it, so they may stay listed.
    const QWidget* const rows[] = {&Box(form, "eSource"),
                                   &Button(form, "bSource"),
                                   &Button(form, "bSourceFile"),
                                   &Child<QCheckBox>(form, "cSubdir"),
                                   &Button(form, "bSearch"),
                                   &Box(form, "eTarget"),
                                   &Button(form, "bTarget"),
                                   &Button(form, "bView"),
                                   &Button(form, "bSearchConvert"),
                                   &Button(form, "bCreate"),
                                   &ListView(form),
                                   &Child<QLabel>(form, "lStatus"),
                                   &Child<QComboBox>(form, "cbFilter")};
    for (const QWidget* w : rows)
        if (reachable(w))
            expected << w;
    // The tool buttons were picked by visibility alone. Here they must also be enabled and accept
    // Tab, or the walk would pass them over and end in a less telling mismatch.
    for (const QWidget* w : expected)
        QVERIFY2(reachable(w), qPrintable(w->objectName()));
    // The focus chain is a ring, so the walk ends either back at its start or once it has as many
    // widgets as expected. A reachable widget that comes too early takes the place of the right
    // one and the lists differ. Widgets belonging to another window are skipped, since Tab in this
    // form does not stop there.
    QList<const QWidget*> walked{expected.first()};
    for (const QWidget* w = expected.first()->nextInFocusChain();
         w != expected.first() && walked.size() < expected.size(); w = w->nextInFocusChain())
        if (reachable(w) && w->window() == &form)
            walked << w;
    QCOMPARE(walked, expected);
    // Idle: Convert on its button, Start hidden, Search offered.
    QCOMPARE(Button(form, "bCreate").text(), QStringLiteral("&Convert"));
    QVERIFY(!Button(form, "bSearchConvert").isVisible());
    QVERIFY(Button(form, "bSearch").isVisible() && Button(form, "bSearch").isEnabled());
}

void MainWindowTest::keyboardAndDesktop() {
    // One thread and 2000 documents keep the run going long enough for Running to be seen and for
    // Escape to arrive before the work is done.
    TqmUiWorld world("ThreadsCount=1");
    for (int i = 0; i < 2000; ++i)
        world.WriteRtf("in/doc" + std::to_string(i) + ".rtf", "text");
    TqmFrmMain& form = world.ShownForm();
    // The desktop's font, and an options editor that can be made larger.
    QCOMPARE(form.font(), QApplication::font());
    TqmFrmCfg cfg(&form);
    // A dialog of fixed size has equal minimum and maximum widths, so a gap between them is what
    // lets the user widen it.
    QVERIFY(cfg.maximumSize().width() > cfg.minimumSize().width());

    Box(form, "eSource").setText(QString::fromStdString(world.Path("in/*.rtf")));
    Box(form, "eTarget").setText(QString::fromStdString(world.Path("out/")));
    // QApplication::focusWidget() reports a widget of the active window, so the window is
    // activated before the box takes the focus.
    form.activateWindow();
    Box(form, "eTarget").setFocus();
    Trigger(form, "aConvert");
    QCOMPARE(form.RunControl().State(), TqmRunState::Running);
    QCOMPARE(QApplication::focusWidget(), &Box(form, "eTarget")); // the focus stays where it was
    // The key goes to the edit box, not to the window, which shows that Escape reaches the run
    // even while the user is in a text field.
    QTest::keyClick(&Box(form, "eTarget"), Qt::Key_Escape);
    QVERIFY(form.RunControl().Stopped());
    // Stopping has two stages: the request is visible at once through Stopped(), the state turns
    // Idle later. The macro keeps the event loop turning meanwhile, and the wait also ends the run
    // before the world goes out of scope.
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().State() == TqmRunState::Idle, 60000);
}

// An empty link stands for the local help document, which helpLinks() compares as a whole path. An
// empty counter means that the action has left H unset, which is not the same as "0".
void MainWindowTest::helpLinks_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("link");    // how the opened link begins
    QTest::addColumn<QString>("counter"); // the H counter afterwards

    QTest::newRow("help") << "aHelp"
                          << ""
                          << "1";
    QTest::newRow("update") << "aUpdate"
                            << "http://www.example.com/en/korvane/download.htm?"
                            << "";
    QTest::newRow("home") << "aHomePage"
                          << "http://www.example.com?p=korvane"
                          << "";
    QTest::newRow("support") << "aSupports"
                             << "mailto:support@example.com?subject=Support "
                                "required for Lumetra Converter 2020.12.1025.1642"
                             << "";
}

// Triggers one action and checks both effects: exactly one link given to the opener, and the H
// counter, which aHelp raises to 1 and the other three rows leave alone.
void MainWindowTest::helpLinks() {
    QFETCH(QString, action);
    QFETCH(QString, link);
    QFETCH(QString, counter);
    TqmUiWorld world;
    // A translation beside it is not for an English desktop.
    world.WriteFile("lumetra-converter_de.pdf", "%PDF-1.4\n");
    world.Form().findChild<QAction*>(action)->trigger();
    const auto links = world.Links();
    QCOMPARE(links.size(), size_t(1));
    if (link.isEmpty()) // the help document beside the program
        QCOMPARE(links[0], world.Path("lumetra-converter.pdf"));
    else
        QVERIFY2(QString::fromStdString(links[0]).startsWith(link), links[0].c_str());
    QCOMPARE(QString::fromStdString(world.Counter("H")), counter);
}

void MainWindowTest::desktopOpensWhatItCan_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("opened"); // a file's name in the world, else how the link begins

    QTest::newRow("home page") << "aHomePage"
                               << "http"
                               << "http://www.example.com?p=korvane";
    QTest::newRow("support mail") << "aSupports"
                                  << "mailto"
                                  << "mailto:support@example.com?subject=Support required";
    QTest::newRow("help document") << "aHelp"
                                   << "file"
                                   << "lumetra-converter.pdf";
    QTest::newRow("target folder") << "aView"
                                   << "file"
                                   << "out/";
}

// Where Qt's desktop services can open a link or file, the window leaves the system's opener
// alone; helpLinks shows the opener taking what they cannot (the offscreen platform).
void MainWindowTest::desktopOpensWhatItCan() {
    QFETCH(QString, action);
    QFETCH(QString, scheme);
    QFETCH(QString, opened);
    TqmUiWorld world;
    // Written before the window is first asked for; the aView row needs a target folder to open.
    world.WriteDefaultProject("Target=" + world.Path("out/"));
    // Must exist before the trigger. Declared after the world, it is also destroyed first, which
    // frees the scheme again.
    TqmSchemeHandler desktop(scheme);
    // The byte array behind constData() is a temporary that lives until the end of this statement,
    // so the pointer must not be kept in a variable.
    Trigger(world.Form(), action.toLatin1().constData());
    QCOMPARE(desktop.Opened.size(), 1);
    const QUrl url = desktop.Opened[0];
    // Both sides are cleaned because the target ends in a slash: "out/" and "out" then compare
    // equal.
    if (scheme == QLatin1String("file"))
        QCOMPARE(QDir::cleanPath(url.toLocalFile()),
                 QDir::cleanPath(QString::fromStdString(world.Path(opened.toStdString()))));
    else
        QVERIFY2(url.toString().startsWith(opened), qPrintable(url.toString()));
    QCOMPARE(world.Links(), std::vector<std::string>{});
}

// Opens the editor twice. The first time new text is typed and accepted, the second time OK is
// pressed without a change, which shows what the window's controls add to the options by
// themselves.
void MainWindowTest::optionsEditorRoundTrip() {
    TqmUiWorld world("Source=/in/*.rtf\r\nThreadsCount=2");
    TqmFrmMain& form = world.ShownForm();
    Box(form, "eTarget").setText(QStringLiteral("/typed/"));
    // A QPointer turns null when its dialog is deleted, so the comparison at the end cannot be
    // fooled by a new dialog at the old address.
    QPointer<TqmFrmCfg> first;
    WhenDialogOpens([&first](QWidget* dialog) {
        first = qobject_cast<TqmFrmCfg*>(dialog);
        QVERIFY(first);
        // The bound controls went into the options before the text was shown.
        QCOMPARE(
            Child<QPlainTextEdit>(*first, "txtCfg").toPlainText(),
            QStringLiteral("Source=/in/*.rtf\nThreadsCount=2\nSubdir=False\nTarget=/typed/\n"));
        // eTarget.Text names the control, not an option: on OK its value lands in the target box
        // and the line is missing from the stored text.
        Child<QPlainTextEdit>(*first, "txtCfg")
            .setPlainText(
                QStringLiteral("Source=/other/*.rtf\neTarget.Text=/long/\nRunAndClose=False"));
        QCOMPARE(Child<QPushButton>(*first, "btnOk").text(), QStringLiteral("&OK"));
        QTest::mouseClick(&Child<QPushButton>(*first, "btnOk"), Qt::LeftButton);
    });
    Trigger(form, "aConfig");
    QCOMPARE(Box(form, "eSource").text(), QStringLiteral("/other/*.rtf"));
    QCOMPARE(Box(form, "eTarget").text(), QStringLiteral("/long/"));
    // The stored text uses CR LF although the editor works with plain line feeds, and the last
    // line gets its ending too. Subdir is gone because the typed text did not have it.
    QCOMPARE(QString::fromStdString(Project->OptionsText()),
             QStringLiteral("Source=/other/*.rtf\r\nRunAndClose=False\r\n"));

    // The same dialog comes back, filled afresh.
    QPointer<TqmFrmCfg> second;
    WhenDialogOpens([&second](QWidget* dialog) {
        second = qobject_cast<TqmFrmCfg*>(dialog);
        QTest::mouseClick(&Child<QPushButton>(*second, "btnOk"), Qt::LeftButton);
    });
    Trigger(form, "aConfig");
    QVERIFY(first && first == second);
    // Opening the editor again has written the controls back: Subdir=False from the check box and
    // Target=/long/ from the box that the eTarget.Text line had filled.
    QCOMPARE(QString::fromStdString(Project->OptionsText()),
             QStringLiteral("Source=/other/*.rtf\r\nRunAndClose=False\r\nSubdir=False\r\n"
                            "Target=/long/\r\n"));
}

void MainWindowTest::optionsEditorCancelWritesNothing() {
    TqmUiWorld world("Source=/in/*.rtf");
    TqmFrmMain& form = world.ShownForm();
    // Both ways out run in the same world, so the second pass also shows that the first left
    // nothing behind.
    for (const char* way : {"cancel", "close box"}) {
        WhenDialogOpens([way](QWidget* dialog) {
            auto* cfg = qobject_cast<TqmFrmCfg*>(dialog);
            // Emptying the text makes the check sharp: if either way out took the text over, all
            // options would be lost.
            Child<QPlainTextEdit>(*cfg, "txtCfg").setPlainText(QString());
            // way is a char pointer, so it is wrapped to compare the characters and not the
            // addresses.
            if (QByteArray(way) == "cancel")
                QTest::mouseClick(&Child<QPushButton>(*cfg, "btnCancel"), Qt::LeftButton);
            else
                cfg->close();
        });
        Trigger(form, "aConfig");
        // Subdir=False is there despite the cancel: the controls go into the options as the editor
        // opens, and cancelling drops just the edited text.
        QCOMPARE(QString::fromStdString(Project->OptionsText()),
                 QStringLiteral("Source=/in/*.rtf\r\nSubdir=False\r\n"));
        QCOMPARE(Box(form, "eSource").text(), QStringLiteral("/in/*.rtf"));
    }
}

void MainWindowTest::optionsEditorHelpCountsNothing() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    WhenDialogOpens([](QWidget* dialog) {
        auto* cfg = qobject_cast<TqmFrmCfg*>(dialog);
        QTest::mouseClick(&Child<QPushButton>(*cfg, "btnHelp"), Qt::LeftButton);
        QVERIFY(cfg->isVisible()); // Help leaves the dialog open
        // The dialog has to be closed here, or the trigger below would not return.
        cfg->reject();
    });
    Trigger(form, "aConfig");
    // At the options' section (the PDF open parameter of a named destination).
    const QUrl manual =
        QUrl::fromLocalFile(QString::fromStdString(world.Path("lumetra-converter.pdf")));
    // The fragment is added after the path has been encoded, so a hash sign in a folder name
    // cannot be taken for the start of the fragment.
    QCOMPARE(world.Links(),
             std::vector<std::string>{manual.toString(QUrl::FullyEncoded).toStdString() +
                                      "#nameddest=options"});
    // The same manual opened through aHelp sets this counter to 1; from the editor it stays unset.
    QCOMPARE(world.Counter("H"), std::string());
}

// DeleteSource and RenameSource as a check box and a text box, in step with their lines.
void MainWindowTest::optionsEditorSourceControls() {
    TqmUiWorld world("Source=/in/*.rtf\r\nDeleteSource=1\r\nRenameSource=.done");
    TqmFrmMain& form = world.ShownForm();
    WhenDialogOpens([](QWidget* dialog) {
        auto& text = Child<QPlainTextEdit>(*dialog, "txtCfg");
        auto& remove = Child<QCheckBox>(*dialog, "cDeleteSource");
        auto& rename = Child<QLineEdit>(*dialog, "eRenameSource");
        // Splits the text anew at each call, because the controls rewrite it between the checks.
        const auto lines = [&text] { return text.toPlainText().split(QLatin1Char('\n')); };
        // As the options read them: a number is a boolean too.
        QVERIFY(remove.isChecked());
        QCOMPARE(rename.text(), QStringLiteral(".done"));
        QVERIFY(Child<QLabel>(*dialog, "lSourceWarning").isVisible());
        // A control rewrites its line in place.
        QTest::keyClick(&remove, Qt::Key_Space);
        rename.selectAll();
        QTest::keyClicks(&rename, QStringLiteral(".old"));
        // Cut to three lines because the editor's text goes on with lines that the window's own
        // controls add, such as Subdir.
        QCOMPARE(lines().mid(0, 3),
                 QStringList({"Source=/in/*.rtf", "DeleteSource=False", "RenameSource=.old"}));
        // Emptied, the rename's line goes; the first line of a name is the one that counts.
        rename.selectAll();
        QTest::keyClick(&rename, Qt::Key_Backspace);
        QVERIFY(!text.toPlainText().contains(QLatin1String("RenameSource")));
        // Two cases at once. DeleteSource=True is now a second line of that name and must lose to
        // the False above it. renamesource=.bak is the first of its name, the old line having
        // gone, so it counts, in lower case as it is.
        text.setPlainText(text.toPlainText() +
                          QStringLiteral("DeleteSource=True\nrenamesource=.bak\n"));
        QVERIFY(!remove.isChecked());
        QCOMPARE(rename.text(), QStringLiteral(".bak"));
        QTest::keyClick(&remove, Qt::Key_Space);
        QTest::mouseClick(&Child<QPushButton>(*dialog, "btnOk"), Qt::LeftButton);
    });
    Trigger(form, "aConfig");
    QCOMPARE(Project->GetOption("DeleteSource"), std::string("True"));
    QCOMPARE(Project->GetOption("RenameSource"), std::string(".bak"));
}

void MainWindowTest::manualMissingIsSaid() {
    TqmUiWorld world;
    const std::string manual = world.Path("lumetra-converter.pdf");
    // remove() fails on a file that is not there, so this also proves that the world had supplied
    // the manual and that its absence is the test's doing.
    QVERIFY(QFile::remove(QString::fromStdString(manual)));
    TqmFrmMain& form = world.ShownForm();
    QString said;
    WhenDialogOpens([&said](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        // The text is copied out before the box closes, since the dialog may be gone once Trigger
        // returns.
        said = box->text();
        box->accept();
    });
    Trigger(form, "aHelp");
    QVERIFY2(said.contains(QString::fromStdString(manual)), qPrintable(said));
    // Nothing handed to the opener, which would say nothing or show a viewer's error.
    QCOMPARE(world.Links(), std::vector<std::string>{});
    // The counter goes up on the request for help, even when there is no document to open.
    QCOMPARE(world.Counter("H"), std::string("1"));
}

void MainWindowTest::optionsEditorListsAndMarks() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    WhenDialogOpens([](QWidget* dialog) {
        QVERIFY(qobject_cast<TqmFrmCfg*>(dialog));
        auto& options = Child<QTreeWidget>(*dialog, "lvOptions");
        auto& text = Child<QPlainTextEdit>(*dialog, "txtCfg");
        const auto& check = Child<QLabel>(*dialog, "lblCheck");
        // Every option the program reads, from the table its readers use.
        QCOMPARE(options.topLevelItemCount(), static_cast<int>(OptionTable().size()));
        // findItems searches column 0, the name. Type and meaning are in columns 1 and 3.
        const auto found = options.findItems("ThreadsCount", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0]->text(1), QStringLiteral("Integer"));
        QCOMPARE(found[0]->text(2), QStringLiteral("1"));
        QVERIFY(!found[0]->text(3).isEmpty());
        text.setPlainText("Subdir=True\nThreadsCont=2\nThreadsCount=two\n"
                          "IsOverwrite=skip\neTarget.Text=/out/");
        QCOMPARE(text.extraSelections().size(), 2);
        QVERIFY2(check.text().contains("line 2") && check.text().contains("line 3"),
                 qPrintable(check.text()));
        QTest::mouseClick(&Child<QPushButton>(*dialog, "btnOk"), Qt::LeftButton);
    });
    Trigger(form, "aConfig");
    // OK takes the lines as typed.
    QVERIFY(QString::fromStdString(Project->OptionsText()).contains("ThreadsCont=2\r\n"));
    // The marks do not hold OK back. ThreadsCount=two is stored, but it does not read as a number,
    // so the project answers 1.
    QCOMPARE(Project->ThreadsCount(), 1);
}

void MainWindowTest::optionsEditorMeaningsReadable() {
    // The meanings are read in the list, not in tool tips: whole on one line at the first
    // size, wrapped onto taller rows in a narrower dialog.
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    // Made and shown directly instead of through aConfig, so that it runs without a loop of its
    // own and can be measured and resized from here.
    TqmFrmCfg cfg(&form);
    cfg.show();
    // Column widths are settled by the layout once the window is up; measuring earlier would read
    // sizes that still change.
    QVERIFY(QTest::qWaitForWindowExposed(&cfg));
    QTreeWidget* list = &Child<QTreeWidget>(cfg, "lvOptions");
    const QFontMetrics metrics(list->font());
    // The room an item view leaves beside its text: the style's focus margin plus one pixel, on
    // both sides. A style margin of 2 gives 2 * (2 + 1) = 6 pixels.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QString meaning = list->topLevelItem(i)->text(3);
        QVERIFY2(metrics.horizontalAdvance(meaning) + margins <= list->columnWidth(3),
                 qPrintable(meaning));
    }

    cfg.resize(560, cfg.height());
    // The new size reaches the columns through events, so the condition is polled. It also makes
    // sure that the column really became narrower before the wrapping is judged.
    QTRY_VERIFY(list->columnWidth(3) < 400);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        // Lays the text out as the row has to: wrapped at words within the column less its
        // margins. The height of 10000 is just room enough not to limit the result, whose real
        // height must fit the row.
        const QRect wrapped = metrics.boundingRect(
            QRect(0, 0, list->columnWidth(3) - margins, 10000), Qt::TextWordWrap, item->text(3));
        QVERIFY2(wrapped.height() <= list->visualItemRect(item).height(),
                 qPrintable(item->text(3)));
    }
}

// The first ShowAbout() counts itself and does nothing visible: the box stays hidden, its labels
// stay empty and the window keeps its full opacity.
void MainWindowTest::aboutFirstCallShowsNothing() {
    TqmUiWorld world;
    TqmFrmMain& form = world.Form();
    TqmFrmKorvaneAbout about(&form);
    about.ShowAbout();
    QVERIFY(!about.isVisible());
    QCOMPARE(about.ShowCount(), 1);
    QCOMPARE(form.windowOpacity(), 1.0);
    QVERIFY(Child<QLabel>(about, "lblProduct").text().isEmpty());
}

// With PureConsole the same silent first call also makes the main window fully transparent.
void MainWindowTest::aboutFirstCallHidesPureConsoleWindow() {
    TqmUiWorld world("PureConsole=True\r\nSource=http://example.com/a.rtf");
    TqmFrmMain& form = world.Form();
    TqmFrmKorvaneAbout about(&form);
    about.ShowAbout();
    QCOMPARE(form.windowOpacity(), 0.0);
    QVERIFY(!about.isVisible());
}

void MainWindowTest::aboutIsDialogOverWindow() {
    TqmUiWorld world;
    // Set before the box is first shown, because that is when its labels are filled. The ampersand
    // must come back as typed.
    Project->Title = "Lumetra & Co Converter";
    TqmFrmMain& form = world.ShownForm();
    TqmFrmKorvaneAbout about(&form);
    // The about action has to use this box, which the handlers below compare by address and read
    // directly.
    form.SetAboutBox(&about);
    // Uses up the silent first call, so that the trigger below really shows the box.
    about.ShowAbout();
    bool sawBox = false;
    QStringList texts;
    QRect aboutFrame;
    // Read inside the box's loop, closed first, so that a failed check cannot leave it open.
    WhenDialogOpens([&](QWidget* dialog) {
        // Recorded here and checked after the trigger, which also catches the case that no dialog
        // opened and this handler did not run.
        sawBox = dialog == &about;
        texts << Child<QLabel>(about, "lblProduct").text()
              << Child<QLabel>(about, "lblVersion").text()
              << Child<QLabel>(about, "lblLicence").text() << Button(about, "btnAboutQt").text();
        // Taken while the box is still open, for the check of its place over the window further
        // down.
        aboutFrame = about.frameGeometry();
        const bool framed =
            !about.windowFlags().testFlag(Qt::FramelessWindowHint) && about.windowOpacity() == 1.0;
        const bool picture = !Child<QLabel>(about, "img").pixmap().isNull();
        QTest::keyClick(&about, Qt::Key_Escape);
        // A dialog of the desktop: framed, with its picture.
        QVERIFY(framed && picture);
    });
    Trigger(form, "aAbout");
    QVERIFY(sawBox);
    QVERIFY(!about.isVisible());
    QCOMPARE(texts, QStringList({"Lumetra & Co Converter", "Version 2020.12.1025.1642",
                                 "Free software under the MIT License.", "About &Qt"}));
    // Over the window it belongs to.
    QVERIFY(form.frameGeometry().contains(aboutFrame.center()));

    // A second show keeps the texts of the first; a click closes it.
    Project->Title = "Changed";
    WhenDialogOpens([&](QWidget*) {
        QCOMPARE(Child<QLabel>(about, "lblProduct").text(),
                 QStringLiteral("Lumetra & Co Converter"));
        Button(about, "btnClose").click();
    });
    Trigger(form, "aAbout");
    QVERIFY(!about.isVisible());
    // One silent call and two shown through the action make three.
    QCOMPARE(about.ShowCount(), 3);
}

} // namespace

// The class is in an unnamed namespace and cannot be named from another source file, so this
// function is the way to it. It returns a plain QObject, which is all that QTest::qExec needs, and
// the caller owns it.
std::unique_ptr<QObject> MakeMainWindowTest() {
    return std::make_unique<MainWindowTest>();
}

} // namespace lc

#include "qmFormMain_test.moc"
