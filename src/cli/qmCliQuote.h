// Names as lumetra-convert shows them on a terminal or standard error.
#pragma once

#include <string>
#include <string_view>

namespace lc::cli {

// `name` as ls quotes it (its shell-escape style): unchanged when it holds nothing a shell or
// a terminal would take specially, else in single quotes (double quotes for a name with a
// single quote and nothing else special), with control characters and bytes that are no
// UTF-8 as $'\n' or $'\033'. So no name can start a line, move the cursor or pass for two.
std::string QuoteName(std::string_view name);

} // namespace lc::cli
