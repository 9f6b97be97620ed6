// A hidden aid for the screenshot script: pictures of the window through a search and a run.
#include "ui/qmScreenshotTour.h"

#include "ui/qmFileListModel.h"
#include "ui/qmFormAbout.h"
#include "ui/qmFormMain.h"
#include "ui/qmListFilter.h"
#include "ui/qmRunControl.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

namespace lc {
namespace {

// Walks the window through a fixed series of stages, one for each timer shot: Step does the work
// of one stage and then schedules itself again, so the event loop runs in between and the window
// can repaint. FStep is the only progress it keeps, and a stage that has to wait for a run puts it
// back. Menu actions start the work, and the pictures go into FFolder. The last stage closes the
// window and schedules nothing more.
constexpr int kPauseMs = 400; // lets the list timer and repaints catch up between pictures

} // namespace

void TqmScreenshotTour::Trigger(const char* action) {
    // The tour uses the window as a user would, through its actions, found by their names.
    if (auto* found = FForm.findChild<QAction*>(QLatin1String(action)))
        found->trigger();
}

// The first stage waits for the event loop, so nothing is triggered while the form is still being
// set up. As `this` is the timer's context, deleting the tour cancels the stages to come.
TqmScreenshotTour::TqmScreenshotTour(TqmFrmMain& form, TqmFrmAbout& about, QString folder)
    : FForm(form), FAbout(about), FFolder(std::move(folder)) {
    QDir().mkpath(FFolder);
    QTimer::singleShot(kPauseMs, this, &TqmScreenshotTour::Step);
}

// The caller has to keep the returned object for as long as the tour should go on. The palette is
// set for the whole application before the tour exists, so even the first picture shows it.
std::unique_ptr<TqmScreenshotTour> TqmScreenshotTour::FromEnvironment(TqmFrmMain& form,
                                                                      TqmFrmAbout& about) {
    const QString folder = qEnvironmentVariable("LC_SCREENSHOT");
    if (folder.isEmpty())
        return nullptr;
    if (qEnvironmentVariable("LC_SCREENSHOT_PALETTE") == QLatin1String("dark")) {
        // Native styles may ignore parts of a palette; Fusion draws with the colours it is given.
        QApplication::setStyle(QStringLiteral("Fusion"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
        dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
        dark.setColor(QPalette::AlternateBase, QColor(0x28, 0x28, 0x2b));
        dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
        dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Highlight, QColor(0x2a, 0x7a, 0xd8));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
        dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3e));
        dark.setColor(QPalette::ToolTipText, QColor(0xe8, 0xe8, 0xe8));
        QApplication::setPalette(dark);
    }
    return std::make_unique<TqmScreenshotTour>(form, about, folder);
}

// grab() renders the widget itself, so the picture has no window frame and other windows over it
// do not matter.
void TqmScreenshotTour::Shoot(QWidget& widget, const char* name) {
    widget.grab().save(QDir(FFolder).filePath(QLatin1String(name)));
}

void TqmScreenshotTour::ShootScreen(const char* name) {
    if (QScreen* screen = FForm.screen())
        screen->grabWindow(0).save(QDir(FFolder).filePath(QLatin1String(name)));
}

void TqmScreenshotTour::ShowFirstFailure() {
    TqmFileListModel& list = FForm.ListModel();
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.Row(row).Status == 2) {
            // The row number belongs to the list model, while the view's rows are those of the
            // filter, so the index is mapped before the view gets it.
            const QModelIndex index = FForm.ListFilter().mapFromSource(list.index(row, 1));
            auto* view = FForm.findChild<QTreeView*>(QStringLiteral("lViewer"));
            if (!view)
                return;
            view->scrollTo(index, QAbstractItemView::PositionAtCenter);
            view->setCurrentIndex(index);
            return;
        }
}

void TqmScreenshotTour::Step() {
    int next = kPauseMs;
    switch (FStep++) {
    case 0:
        Shoot(FForm, "1-start.png");
        ShootScreen("0-screen.png");
        Trigger("aSearch");
        break;
    case 1:
        Shoot(FForm, "2-listed.png");
        Trigger("aConvert");
        // Soon after the start, while the converters are at work.
        next = 30;
        break;
    case 2:
        FForm.ListModel().Flush();
        Shoot(FForm, "3-running.png");
        break;
    case 3:
        if (FForm.RunControl().State() != TqmRunState::Idle) {
            --FStep; // wait for the run to end
            break;
        }
        ShowFirstFailure();
        Shoot(FForm, "4-after.png"); // with the end-of-run summary
        ShootScreen("4-screen.png");
        break;
    case 4:
        // The report's preview is modal; its picture is taken from inside its own loop.
        QTimer::singleShot(kPauseMs, this, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                Shoot(*dialog, "9-report.png");
                dialog->reject();
            }
        });
        if (auto* summary = FForm.findChild<QLabel*>(QStringLiteral("lStatus")))
            emit summary->linkActivated(QStringLiteral("report"));
        FForm.ListFilter().SetFilter(TqmRowFilter::Failed);
        break;
    case 5:
        Shoot(FForm, "7-failures.png");
        FForm.ListFilter().SetFilter(TqmRowFilter::All);
        // A second run, paused at once, for the paused state.
        Trigger("aConvert");
        Trigger("aPause");
        break;
    case 6:
        if (FForm.RunControl().State() != TqmRunState::Idle) {
            --FStep;
            break;
        }
        Shoot(FForm, "8-paused.png");
        break;
    case 7:
        // The about box is modal; its picture is taken from inside its own loop.
        QTimer::singleShot(kPauseMs, this, [this] {
            Shoot(FAbout, "5-about.png");
            FAbout.accept();
        });
        Trigger("aAbout");
        break;
    case 8:
        QTimer::singleShot(kPauseMs, this, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                Shoot(*dialog, "6-config.png");
                dialog->reject();
            }
        });
        Trigger("aConfig");
        break;
    case 9:
        // The File menu open, for the menu bar's picture of the whole screen.
        if (!FForm.menuBar()->actions().isEmpty())
            FForm.menuBar()->setActiveAction(FForm.menuBar()->actions().constFirst());
        break;
    case 10:
        ShootScreen("14-menu.png");
        FForm.menuBar()->setActiveAction(nullptr);
        break;
    default:
        FForm.CloseUnasked();
        return;
    }
    QTimer::singleShot(next, this, &TqmScreenshotTour::Step);
}

} // namespace lc
