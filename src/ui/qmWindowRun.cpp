// The window run: the application object, the main window and about box, and the message loop.
#include "ui/qmWindowRun.h"

#include "project/qmProject.h"
#include "ui/qmFormMain.h"
#include "ui/qmGuiDispatcher.h"
#include "ui/qmIcons.h"
#include "ui/qmKorvaneAbout.h"
#include "ui/qmScreenshotTour.h"
#include "ui/qmShellDialogs.h"
#include "ui/qmTranslations.h"

#include <QApplication>
#include <QIcon>
#include <memory>

namespace lc {

int RunWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(Project->Title));
    QApplication::setApplicationVersion(QString::fromStdString(Project->Version));
    // Before any window exists, so that every text is made in the user's language.
    InstallTranslations(application);
    // The desktop entry's name lets the desktop match the windows to the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("lumetra-converter"));
    QApplication::setWindowIcon(ProgramIcon());

    // Declared first so that it outlives the window: converter threads may still be handing
    // their end over while the window goes.
    TqmGuiDispatcher dispatcher;
    TqmProjectDialogs dialogs;
    Project->SetDialogs(&dialogs);
    {
        TqmFrmMain form(dispatcher);
        TqmFrmKorvaneAbout about(&form);
        form.SetAboutBox(&about);
        about.ShowAbout();
        std::unique_ptr<TqmScreenshotTour> tour = TqmScreenshotTour::FromEnvironment(form, about);
        form.show();
        QApplication::exec();
    }
    Project->SetDialogs(nullptr);
    dispatcher.Close();
    return 0;
}

} // namespace lc
