// The main window's caption, actions, help links, the options editor and the about box.
#include "UiTestSupport.h"
#include "platform/qmFileSystem.h"
#include "project/qmOptionTable.h"
#include "ui/qmFormAbout.h"
#include "ui/qmFormCfg.h"
#include "ui/qmKorvaneAbout.h"
#include "ui/qmRunControl.h"
#include "ui/qmStatusLine.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace lc {
namespace {

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenWarnings(); }
    void titleFollowsProject();
    void actions_data();
    void actions();
    void toolBarOrder();
    void keyboardAndDesktop();
    void helpLinks_data();
    void helpLinks();
    void optionsEditorRoundTrip();
    void optionsEditorCancelWritesNothing();
    void optionsEditorHelpCountsNothing();
    void optionsEditorListsAndMarks();
    void optionsEditorMeaningsReadable();
    void aboutFirstCallShowsNothing();
    void aboutFirstCallHidesPureConsoleWindow();
    void aboutShowsTitleAndClosesOnKeyOrClick();
};

void MainWindowTest::titleFollowsProject() {
    TqmUiWorld world;
    TqmFrmMain& form = world.Form();
    // The default project beside the program has no name of the user's.
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Untitled[*]"));
    form.aNew->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Untitled[*]"));

    const std::string saved = world.Path("first.batch-korvane");
    WhenDialogOpens(
        [&saved](QWidget* dialog) { TypeIntoFileDialog(dialog, QString::fromStdString(saved)); });
    form.aSaveAs->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - first[*]"));
    QVERIFY(FileExists(saved));

    form.aNew->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("Lumetra Converter - Untitled[*]"));
}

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

void MainWindowTest::actions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, icon);
    TqmUiWorld world;
    auto* action = world.Form().findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->statusTip(), hint);
    QCOMPARE(!action->icon().isNull(), icon);
}

void MainWindowTest::toolBarOrder() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    QStringList names;
    for (QAction* action : form.ToolBar->actions())
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    QCOMPARE(names.join(QLatin1Char(' ')),
             QStringLiteral("aOpen aNew aConfig aSave aSaveAs | aUpdate | aHelp aHomePage "
                            "aSupports aAbout"));
    QCOMPARE(form.tbOpen->menu(), form.pm2);
    // Tab order as the eye reads: the tool bar, each row left to right, the list, the
    // summary's links, the filter box; what Tab can reach is what counts (hidden Start is passed
    // over).
    auto reachable = [](const QWidget* w) {
        return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    QList<const QWidget*> expected;
    // On a narrow screen the last tool buttons wait behind the tool bar's extension button.
    for (QAction* action : form.ToolBar->actions())
        if (QWidget* button = form.ToolBar->widgetForAction(action);
            qobject_cast<QToolButton*>(button) && button->isVisible())
            expected << button;
    QVERIFY(expected.size() >= 4);
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             form.eSource, form.bSource, form.bSourceFile, form.cSubdir, form.bSearch, form.eTarget,
             form.bTarget, form.bView, form.bSearchConvert, form.bCreate, form.lViewer,
             static_cast<QWidget*>(form.StatusLine().Text), form.findChild<QComboBox*>("cbFilter")})
        if (reachable(w))
            expected << w;
    for (const QWidget* w : expected)
        QVERIFY2(reachable(w), qPrintable(w->objectName()));
    QList<const QWidget*> walked{expected.first()};
    for (const QWidget* w = expected.first()->nextInFocusChain();
         w != expected.first() && walked.size() < expected.size(); w = w->nextInFocusChain())
        if (reachable(w) && w->window() == &form)
            walked << w;
    QCOMPARE(walked, expected);
    // Idle: Convert on its button, Start hidden, Search offered.
    QCOMPARE(form.bCreate->text(), QStringLiteral("&Convert"));
    QVERIFY(!form.bSearchConvert->isVisible());
    QVERIFY(form.bSearch->isVisible() && form.bSearch->isEnabled());
}

void MainWindowTest::keyboardAndDesktop() {
    TqmUiWorld world("ThreadsCount=1");
    for (int i = 0; i < 2000; ++i)
        world.WriteRtf("in/doc" + std::to_string(i) + ".rtf", "text");
    TqmFrmMain& form = world.ShownForm();
    // The desktop's font, and an options editor that can be made larger.
    QCOMPARE(form.font(), QApplication::font());
    TqmFrmCfg cfg(&form);
    QVERIFY(cfg.maximumSize().width() > cfg.minimumSize().width());

    form.eSource->setText(QString::fromStdString(world.Path("in/*.rtf")));
    form.eTarget->setText(QString::fromStdString(world.Path("out/")));
    form.activateWindow();
    form.eTarget->setFocus();
    form.aConvert->trigger();
    QCOMPARE(form.RunControl().State(), TqmRunState::Running);
    QCOMPARE(QApplication::focusWidget(), form.eTarget); // the focus stays where it was
    QTest::keyClick(form.eTarget, Qt::Key_Escape);
    QVERIFY(form.RunControl().Stopped());
    QTRY_VERIFY_WITH_TIMEOUT(form.RunControl().State() == TqmRunState::Idle, 60000);
}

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

void MainWindowTest::helpLinks() {
    QFETCH(QString, action);
    QFETCH(QString, link);
    QFETCH(QString, counter);
    TqmUiWorld world;
    world.Form().findChild<QAction*>(action)->trigger();
    const auto links = world.Links();
    QCOMPARE(links.size(), size_t(1));
    if (link.isEmpty()) // the help document beside the program
        QCOMPARE(links[0], world.Path("lumetra-converter.pdf"));
    else
        QVERIFY2(QString::fromStdString(links[0]).startsWith(link), links[0].c_str());
    QCOMPARE(QString::fromStdString(world.Counter("H")), counter);
}

void MainWindowTest::optionsEditorRoundTrip() {
    TqmUiWorld world("Source=/in/*.rtf\r\nThreadsCount=2");
    TqmFrmMain& form = world.ShownForm();
    form.eTarget->setText(QStringLiteral("/typed/"));
    QPointer<TqmFrmCfg> first;
    WhenDialogOpens([&first](QWidget* dialog) {
        first = qobject_cast<TqmFrmCfg*>(dialog);
        QVERIFY(first);
        // The bound controls went into the options before the text was shown.
        QCOMPARE(
            first->txtCfg->toPlainText(),
            QStringLiteral("Source=/in/*.rtf\nThreadsCount=2\nSubdir=False\nTarget=/typed/\n"));
        first->txtCfg->setPlainText(
            QStringLiteral("Source=/other/*.rtf\neTarget.Text=/long/\nRunAndClose=False"));
        QTest::mouseClick(first->btnOk, Qt::LeftButton);
    });
    form.aConfig->trigger();
    QCOMPARE(form.eSource->text(), QStringLiteral("/other/*.rtf"));
    QCOMPARE(form.eTarget->text(), QStringLiteral("/long/"));
    QCOMPARE(QString::fromStdString(Project->OptionsText()),
             QStringLiteral("Source=/other/*.rtf\r\nRunAndClose=False\r\n"));

    // The same dialog comes back, filled afresh.
    QPointer<TqmFrmCfg> second;
    WhenDialogOpens([&second](QWidget* dialog) {
        second = qobject_cast<TqmFrmCfg*>(dialog);
        QTest::mouseClick(second->btnOk, Qt::LeftButton);
    });
    form.aConfig->trigger();
    QVERIFY(first && first == second);
    QCOMPARE(QString::fromStdString(Project->OptionsText()),
             QStringLiteral("Source=/other/*.rtf\r\nRunAndClose=False\r\nSubdir=False\r\n"
                            "Target=/long/\r\n"));
}

void MainWindowTest::optionsEditorCancelWritesNothing() {
    TqmUiWorld world("Source=/in/*.rtf");
    TqmFrmMain& form = world.ShownForm();
    for (const char* way : {"cancel", "close box"}) {
        WhenDialogOpens([way](QWidget* dialog) {
            auto* cfg = qobject_cast<TqmFrmCfg*>(dialog);
            cfg->txtCfg->setPlainText(QString());
            if (QByteArray(way) == "cancel")
                QTest::mouseClick(cfg->btnCancel, Qt::LeftButton);
            else
                cfg->close();
        });
        form.aConfig->trigger();
        QCOMPARE(QString::fromStdString(Project->OptionsText()),
                 QStringLiteral("Source=/in/*.rtf\r\nSubdir=False\r\n"));
        QCOMPARE(form.eSource->text(), QStringLiteral("/in/*.rtf"));
    }
}

void MainWindowTest::optionsEditorHelpCountsNothing() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    WhenDialogOpens([](QWidget* dialog) {
        auto* cfg = qobject_cast<TqmFrmCfg*>(dialog);
        QTest::mouseClick(cfg->btnHelp, Qt::LeftButton);
        QVERIFY(cfg->isVisible()); // Help leaves the dialog open
        cfg->reject();
    });
    form.aConfig->trigger();
    QCOMPARE(world.Links(), std::vector<std::string>{world.Path("lumetra-converter.pdf")});
    QCOMPARE(world.Counter("H"), std::string());
}

void MainWindowTest::optionsEditorListsAndMarks() {
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    WhenDialogOpens([](QWidget* dialog) {
        auto* cfg = qobject_cast<TqmFrmCfg*>(dialog);
        // Every option the program reads, from the table its readers use.
        QCOMPARE(cfg->lvOptions->topLevelItemCount(), static_cast<int>(OptionTable().size()));
        const auto found = cfg->lvOptions->findItems("ThreadsCount", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0]->text(1), QStringLiteral("Integer"));
        QCOMPARE(found[0]->text(2), QStringLiteral("1"));
        QVERIFY(!found[0]->text(3).isEmpty());
        cfg->txtCfg->setPlainText("Subdir=True\nThreadsCont=2\nThreadsCount=two\n"
                                  "IsOverwrite=skip\neTarget.Text=/out/");
        QCOMPARE(cfg->txtCfg->extraSelections().size(), 2);
        QVERIFY2(cfg->lblCheck->text().contains("line 2") &&
                     cfg->lblCheck->text().contains("line 3"),
                 qPrintable(cfg->lblCheck->text()));
        QTest::mouseClick(cfg->btnOk, Qt::LeftButton);
    });
    form.aConfig->trigger();
    // OK takes the lines as typed.
    QVERIFY(QString::fromStdString(Project->OptionsText()).contains("ThreadsCont=2\r\n"));
    QCOMPARE(Project->ThreadsCount(), 1);
}

void MainWindowTest::optionsEditorMeaningsReadable() {
    // The meanings are read in the list, not in tool tips: whole on one line at the first
    // size, wrapped onto taller rows in a narrower dialog.
    TqmUiWorld world;
    TqmFrmMain& form = world.ShownForm();
    TqmFrmCfg cfg(&form);
    cfg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cfg));
    QTreeWidget* list = cfg.lvOptions;
    const QFontMetrics metrics(list->font());
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QString meaning = list->topLevelItem(i)->text(3);
        QVERIFY2(metrics.horizontalAdvance(meaning) + margins <= list->columnWidth(3),
                 qPrintable(meaning));
    }

    cfg.resize(560, cfg.height());
    QTRY_VERIFY(list->columnWidth(3) < 400);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        const QRect wrapped = metrics.boundingRect(
            QRect(0, 0, list->columnWidth(3) - margins, 10000), Qt::TextWordWrap, item->text(3));
        QVERIFY2(wrapped.height() <= list->visualItemRect(item).height(),
                 qPrintable(item->text(3)));
    }
}

void MainWindowTest::aboutFirstCallShowsNothing() {
    TqmUiWorld world;
    TqmFrmMain& form = world.Form();
    TqmFrmKorvaneAbout about(&form);
    about.ShowAbout();
    QVERIFY(!about.isVisible());
    QCOMPARE(about.ShowCount(), 1);
    QCOMPARE(form.windowOpacity(), 1.0);
    QVERIFY(about.lblProduct->text().isEmpty());
}

void MainWindowTest::aboutFirstCallHidesPureConsoleWindow() {
    TqmUiWorld world("PureConsole=True\r\nSource=http://example.com/a.rtf");
    TqmFrmMain& form = world.Form();
    TqmFrmKorvaneAbout about(&form);
    about.ShowAbout();
    QCOMPARE(form.windowOpacity(), 0.0);
    QVERIFY(!about.isVisible());
}

void MainWindowTest::aboutShowsTitleAndClosesOnKeyOrClick() {
    TqmUiWorld world;
    Project->Title = "Lumetra & Co Converter";
    TqmFrmMain& form = world.ShownForm();
    TqmFrmKorvaneAbout about(&form);
    form.SetAboutBox(&about);
    about.ShowAbout();
    bool sawBox = false;
    WhenDialogOpens([&](QWidget* dialog) {
        sawBox = dialog == &about;
        QCOMPARE(about.lblProduct->text(), QStringLiteral("Lumetra & Co Converter"));
        QCOMPARE(about.lblVersion->text(), QStringLiteral("2020.12.1025.1642"));
        QVERIFY(about.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!about.img->pixmap().isNull());
        QTest::keyClick(&about, Qt::Key_A);
    });
    form.aAbout->trigger();
    QVERIFY(sawBox);
    QVERIFY(!about.isVisible());

    // A second show keeps the texts of the first; a click closes it.
    Project->Title = "Changed";
    WhenDialogOpens([&](QWidget*) {
        QCOMPARE(about.lblProduct->text(), QStringLiteral("Lumetra & Co Converter"));
        QTest::mouseClick(about.lblVersion, Qt::LeftButton);
    });
    form.aAbout->trigger();
    QVERIFY(!about.isVisible());
    QCOMPARE(about.ShowCount(), 3);
}

} // namespace

std::unique_ptr<QObject> MakeMainWindowTest() {
    return std::make_unique<MainWindowTest>();
}

} // namespace lc

#include "qmFormMain_test.moc"
