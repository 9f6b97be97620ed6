// Rewrites a pattern of the JavaScript dialect into PCRE2 syntax with the same meaning.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lc {

// A pattern the dialect rejects; Number is the engine error number (5017 to 5021).
class EJsPatternError : public std::runtime_error {
public:
    explicit EJsPatternError(int number) : std::runtime_error("bad pattern"), Number(number) {}
    int Number;
};

// The PCRE2 form of a dialect pattern, to be compiled in 16-bit mode without UTF, with
// PCRE2_ALT_BSUX, PCRE2_ALLOW_EMPTY_CLASS, PCRE2_MATCH_UNSET_BACKREF and PCRE2_DOLLAR_ENDONLY
// and PCRE2_UCP (for case folding beyond ASCII; the dialect's \d, \w, \s and \b are spelled
// out here). Line anchors of `multiline` are rewritten too, so PCRE2_MULTILINE is never set.
// Throws EJsPatternError.
std::u16string TranslateJsPattern(std::u16string_view pattern, bool multiline);

} // namespace lc
