// The user manual that Help opens: in the window's language where a translation was made.
#pragma once

#include <string>

class QWidget;

namespace lc {

// The program's help file; a PDF manual in the window's language ("lumetra-converter_de.pdf"
// beside the English one) where it exists.
std::string ManualPath();
// Opens the manual, at its named destination `section` where one is given (the PDF viewer's
// "#nameddest=" open parameter; a viewer without it opens the first page), or says in a
// message box over `parent` that it is missing.
void OpenManual(QWidget* parent, const std::string& section);

} // namespace lc
