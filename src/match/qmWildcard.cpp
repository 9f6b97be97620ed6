// File masks such as "*.rtf" turned into regular expressions, and tested on file names.
#include "match/qmWildcard.h"

#include "match/VBScriptRegex.h"
#include "platform/qmText.h"
#include "platform/qmThreadOwn.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lc {

std::string WildcardToPattern(std::string_view mask) {
    // The order matters: "." goes first, so the dots that "*" and "?" bring stay wildcards.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kSteps{{
        {".", "\\."},
        {"*", ".*"},
        {"?", ".?"},
        {"+", "\\+"},
        {"^", "\\^"},
        {"$", "\\$"},
        {"(", "\\("},
        {")", "\\)"},
        {"[", "\\["},
        {"]", "\\]"},
        {"{", "\\{"},
        {"}", "\\}"},
    }};
    std::string pattern(mask);
    for (const auto& [from, to] : kSteps)
        pattern = ReplaceAll(pattern, from, to);
    return pattern + "$";
}

namespace {

// One character of a UTF-8 text: its lead byte and continuation bytes.
size_t CharLength(std::string_view s, size_t at) {
    size_t n = 1;
    while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// The characters that the pattern service takes for one another without regard to case even
// though one of them is outside ASCII (K and the Kelvin sign, s and the long s).
bool FoldsBeyondAscii(char c) {
    const char f = FoldAscii(c);
    return f == 'k' || f == 's';
}

// The answers a thread has had for pairs of characters.
struct TqmKnownPairs {
    std::unordered_map<uint32_t, bool> Known;
};

// Two single characters compared as the filter compares them: by the pattern service, which
// folds case by Unicode. Each pair is asked once per thread; names repeat their letters.
bool SameCharIgnoringCase(std::string_view a, std::string_view b) {
    const std::u16string ua = Utf8ToUtf16(a);
    const std::u16string ub = Utf8ToUtf16(b);
    // Outside the basic plane the service compares code units, which fold to nothing else;
    // bytes that are no UTF-8 all read as U+FFFD, yet are not one another.
    if (ua.size() != 1 || ub.size() != 1 || ua[0] == u'\uFFFD' || ub[0] == u'\uFFFD')
        return false;
    std::unordered_map<uint32_t, bool>& known = ThreadOwn<TqmKnownPairs>().Known;
    const uint32_t key = (uint32_t(ua[0]) << 16) | ub[0];
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "^\\u%04X$", unsigned(ua[0]));
    bool same = false;
    try {
        same = Regex::IsMatch(pattern, rxIgnoreCase, b);
    } catch (...) {
        // Without the service the characters are only themselves.
    }
    // A name of thousands of distinct characters must not grow this without end.
    if (known.size() >= 4096)
        known.clear();
    known.emplace(key, same);
    return same;
}

bool SameChar(std::string_view a, std::string_view b) {
    if (a.size() == 1 && b.size() == 1) {
        if (FoldAscii(a[0]) == FoldAscii(b[0]))
            return true;
        if (IsAscii(a[0]) && IsAscii(b[0]))
            return false;
    }
    if (a == b)
        return true;
    if (a.size() == 1 && !FoldsBeyondAscii(a[0]))
        return false;
    if (b.size() == 1 && !FoldsBeyondAscii(b[0]))
        return false;
    return SameCharIgnoringCase(a, b);
}

} // namespace

bool NameMatchesMask(std::string_view name, std::string_view mask) {
    if (mask == "*.*")
        return true;
    // The usual mask, '*' and an ASCII ending such as "*.rtf", is a test of the name's end:
    // ASCII bytes are characters of their own, so the ending's characters are the name's last
    // ones. This is most of a search's time on a tree of small documents.
    if (const std::string_view ending = mask.substr(mask.empty() ? 0 : 1);
        mask.starts_with('*') && std::ranges::all_of(ending, [](char c) {
            return c != '*' && c != '?' && IsAscii(c) && !FoldsBeyondAscii(c);
        }))
        return name.size() >= ending.size() &&
               std::ranges::equal(ending, name.substr(name.size() - ending.size()),
                                  [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    // The mask as a small automaton: `on[i]` says the name read so far can end before mask[i].
    std::vector<char> on(mask.size() + 1, 0);
    std::vector<char> next(mask.size() + 1, 0);
    const auto close = [&](std::vector<char>& states) {
        for (size_t i = 0; i < mask.size(); ++i)
            if (states[i] && (mask[i] == '*' || mask[i] == '?'))
                states[i + 1] = 1;
    };
    on[0] = 1;
    close(on);
    for (size_t at = 0; at < name.size();) {
        const size_t len = CharLength(name, at);
        const std::string_view ch = name.substr(at, len);
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t i = 0; i < mask.size(); ++i) {
            if (!on[i])
                continue;
            size_t to = i + 1;
            if (mask[i] == '*') {
                to = i;
            } else if (mask[i] != '?') {
                const size_t mlen = CharLength(mask, i);
                if (!SameChar(mask.substr(i, mlen), ch))
                    continue;
                to = i + mlen;
            }
            next[to] = 1;
            any = true;
        }
        if (!any)
            return false;
        close(next);
        on.swap(next);
        at += len;
    }
    return on[mask.size()] != 0;
}

} // namespace lc
