// The Symbol and Wingdings fonts' encodings mapped to real Unicode characters.
#pragma once

#include <cstdint>

namespace lc::rtf {

// The character a byte of the standard Symbol encoding draws (0xB7 is the bullet U+2022);
// bytes the encoding leaves undefined give U+FFFD.
char32_t SymbolToUnicode(uint8_t b);
// The same for Wingdings, which Word uses for list bullets (0xA7 is the small square U+25AA).
char32_t WingdingsToUnicode(uint8_t b);

} // namespace lc::rtf
