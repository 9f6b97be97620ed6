// The core's failure and warning texts in the window's language.
#pragma once

#include <QString>
#include <string_view>

namespace lc {

// One of the core's texts (a failure, a warning, why a source was kept) in the window's
// language where its words have a translation; the paths in it and the system's reason (which
// the C library already gives in the user's language) stay as they are. Any other text is
// returned unchanged.
QString CoreText(std::string_view text);

} // namespace lc
