// The Symbol font's encoding mapped to real Unicode characters.
#pragma once

#include <cstdint>

namespace lc::rtf {

// The character a byte of the standard Symbol encoding draws (0xB7 is the bullet U+2022);
// bytes the encoding leaves undefined give U+FFFD.
char32_t SymbolToUnicode(uint8_t b);

} // namespace lc::rtf
