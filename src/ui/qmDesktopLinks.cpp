// Links and files handed to Qt's desktop services, with the system's opener behind them.
#include "ui/qmDesktopLinks.h"

#include "platform/qmOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace lc {

void OpenWithDesktop(const std::string& target) {
    const QString text = QString::fromStdString(target);
    QUrl url(text);
    // A one-letter scheme is a drive ("C:/docs"), which a path taken from a project may hold.
    if (text.startsWith(QLatin1Char('/')) || url.scheme().size() < 2)
        url = QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    // Qt's desktop services answer only on the window's thread. Where they cannot open the URL
    // (no desktop, as on the offscreen platform of an unattended window run) the system's
    // opener still gets it, so that an unattended run hands its error report on.
    QCoreApplication* application = QCoreApplication::instance();
    const bool onWindowThread = application && QThread::currentThread() == application->thread();
    if (!onWindowThread || !QDesktopServices::openUrl(url))
        OpenWithShell(target);
}

} // namespace lc
