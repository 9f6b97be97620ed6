// Name=Value lines with the option rules: names without case, first match wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lc {

// Not thread-safe; TqmProject guards its instance.
class TqmOptionList {
public:
    // Value of the first line whose name matches without regard to case; "" when absent.
    std::string Get(std::string_view name) const;
    // Non-empty: replaces the first match in place or appends. Empty: deletes the first match.
    void Set(std::string_view name, std::string_view value);
    // Replaces every line: split at CR, LF, CR LF; NUL ends; a final break adds no line.
    void SetText(std::string_view text);
    // Every line followed by CR LF.
    std::string Text() const;
    const std::vector<std::string>& Lines() const { return FLines; }
    void Clear() { FLines.clear(); }

private:
    std::vector<std::string>::iterator Find(std::string_view name);
    std::vector<std::string>::const_iterator Find(std::string_view name) const;

    std::vector<std::string> FLines;
};

// Boolean rule: a decimal number (user's decimal separator) is true when not zero; then
// "True"/"False" without case; anything else gives `def`.
bool ReadBool(std::string_view text, bool def);
// Integer rule: blanks, sign, decimal (32-bit) or $/x/0x hexadecimal (up to 8 digits, as a
// 32-bit pattern); nothing may follow. Anything else gives `def`.
int ReadInt(std::string_view text, int def);

} // namespace lc
