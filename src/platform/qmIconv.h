// The one wrapper of the C library's character-set converter.
#pragma once

#include <cstddef>

namespace lc {

// One conversion from one character set to another. Not safe to share between threads while
// converting; cheap to keep, costly to open.
class TqmIconv {
public:
    // How a Convert call ended.
    enum class TResult {
        Done,       // all input converted
        Full,       // the output has no room for the next character
        Incomplete, // the input ends inside a character
        Invalid     // the next input bytes are no character of the source set
    };

    // `to` and `from` as iconv names them ("UTF-8", "CP1252", ...). Valid() says whether the
    // C library can convert between them.
    TqmIconv(const char* to, const char* from);
    ~TqmIconv();
    TqmIconv(const TqmIconv&) = delete;
    TqmIconv& operator=(const TqmIconv&) = delete;

    bool Valid() const { return FValid; }

    // Converts from `in` into `out`, moving both on past what was taken and given.
    TResult Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft);
    // Gives a character a stateful set holds back until the end (code page 1258 combines
    // accents), then starts afresh.
    void Flush(char*& out, size_t& outLeft);
    // Forgets any partial character or shift state, as before the first call.
    void Reset();

private:
    void* FCd; // iconv_t, kept out of this header
    bool FValid;
};

} // namespace lc
