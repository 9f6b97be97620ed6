// The pictures of the tool bar, of the file list's status column and of the program.
#pragma once

#include <QIcon>

namespace lc {

// Indexes follow the window's image list: 0-2 and 12 are the list's status images, 3-11 and
// 14 the tool bar's.
enum class TqmImage {
    Running = 0,
    Success = 1,
    Failure = 2,
    Open = 3,
    New = 4,
    Save = 5,
    SaveAs = 6,
    Update = 7,
    Help = 8,
    HomePage = 9,
    Supports = 10,
    About = 11,
    Warning = 12, // a converted item whose source was kept
    Config = 14,
};

// The picture, drawn at the size and pixel ratio asked for; tool bar pictures come from the
// desktop's icon theme where it has them.
QIcon ImageListIcon(TqmImage image);

// The program's picture for its windows and about box: the SVG that the installation also lays
// out for the desktop, so that both show one drawing. Needs Qt's SVG icon engine to show.
QIcon ProgramIcon();

} // namespace lc
