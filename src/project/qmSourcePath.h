// What a Source names: a folder stands for every file of the product's mask in it.
#pragma once

#include <string>

namespace lc {

// A Source that names an existing folder (with or without a trailing delimiter) comes back as
// that folder, a delimiter and `mask`, such as "/docs/*.rtf", so that every run and the window
// search the same files. Anything else (a file, a mask, a web address, a name that does not
// exist, an empty text) comes back unchanged.
std::string SourceWithMask(const std::string& source, const std::string& mask);

} // namespace lc
