// The text of a field whose result is empty, made from its instruction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lc::rtf {

// For a field with no result text: the text its instruction shows (UTF-8 in, UTF-8 out), or
// nothing for a field that shows none. `MACROBUTTON NoMacro [Click here]` shows the text after
// the macro's name, up to the field's general switches. An equation (EQ) shows the text of
// its arguments in order: a fraction \f(a,b) as "a/b", a root \r(n,x) as x, and a ruby
// \o(\s\up n(reading),base) or other overstrike as its base with the reading after it in
// parentheses, "base(reading)".
std::optional<std::string> EmptyFieldText(std::string_view instruction);

} // namespace lc::rtf
