// The text that --help and --version print.
#pragma once

#include <string>
#include <string_view>

namespace lc {

std::string UsageText(const std::string& programName);
// What `program` --version prints, as GNU programs print it: name and version, the copyright
// line and the licence.
std::string VersionText(std::string_view program);

} // namespace lc
