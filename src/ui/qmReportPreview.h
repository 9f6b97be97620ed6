// The look at an error report before it leaves the machine: its address and what it carries.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace lc {

// The report's address as a person reads it: the page, then one "name = value" line for each
// of its parameters, decoded.
QString ReadableLink(const std::string& link);

// Shows over `parent` what opening `link` sends, with "Open the Report Page" and "Cancel";
// true when the user chose to open it.
bool ConfirmReport(QWidget* parent, const std::string& link);

} // namespace lc
