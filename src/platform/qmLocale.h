// The system's own answer to which character set its texts are in.
#pragma once

#include <string>

namespace lc {

// Sets the process locale from the environment (what the core reads of it: the character
// set, the system's error texts, the decimal separator) and returns the name of its character
// set as the code-page converter knows it; empty when the system tells none.
std::string LocaleCharset();

} // namespace lc
