// The text of a field whose result is empty, made from its instruction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lc::rtf {

// For a field with no result text: the text its instruction shows (UTF-8 in, UTF-8 out), or
// nothing for a field that shows none. `MACROBUTTON NoMacro [Click here]` shows the text after
// the macro's name.
std::optional<std::string> EmptyFieldText(std::string_view instruction);

} // namespace lc::rtf
