// The regular-expression service: compiled patterns, their tests and first-match replacement.
#include "match/VBScriptRegex.h"

#include "match/RegexEngine.h"
#include "match/RegexReplace.h"
#include "platform/qmText.h"

namespace lc {

namespace {

// Tests and replaces in UTF-8 text by converting it to UTF-16, running a compiled pattern and
// converting the result back. Each TRegex fetches its pattern from the thread's cache once, at
// construction, and shares ownership, so clearing the cache cannot invalidate it. A pattern that
// failed to compile throws only at the first match, not in the constructor.
class TRegex : public IRegex {
public:
    TRegex(std::string_view pattern, TRegexOptions options)
        : FPattern(pattern), FOptions(options), FCompiled(CachedPattern(pattern, options)) {}

    std::string Pattern() const override { return FPattern; }
    bool IgnoreCase() const override { return (FOptions & rxIgnoreCase) != 0; }
    bool Multiline() const override { return (FOptions & rxMultiline) != 0; }

    bool IsMatch(std::string_view input) override { return FCompiled->Test(Utf8ToUtf16(input)); }

    std::string ReplaceFirst(std::string_view input, std::string_view replacement) override {
        const std::u16string subject = Utf8ToUtf16(input);
        MatchOffsets match;
        if (!FCompiled->Search(subject, 0, match))
            return std::string(input);
        std::u16string out(subject, 0, match[0]);
        // Offsets count UTF-16 units, so they index subject, not input. With "b" on "abc" and
        // "[$&]", match is {1, 2} and out grows from "a" to "a[b]" to "a[b]c".
        AppendReplacement(out, Utf8ToUtf16(replacement), subject, match, *FCompiled);
        out.append(subject, match[1]);
        return Utf16ToUtf8(out);
    }

private:
    std::string FPattern;
    TRegexOptions FOptions;
    std::shared_ptr<const CompiledPattern> FCompiled;
};

} // namespace

std::shared_ptr<IRegex> Regex::New(std::string_view pattern, TRegexOptions options) {
    return std::make_shared<TRegex>(pattern, options);
}

bool Regex::IsMatch(std::string_view pattern, TRegexOptions options, std::string_view input) {
    // Asks the cache on every call, so repeated calls count towards compilation to machine code.
    return CachedPattern(pattern, options)->Test(Utf8ToUtf16(input));
}

std::string Regex::Replace(std::string_view pattern, std::string_view input,
                           std::string_view replacement) {
    return New(pattern, 0)->ReplaceFirst(input, replacement);
}

} // namespace lc
