// What the window opens (pages, mail, documents, folders) goes through Qt's desktop services.
#pragma once

#include <string>

namespace lc {

// Opens `target` with the desktop's program for it: a link when it starts with a scheme of two
// or more letters (http:, mailto:), else a file or folder, relative to the current folder.
void OpenWithDesktop(const std::string& target);

} // namespace lc
