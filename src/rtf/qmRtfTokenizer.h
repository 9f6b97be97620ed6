// Splits an RTF byte stream into groups, control words, control symbols, hex escapes and text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lc::rtf {

// Receives the tokens of a document in order.
class IRtfListener {
public:
    virtual ~IRtfListener() = default;
    virtual void OnGroupStart() = 0;
    virtual void OnGroupEnd() = 0;
    // `name` is 1..32 ASCII letters; a parameter is clamped to the 32-bit range.
    virtual void OnControlWord(std::string_view name, bool hasParam, int32_t param) = 0;
    // A backslash followed by one character that is not a letter, ' or a line end.
    virtual void OnControlSymbol(char symbol) = 0;
    virtual void OnHexByte(uint8_t byte) = 0;
    // A run of literal bytes, never empty; line ends of the source are not in it.
    virtual void OnText(std::string_view bytes) = 0;
    // \binN: `length` bytes of binary data that the tokenizer skips itself.
    virtual void OnBinary(uint64_t length) = 0;
    // False while the listener ignores text, so that runs (picture data) are skipped in bulk.
    virtual bool WantsText() const = 0;
    // True once the document's closing brace has been read; the rest of the input is ignored.
    virtual bool Done() const = 0;
};

// A streaming tokenizer: Feed() takes the input in chunks of any size, Finish() ends it.
// Its state is a few bytes, whatever the input.
class TqmRtfTokenizer {
public:
    // Control words longer than this are consumed and dropped.
    static constexpr size_t kMaxWordLength = 32;

    explicit TqmRtfTokenizer(IRtfListener& listener) : FListener(listener) {}

    // Consumes the chunk up to the end of the document; returns how many bytes it took (all of
    // them unless the listener became done, after which more input is pointless).
    size_t Feed(std::string_view chunk);
    // Ends the input: a control word cut off by the end is still delivered.
    void Finish();

private:
    enum class EState : uint8_t { Text, Escape, Word, Sign, Digits, Hex, Binary };

    size_t ScanText(const char* p, const char* end);
    // Reads a control word from its first letter when it ends inside [p, end): the position
    // after it, or nullptr to leave it to the state machine.
    const char* WholeWord(const char* p, const char* end);
    void EndWord();
    void Deliver(std::string_view name, bool hasParam, int64_t value);

    IRtfListener& FListener;
    EState FState = EState::Text;
    std::array<char, kMaxWordLength> FWord{};
    size_t FWordLength = 0;
    bool FWordTooLong = false;
    bool FNegative = false;
    bool FHasParam = false;
    int64_t FParam = 0;
    unsigned FHexDigits = 0;
    uint8_t FHexValue = 0;
    uint64_t FBinaryLeft = 0;
};

} // namespace lc::rtf
