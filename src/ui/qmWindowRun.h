// The window run: the application object, the main window and about box, and the message loop.
#pragma once

namespace lc {

// Needs the globals of start-up (Project, ProductInfo). Returns 0 when the main window has
// closed. With LC_SCREENSHOT set to a folder, the window takes pictures of itself through a
// search and a run of its project and then closes.
int RunWindow(int argc, char** argv);

} // namespace lc
