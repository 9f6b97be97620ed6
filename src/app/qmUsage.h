// The text that --help and --version print.
#pragma once

#include <string>

namespace lc {

std::string UsageText(const std::string& programName);
std::string VersionText();

} // namespace lc
