// The system code page (the locale's character set) and text decoding by byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace lc {

// Sets the process locale from the environment; call once at start-up, before threads exist.
void InitSystemLocale();

// The locale's character set name as iconv knows it; "UTF-8" for the C/POSIX locale.
const std::string& SystemCharset();
bool SystemIsUtf8();
// Whether text in the charset of this name is read as UTF-8: UTF-8 itself, and ASCII (the C
// locale's), of which UTF-8 is a superset.
bool IsUtf8Charset(std::string_view name);

// UTF-8 text to the system code page: characters it cannot hold become a close equivalent the
// C library knows, else "?". Invalid UTF-8 becomes "?" too. Thread-safe.
std::string Utf8ToSystem(std::string_view utf8);
// System code page bytes to UTF-8; undecodable bytes become U+FFFD. Thread-safe.
std::string SystemToUtf8(std::string_view bytes);

// Converts between UTF-8 and any charset iconv knows ("CP1252", "CP932", ...). Unconvertible
// input gives U+FFFD (decoding) or "?" (encoding). Returns false when the charset is unknown.
bool DecodeCharset(std::string_view charset, std::string_view bytes, std::string& utf8);

class TqmIconv;
// Runs `cd` over `in`, appending what it gives to `out`, and `replacement` for each byte that
// is no character of its source set. With `more` (more input follows), a character cut by the
// end of `in` is left for the next call; otherwise it is replaced too, and what a stateful set
// holds back is given. Returns how many bytes of `in` were taken; `replaced` is set when a
// byte was replaced.
size_t ConvertAppending(TqmIconv& cd, std::string_view in, std::string& out,
                        std::string_view replacement, bool more, bool& replaced);
bool EncodeCharset(std::string_view charset, std::string_view utf8, std::string& bytes);

// Bytes of a text file to UTF-8 by their byte-order mark, tested in this order: FF FE UTF-16 LE,
// FE FF UTF-16 BE, EF BB BF UTF-8; the mark is dropped. Without one, the system code page.
std::string DecodeTextFile(std::string_view bytes);

} // namespace lc
