// A hidden aid for the screenshot script: pictures of the window through a search and a run.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace lc {

class TqmFrmAbout;
class TqmFrmMain;

// Started by LC_SCREENSHOT=<folder>: once the window shows, it lists the project's Source,
// converts it, saves 1-start.png, 2-listed.png, 3-running.png, 4-after.png (the summary),
// 7-failures.png (only the failed rows), 8-paused.png (a second run paused), 5-about.png and
// 6-config.png (the options editor and its list) into the folder, and closes the window; and
// the whole screen, window manager's frame included, as 0-screen.png at the start and
// 4-screen.png after the run. LC_SCREENSHOT_PALETTE=dark shows it in Fusion with a dark
// palette.
class TqmScreenshotTour final : public QObject {
    Q_OBJECT
public:
    TqmScreenshotTour(TqmFrmMain& form, TqmFrmAbout& about, QString folder);
    // Null unless LC_SCREENSHOT names a folder.
    static std::unique_ptr<TqmScreenshotTour> FromEnvironment(TqmFrmMain& form, TqmFrmAbout& about);

private:
    void Step();
    void Trigger(const char* action);
    void Shoot(QWidget& widget, const char* name);
    void ShootScreen(const char* name);
    // Scrolls the list to the first failed row, if any, so that the picture shows one.
    void ShowFirstFailure();

    TqmFrmMain& FForm;
    TqmFrmAbout& FAbout;
    QString FFolder;
    int FStep = 0;
};

} // namespace lc
