// The character of a SYMBOL field, read from its instruction.
#pragma once

#include <optional>
#include <string_view>

namespace lc::rtf {

class TqmCodePage;

// For an instruction such as `SYMBOL 183 \f "Symbol" \s 10`: the character it stands for. The
// code is decimal or 0x hexadecimal; \f names the font (Symbol when absent), whose symbol table
// maps it, or whose bytes are those of `documentPage` when it is an ordinary font; \u makes the
// code a Unicode value. Nothing for an instruction of another field; U+FFFD for a code that
// is no character.
std::optional<char32_t> SymbolFieldCharacter(std::string_view instruction,
                                             const TqmCodePage& documentPage);

} // namespace lc::rtf
