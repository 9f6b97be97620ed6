// The main window: its controls, actions, caption and the project and help actions.
#include "ui/qmFormMain.h"

#include "info/qmInfo.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "ui/qmActionButton.h"
#include "ui/qmBoundControl.h"
#include "ui/qmDesktopLinks.h"
#include "ui/qmFileListModel.h"
#include "ui/qmFormAbout.h"
#include "ui/qmFormCfg.h"
#include "ui/qmGuarded.h"
#include "ui/qmIcons.h"
#include "ui/qmListFilter.h"
#include "ui/qmListNotes.h"
#include "ui/qmManual.h"
#include "ui/qmMenuBar.h"
#include "ui/qmMenuButtonKeys.h"
#include "ui/qmReportPreview.h"
#include "ui/qmRunControl.h"
#include "ui/qmShellDialogs.h"
#include "ui/qmStatusLine.h"
#include "ui/qmWindowState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace lc {
namespace {

// A line edit that runs `onDoubleClick` when double-clicked, as the Source and Target boxes
// open their dialogs that way.
class TqmDoubleClickEdit final : public QLineEdit {
public:
    TqmDoubleClickEdit(const char* name, std::function<void()> onDoubleClick)
        : FOnDoubleClick(std::move(onDoubleClick)) {
        setObjectName(QLatin1String(name));
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QLineEdit::mouseDoubleClickEvent(event);
        FOnDoubleClick();
    }

private:
    std::function<void()> FOnDoubleClick;
};

QFrame* MakePanel(const char* name, QFrame::Shadow shadow) {
    auto* panel = new QFrame;
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(shadow == QFrame::Plain ? QFrame::NoFrame : QFrame::StyledPanel);
    panel->setFrameShadow(shadow);
    return panel;
}

} // namespace

TqmFrmMain::TqmFrmMain(TqmGuiDispatcher& dispatcher)
    : FDispatcher(dispatcher), FList(std::make_unique<TqmFileListModel>()) {
    setObjectName(QStringLiteral("frmMain"));
    FFilter = new TqmListFilter(*FList, this);
    FProject = new TqmProjectActions(*this, *this);
    CreateActions();
    CreateToolBar();

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QFrame* pAction = MakePanel("pAction", QFrame::Sunken);
    CreateSourceTargetRows(pAction);
    column->addWidget(pAction);
    QFrame* pSpacer = MakePanel("pSpacer", QFrame::Plain);
    pSpacer->setFixedHeight(2);
    column->addWidget(pSpacer);
    QFrame* pViewer = MakePanel("pViewer", QFrame::Sunken);
    CreateList(pViewer);
    column->addWidget(pViewer, 1);
    setCentralWidget(central);
    CreateMenus();
    SetTabOrder();

    FRun = std::make_unique<TqmRunControl>(*this, *FList, FDispatcher);
    CreateStatusLine();
    // The summary's links ("N failed", the report) come between the list and the filter box.
    FStatusLine->FollowInTabOrder(lViewer);
    connect(FStatusLine, &TqmStatusLine::ReportRequested, this,
            [this] { Guarded([this] { ReportErrors(); }); });
    // Escape stops a run from wherever the focus is; elsewhere it does nothing.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (aStop->isEnabled() && FRun->State() == TqmRunState::Running)
            aStop->trigger();
    });
    connect(FRun.get(), &TqmRunControl::StateChanged, this, &TqmFrmMain::UpdateStatusLine);
    // The end of a run that took a while is shown in the task bar when the user is elsewhere.
    connect(FRun.get(), &TqmRunControl::StateChanged, this, [this] {
        if (FRun->State() == TqmRunState::Idle && FRun->LastEnd() != TqmRunEnd::None &&
            FRun->ListSeconds() >= 10 && !isActiveWindow())
            QApplication::alert(this);
    });
    connect(FRun.get(), &TqmRunControl::ListChanged, this, &TqmFrmMain::UpdateStatusLine);
    connect(FList.get(), &TqmFileListModel::RowsChanged, this, &TqmFrmMain::UpdateStatusLine);
    // What Convert will do depends on the Source and Subdir boxes.
    connect(eSource, &QLineEdit::textChanged, this, &TqmFrmMain::UpdateStatusLine);
    // A folder put into Source (by a project, a drop, a paste) shows its mask at once; one
    // being typed gets it when the typing is done.
    connect(eSource, &QLineEdit::textChanged, this, [this] {
        if (eSource->isModified())
            return;
        ExpandSource();
        FSourceLength = static_cast<int>(eSource->text().size());
    });
    connect(eSource, &QLineEdit::textEdited, this, [this](const QString& text) {
        const bool pasted = text.size() > FSourceLength + 1; // more than a key's worth
        FSourceLength = static_cast<int>(text.size());
        if (pasted)
            ExpandSource();
    });
    connect(eSource, &QLineEdit::editingFinished, this, &TqmFrmMain::ExpandSource);
    // Enter in Source lists what it names, as Search does.
    connect(eSource, &QLineEdit::returnPressed, this, [this] {
        if (aSearch->isEnabled())
            aSearch->trigger();
    });
    connect(cSubdir, &QCheckBox::toggled, this, &TqmFrmMain::UpdateStatusLine);
    connect(eSource, &QLineEdit::textChanged, FProject, &TqmProjectActions::UpdateModified);
    connect(eTarget, &QLineEdit::textChanged, FProject, &TqmProjectActions::UpdateModified);
    connect(cSubdir, &QCheckBox::toggled, FProject, &TqmProjectActions::UpdateModified);

    // Controls first, so that the default project fills them as it loads.
    RegisterControls();
    // The product's pages, mail and error reports open as the window's files do.
    if (ProductInfo)
        ProductInfo->SetLinkOpener(OpenWithDesktop);
    Guarded([] { Project->LoadDefault(); });
    FProject->UpdateTitle();
    FProject->MarkOptionsStored();
    setAcceptDrops(true);
    UpdateStatusLine();
}

TqmFrmMain::~TqmFrmMain() {
    // The Source box loses its focus while the widgets go, after this object has gone.
    eSource->disconnect(this);
    eTarget->disconnect(this);
    cSubdir->disconnect(this);
    // The run control lets go of the batch only after its converter threads have ended.
    FRun.reset();
    setAcceptDrops(false);
    if (FWindowState)
        SetDialogMemory(nullptr);
    if (ProductInfo)
        ProductInfo->SetLinkOpener(nullptr);
}

void TqmFrmMain::CreateActions() {
    aConvert = MakeAction(this, "aConvert", tr("&Convert"), tr("Convert the file(s) instantly"));
    aStop = MakeAction(this, "aStop", tr("Sto&p"), {});
    aUpdate = MakeAction(this, "aUpdate", tr("Check &Update"), {});
    aHelp = MakeAction(this, "aHelp", tr("&Help"), {});
    aHomePage = MakeAction(this, "aHomePage", tr("Home"), {});
    aSupports = MakeAction(this, "aSupports", tr("Support"), tr("Send us e-mail for support"));
    aAbout = MakeAction(this, "aAbout", tr("About"), {});
    aSearch = MakeAction(this, "aSearch", tr("Sea&rch"), tr("Search files from the source folder"));
    aView = MakeAction(this, "aView", tr("Vie&w"), tr("View the convert result"));
    aSearchConvert = MakeAction(this, "aSearchConvert", tr("Start"), {});
    aPause = MakeAction(this, "aPause", tr("Paus&e"), {});
    // Start is there for products that want it; this one keeps it out of sight.
    aSearchConvert->setVisible(false);

    const std::pair<QAction*, TqmImage> images[] = {{aUpdate, TqmImage::Update},
                                                    {aHelp, TqmImage::Help},
                                                    {aHomePage, TqmImage::HomePage},
                                                    {aSupports, TqmImage::Supports},
                                                    {aAbout, TqmImage::About}};
    for (const auto& [action, image] : images)
        action->setIcon(ImageListIcon(image));
    aQuit = MakeAction(this, "aQuit", tr("&Quit"), {});
    aExportList = MakeAction(this, "aExportList", tr("&Export the List\u2026"), {});
    aOptions = MakeAction(this, "aOptions", tr("&Options\u2026"),
                          tr("Config the options of the batch project"));
    aManual = MakeAction(this, "aManual", tr("&Manual"), {});
    // The keys every desktop program answers; the menu bar carries the accelerators. The
    // menu's words for the tool bar's Config and Help carry their keys.
    const std::pair<QAction*, QKeySequence> keys[] = {
        {aManual, QKeySequence(Qt::Key_F1)},
        {aQuit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {aSearch, QKeySequence(Qt::Key_F5)},
        {aOptions, QKeySequence(Qt::CTRL | Qt::Key_Comma)}};
    for (const auto& [action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    FProject->Config()->setShortcut({});
    connect(aOptions, &QAction::triggered, FProject->Config(), &QAction::trigger);
    connect(aManual, &QAction::triggered, aHelp, &QAction::trigger);
    connect(aQuit, &QAction::triggered, this, &QWidget::close);
    connect(aExportList, &QAction::triggered, this,
            [this] { GuardedWithMessage(this, [this] { ExportList1Click(); }); });

    auto bind = [this](QAction* action, void (TqmFrmMain::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(aUpdate, &TqmFrmMain::aUpdateExecute);
    bind(aHelp, &TqmFrmMain::aHelpExecute);
    bind(aHomePage, &TqmFrmMain::aHomePageExecute);
    bind(aSupports, &TqmFrmMain::aSupportsExecute);
    bind(aAbout, &TqmFrmMain::aAboutExecute);
    bind(aView, &TqmFrmMain::aViewExecute);
    auto bindRun = [this](QAction* action, void (TqmRunControl::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { Guarded([this, handler] { ((*FRun).*handler)(); }); });
    };
    connect(aSearch, &QAction::triggered, this, [this] { Guarded([this] { aSearchClick(); }); });
    bindRun(aConvert, &TqmRunControl::aConvertExecute);
    bindRun(aSearchConvert, &TqmRunControl::aSearchConvertExecute);
    bindRun(aPause, &TqmRunControl::aPauseExecute);
    bindRun(aStop, &TqmRunControl::aStopExecute);
}

void TqmFrmMain::CreateToolBar() {
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar->toggleViewAction()->setVisible(false);
    ToolBar->setAccessibleName(tr("Tool bar"));
    addToolBar(Qt::TopToolBarArea, ToolBar);

    auto add = [this](QAction* action, const char* name) {
        ToolBar->addAction(action);
        auto* button = qobject_cast<QToolButton*>(ToolBar->widgetForAction(action));
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        return button;
    };
    tbOpen = add(FProject->Open(), "tbOpen");
    add(FProject->New(), "tbNew");
    add(FProject->Config(), "tbConfig");
    add(FProject->Save(), "tbSave");
    add(FProject->SaveAs(), "tbSaveAs");
    // The web pages and the mail are the Help menu's; the tool bar keeps the manual and the
    // about box, so that nothing falls behind its overflow button at 200 %.
    ToolBar->addSeparator()->setObjectName(QStringLiteral("tb2"));
    add(aHelp, "tbHelp");
    add(aAbout, "tbAbout");
}

void TqmFrmMain::CreateRowButtons() {
    auto button = [this](const char* name, const QString& caption, const QString& hint,
                         void (TqmFrmMain::*handler)()) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this,
                [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        return b;
    };
    // Alt+F opens the File menu, as on every desktop.
    bSource =
        button("bSource", tr("F&older"), tr("Choose a folder and click \"Search\" to list files"),
               &TqmFrmMain::bSourceClick);
    bSourceFile = button("bSourceFile", tr("F&iles"),
                         tr("Choose file(s) and click \"Convert\" to convert them"),
                         &TqmFrmMain::bSourceFileClick);
    bTarget =
        button("bTarget", tr("Fo&lder"), tr("Choose a target folder to save the converted file(s)"),
               &TqmFrmMain::bTargetClick);
    // Two buttons read "Folder": a screen reader says which folder each one chooses.
    bSource->setAccessibleName(tr("Choose source folder"));
    bSourceFile->setAccessibleName(tr("Choose source files"));
    bTarget->setAccessibleName(tr("Choose target folder"));
    cSubdir = new QCheckBox(tr("Su&b folders"));
    cSubdir->setObjectName(QStringLiteral("cSubdir"));
    cSubdir->setLayoutDirection(Qt::RightToLeft); // the box sits right of its caption

    auto actionButton = [](const char* name, QAction* action) {
        auto* b = new TqmActionButton;
        b->setObjectName(QLatin1String(name));
        b->SetAction(action);
        return b;
    };
    bSearch = actionButton("bSearch", aSearch);
    bView = actionButton("bView", aView);
    bSearchConvert = actionButton("bSearchConvert", aSearchConvert);
    bCreate = actionButton("bCreate", aConvert);
    bView->setAccessibleName(tr("Open target folder"));
}

void TqmFrmMain::AlignRowButtons() {
    // Buttons stacked in the two rows share a width so that the columns line up; the run
    // buttons are wide enough for every caption they take during a run.
    const QFontMetrics metrics(font());
    auto pair = [&metrics](QWidget* a, QWidget* b, int leastWidth, const QStringList& captions) {
        int width = std::max({leastWidth, a->sizeHint().width(), b->sizeHint().width()});
        for (const QString& caption : captions)
            width = std::max(width, metrics.horizontalAdvance(caption) + 24);
        a->setFixedWidth(width);
        b->setFixedWidth(width);
    };
    pair(bSource, bTarget, 38, {});
    pair(bSourceFile, bView, 38, {});
    const auto plain = [](const QString& caption) {
        return QString(caption).remove(QLatin1Char('&'));
    };
    pair(cSubdir, bSearchConvert, 76, {plain(aSearchConvert->text()), plain(aStop->text())});
    pair(bSearch, bCreate, 76,
         {plain(aConvert->text()), plain(aPause->text()), plain(ContinueCaption())});
}

void TqmFrmMain::CreateSourceTargetRows(QFrame* pAction) {
    auto* rows = new QVBoxLayout(pAction);
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(4);

    eSource =
        new TqmDoubleClickEdit("eSource", [this] { Guarded([this] { bSourceFileClick(); }); });
    eTarget = new TqmDoubleClickEdit("eTarget", [this] { Guarded([this] { bTargetClick(); }); });
    auto* lSource = new QLabel(tr("&Source"));
    auto* lTarget = new QLabel(tr("&Target"));
    lSource->setBuddy(eSource);
    lTarget->setBuddy(eTarget);
    eSource->setAccessibleName(tr("Source"));
    eTarget->setAccessibleName(tr("Target"));
    const int labelWidth = std::max(lSource->sizeHint().width(), lTarget->sizeHint().width());
    for (QLabel* label : {lSource, lTarget}) {
        label->setFixedWidth(labelWidth);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    CreateRowButtons();
    AlignRowButtons();

    auto* pSource = new QWidget;
    pSource->setObjectName(QStringLiteral("pSource"));
    pSource->setToolTip(tr("Choose or drag & drop source folder or file(s)"));
    auto* sourceRow = new QHBoxLayout(pSource);
    sourceRow->setContentsMargins(0, 0, 0, 0);
    sourceRow->setSpacing(4);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lSource, eSource, bSource, bSourceFile, cSubdir, bSearch})
        sourceRow->addWidget(w, w == eSource ? 1 : 0);

    auto* pTarget = new QWidget;
    pTarget->setObjectName(QStringLiteral("pTarget"));
    pTarget->setToolTip(tr("Choose or drag & drop target folder"));
    auto* targetRow = new QHBoxLayout(pTarget);
    targetRow->setContentsMargins(0, 0, 0, 0);
    targetRow->setSpacing(4);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lTarget, eTarget, bTarget, bView, bSearchConvert, bCreate})
        targetRow->addWidget(w, w == eTarget ? 1 : 0);

    rows->addWidget(pSource);
    rows->addWidget(pTarget);
    auto* pOthers = new QWidget;
    pOthers->setObjectName(QStringLiteral("pOthers"));
    rows->addWidget(pOthers);

    // Drops are taken by the window, which looks at the control under the drop point.
    eSource->setAcceptDrops(false);
    eTarget->setAcceptDrops(false);
}

void TqmFrmMain::CreateList(QFrame* pViewer) {
    auto* box = new QVBoxLayout(pViewer);
    box->setContentsMargins(0, 0, 0, 0);
    lViewer = new QTreeView;
    lViewer->setObjectName(QStringLiteral("lViewer"));
    lViewer->setAccessibleName(tr("Files to convert"));
    lViewer->setModel(FFilter);
    lViewer->setRootIsDecorated(false);
    lViewer->setItemsExpandable(false);
    lViewer->setUniformRowHeights(true); // keeps 100,000 rows cheap to lay out
    lViewer->setAllColumnsShowFocus(true);
    lViewer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lViewer->setSelectionBehavior(QAbstractItemView::SelectRows);
    lViewer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lViewer->setFrameShape(QFrame::NoFrame);
    lViewer->setIconSize(QSize(16, 16));
    lViewer->setAcceptDrops(false);
    lViewer->viewport()->setAcceptDrops(false);
    lViewer->setToolTip(tr("Drag & drop file(s) here and click \"Convert\" to convert them"));
    // Long paths keep their end: the file's name and the folder it lies in.
    lViewer->setTextElideMode(Qt::ElideLeft);
    QHeaderView* header = lViewer->header();
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(30);
    // Wide enough for its name in the user's language, which screen readers read too.
    // (and its margins and the sort arrow beside it).
    const int statusWidth = header->fontMetrics().horizontalAdvance(
                                FList->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()) +
                            28;
    header->resizeSection(0, std::max(30, statusWidth));
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // The user sizes the file names; the results take whatever width is left.
    header->resizeSection(1, 370);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setStretchLastSection(true);
    // Rows stay in the batch's order until a header is clicked; a third click restores it.
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    lViewer->setSortingEnabled(true);
    connect(lViewer, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        Guarded([this, index] { OpenRow(FFilter->mapToSource(index).row()); });
    });
    box->addWidget(lViewer);
    auto* notes = new TqmListNotes(*lViewer, *FList, *FFilter);
    box->addWidget(notes->HiddenBar());
}

void TqmFrmMain::CreateStatusLine() {
    FStatusLine = new TqmStatusLine(*statusBar(), *FList, *FFilter, *FRun);
    // No size grip: the frame resizes the window, and the grip is a control a screen reader
    // can neither name nor use.
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setAccessibleName(tr("Status"));
}

void TqmFrmMain::CreateMenus() {
    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    FBrowseFiles = pm1->addAction(tr("Browse Files"));
    FBrowseFiles->setObjectName(QStringLiteral("BrowseFiles1"));
    connect(FBrowseFiles, &QAction::triggered, this,
            [this] { Guarded([this] { bSourceFileClick(); }); });
    pm1->addSeparator()->setObjectName(QStringLiteral("N1"));
    FViewSource = pm1->addAction(tr("View  Source"));
    FViewSource->setObjectName(QStringLiteral("ViewSource1"));
    connect(FViewSource, &QAction::triggered, this,
            [this] { Guarded([this] { OpenSelectedSource(true); }); });
    FOpenSource = pm1->addAction(tr("Open Source"));
    FOpenSource->setObjectName(QStringLiteral("OpenSource1"));
    connect(FOpenSource, &QAction::triggered, this,
            [this] { Guarded([this] { OpenSelectedSource(false); }); });
    FCopyPath = pm1->addAction(tr("&Copy Path"));
    FCopyPath->setObjectName(QStringLiteral("CopyPath1"));
    connect(FCopyPath, &QAction::triggered, this,
            [this] { Guarded([this] { CopySelectedPaths(); }); });
    pm1->addSeparator()->setObjectName(QStringLiteral("N2"));
    // The menu's own item for the View action, under its own caption.
    auto* viewOutput = pm1->addAction(tr("View  Output"));
    viewOutput->setObjectName(QStringLiteral("ViewOutput1"));
    viewOutput->setEnabled(aView->isEnabled());
    connect(aView, &QAction::changed, viewOutput,
            [this, viewOutput] { viewOutput->setEnabled(aView->isEnabled()); });
    connect(viewOutput, &QAction::triggered, aView, &QAction::trigger);
    pm1->addSeparator()->setObjectName(QStringLiteral("N3"));
    auto* exportList = pm1->addAction(tr("Export the List"));
    exportList->setObjectName(QStringLiteral("ExportList1"));
    connect(exportList, &QAction::triggered, aExportList, &QAction::trigger);
    connect(pm1, &QMenu::aboutToShow, this, &TqmFrmMain::pm1Popup);
    lViewer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lViewer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm1->popup(lViewer->viewport()->mapToGlobal(at)); });
    // From the keyboard too (Shift+F10, the Menu key): under the current row, or at the top.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* shortcut = new QShortcut(keys, lViewer);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            const QRect row = lViewer->visualRect(lViewer->currentIndex());
            const QPoint at = row.isValid() ? row.bottomLeft() : QPoint(0, 0);
            pm1->popup(lViewer->viewport()->mapToGlobal(at));
        });
    }

    tbOpen->setMenu(FProject->RecentMenu());

    TqmMenuActions menus;
    menus.New = FProject->New();
    menus.Open = FProject->Open();
    menus.Recent = FProject->RecentMenu();
    menus.Save = FProject->Save();
    menus.SaveAs = FProject->SaveAs();
    menus.ExportList = aExportList;
    menus.Quit = aQuit;
    menus.Search = aSearch;
    menus.Convert = aConvert;
    menus.Pause = aPause;
    menus.Stop = aStop;
    menus.Options = aOptions;
    menus.Manual = aManual;
    menus.Update = aUpdate;
    menus.Home = aHomePage;
    menus.Support = aSupports;
    menus.About = aAbout;
    BuildMenuBar(*menuBar(), menus);
    // F10 opens the menu bar, as on every desktop; Alt and a menu's letter open that menu.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        const QList<QAction*> top = menuBar()->actions();
        if (!top.isEmpty())
            menuBar()->setActiveAction(top.constFirst());
    });
    // Ctrl+F goes to the filter box, the window's one way of finding rows.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] { FStatusLine->FocusFilter(); });
    tbOpen->setPopupMode(QToolButton::MenuButtonPopup);
    OpenMenuByKeys(*tbOpen);
    tbOpen->setAccessibleDescription(tr("Alt+Down lists the recent projects"));
}

void TqmFrmMain::SetTabOrder() {
    // As the eye reads the window: the tool bar, each row left to right, the list, then the
    // status line's filter box.
    QList<QWidget*> order;
    for (QAction* action : ToolBar->actions())
        if (QWidget* button = ToolBar->widgetForAction(action);
            button && qobject_cast<QToolButton*>(button)) {
            button->setFocusPolicy(Qt::TabFocus);
            order << button;
        }
    order << eSource << bSource << bSourceFile << cSubdir << bSearch << eTarget << bTarget << bView
          << bSearchConvert << bCreate << lViewer;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TqmFrmMain::RegisterControls() {
    const std::vector<IBoundControl*> controls = {&MakeBoundControl(eSource, "Text"),
                                                  &MakeBoundControl(cSubdir, "Checked"),
                                                  &MakeBoundControl(eTarget, "Text")};
    for (IBoundControl* control : controls)
        Project->RegisterControl(control);
    FProject->SetBoundControls(controls);
}

bool TqmFrmMain::event(QEvent* event) {
    // The status line is the run's summary: hints of the buttons under the mouse stay in their
    // tool tips instead of hiding it.
    if (event->type() == QEvent::StatusTip)
        return true;
    return TqmFrmBase::event(event);
}

void TqmFrmMain::showEvent(QShowEvent* event) {
    // The remembered place is taken before the window is placed on its first show.
    if (!FShown)
        RestoreWindowState();
    TqmFrmBase::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    // The first thing a user does is say what to convert.
    eSource->setFocus(Qt::OtherFocusReason);
    // After the show has completed, so that a run that ends at once may close the window.
    QTimer::singleShot(0, this, [this] { Guarded([this] { FRun->AutoRun(); }); });
}

void TqmFrmMain::closeEvent(QCloseEvent* event) {
    if (!MayStopRun() || !FProject->MayDiscardOptions(
                             tr("The options of %1 were changed. Save them before closing?"))) {
        event->ignore();
        return;
    }
    SaveWindowState();
    // A run in progress is stopped; its threads are waited for when the window is destroyed.
    FRun->WindowClosing();
    TqmFrmBase::closeEvent(event);
}

void TqmFrmMain::aUpdateExecute() {
    ProductInfo->OpenWebLink("download", "", "");
}

void TqmFrmMain::aHelpExecute() {
    OpenManual(this, {});
    ProductInfo->AddCounter("H", 0, 1);
}

void TqmFrmMain::aHomePageExecute() {
    ProductInfo->OpenWebLink("", "", "");
}

void TqmFrmMain::aSupportsExecute() {
    ProductInfo->OpenWebLink("supports", "", "");
}

void TqmFrmMain::ReportErrors() {
    if (!FRun->CanReportErrors())
        return;
    // The ellipsis promises a look first: the paths and figures leave only when the user says.
    const std::string link = ProductInfo->ErrorReportLink(FRun->ReportMessages());
    if (ConfirmReport(this, link))
        ProductInfo->OpenLink(link);
}

void TqmFrmMain::aAboutExecute() {
    if (FAbout)
        FAbout->ShowAbout();
}

} // namespace lc
