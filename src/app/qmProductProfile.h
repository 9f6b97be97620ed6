// The product's own values written into the project at start-up.
#pragma once

namespace lc {

class TqmProject;

// Converter class, extensions, dialog filters, title and version; also turns on the passing
// over of "~$" files in the folder search.
void ApplyProductProfile(TqmProject& project);

} // namespace lc
