// The window's menu bar: File, Run, Settings and Help, over the actions the window owns.
#pragma once

class QAction;
class QMenu;
class QMenuBar;

namespace lc {

// The actions the menus offer, each owned by the window or its project actions.
struct TqmMenuActions {
    QAction* New = nullptr;
    QAction* Open = nullptr;
    QMenu* Recent = nullptr;
    QAction* Save = nullptr;
    QAction* SaveAs = nullptr;
    QAction* ExportList = nullptr;
    QAction* Quit = nullptr;
    QAction* Search = nullptr;
    QAction* Convert = nullptr;
    QAction* Pause = nullptr;
    QAction* Stop = nullptr;
    QAction* Options = nullptr;
    QAction* Manual = nullptr;
    QAction* Update = nullptr;
    QAction* Home = nullptr;
    QAction* Support = nullptr;
    QAction* About = nullptr;
};

// Fills `bar` with the menus; each menu carries its member's name as its object name
// (mnFile, mnRun, mnSettings, mnHelp).
void BuildMenuBar(QMenuBar& bar, const TqmMenuActions& actions);

} // namespace lc
