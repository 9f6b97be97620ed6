// Byte-to-Unicode tables for the code pages an RTF document can name, built once per process.
#pragma once

#include "rtf/qmRtfSymbol.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace lc::rtf {

// Windows code page numbers that need special handling.
inline constexpr int kCodePageAnsi = 1252;
inline constexpr int kCodePageSymbol = 42; // the Symbol font's own encoding
inline constexpr int kCodePageUtf8 = 65001;

// The encoding of a symbol font: Symbol's is 42, the others follow it (not Windows numbers).
constexpr int SymbolFontCodePage(EqmSymbolFont font) {
    return kCodePageSymbol - 1 + static_cast<int>(font);
}

// One code page's decoding: a table for single bytes and, for multi-byte code pages, the
// length of the sequence each lead byte starts. Immutable once built, so threads share it.
class TqmCodePage {
public:
    // A byte that decodes to nothing valid.
    static constexpr char32_t kInvalid = 0xFFFD;

    int Number() const { return FNumber; }
    // A symbol font's encoding (whose characters Word also writes as U+F020..U+F0FF).
    bool IsSymbolFont() const { return SymbolFont() != EqmSymbolFont::None; }
    EqmSymbolFont SymbolFont() const {
        if (FNumber < kCodePageSymbol || FNumber >= kCodePageSymbol + int{kSymbolFontCount})
            return EqmSymbolFont::None;
        return static_cast<EqmSymbolFont>(FNumber - kCodePageSymbol + 1);
    }
    bool IsMultiByte() const { return FMultiByte; }
    // 1 for a byte that stands alone, 2..4 for a lead byte, 0 for a byte no sequence starts with.
    unsigned SequenceLength(uint8_t b) const { return FLength[b]; }
    // The UTF-8 form of a single byte (empty for an invalid one).
    std::string_view Utf8(uint8_t b) const {
        return {FUtf8[b].data(), static_cast<size_t>(FUtf8Size[b])};
    }
    char32_t Single(uint8_t b) const { return FSingle[b]; }
    // Decodes a complete multi-byte sequence (its length given by SequenceLength of its lead).
    char32_t Sequence(const uint8_t* bytes, unsigned length) const;
    // True when `b` may follow `lead` inside a sequence.
    bool IsTrail(uint8_t lead, uint8_t b) const;

private:
    friend class TqmCodePageBuilder;
    int FNumber = 0;
    bool FMultiByte = false;
    std::array<char32_t, 256> FSingle{};
    std::array<uint8_t, 256> FLength{};
    std::array<std::array<char, 4>, 256> FUtf8{};
    std::array<uint8_t, 256> FUtf8Size{};
    // Double-byte code pages: 256 trail entries for each lead byte that has any.
    std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> FPairs;
};

// The tables of code page `number`; an unknown or unusable number gives 1252's. Thread-safe;
// the reference stays valid for the life of the process.
const TqmCodePage& CodePage(int number);

// The iconv name of Windows code page `number` ("CP1252", "UTF-8" for 65001), or nullptr
// when it has none.
const char* CodePageCharset(int number);

// True when the platform can decode `number` (so a document's choice of it can be honoured).
bool IsKnownCodePage(int number);

// The code page a font's \fcharsetN stands for; 0 (ANSI) and 1 (default) follow the document.
int CharsetToCodePage(int charset, int documentCodePage);

} // namespace lc::rtf
