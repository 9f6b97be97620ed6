// The window run: the application object, the main window and about box, and the message loop.
#include "ui/qmWindowRun.h"

#include "project/qmProject.h"
#include "ui/qmFormMain.h"
#include "ui/qmGuiDispatcher.h"
#include "ui/qmKorvaneAbout.h"
#include "ui/qmScreenshotTour.h"
#include "ui/qmShellDialogs.h"

#include <QApplication>
#include <memory>

namespace lc {

int RunWindow(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(Project->Title));
    QApplication::setApplicationVersion(QString::fromStdString(Project->Version));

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
