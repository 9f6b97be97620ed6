// Expansion of the dialect's replacement texts ($1..$99, $<name>, $&, $`, $' and $$).
#include "match/RegexReplace.h"

namespace lc {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

void AppendGroup(std::u16string& out, std::u16string_view subject, const MatchOffsets& match,
                 int group) {
    const std::size_t begin = match[2 * std::size_t(group)];
    if (begin != kUnsetOffset)
        out.append(subject.substr(begin, match[2 * std::size_t(group) + 1] - begin));
}

// Length of a "$n" or "$nn" reference at `text` (just past the "$") and its group, or 0 when
// the digits name no group and stay literal. Two digits win when they name a group.
std::size_t GroupReference(std::u16string_view text, int groupCount, int& group) {
    if (text.empty() || !IsDigit(text[0]))
        return 0;
    const int one = text[0] - u'0';
    if (text.size() > 1 && IsDigit(text[1])) {
        const int two = one * 10 + (text[1] - u'0');
        if (two >= 1 && two <= groupCount) {
            group = two;
            return 2;
        }
    }
    if (one >= 1 && one <= groupCount) {
        group = one;
        return 1;
    }
    return 0;
}

} // namespace

void AppendReplacement(std::u16string& out, std::u16string_view replacement,
                       std::u16string_view subject, const MatchOffsets& match,
                       const CompiledPattern& pattern) {
    std::size_t i = 0;
    while (i < replacement.size()) {
        const std::size_t dollar = replacement.find(u'$', i);
        if (dollar == std::u16string_view::npos || dollar + 1 == replacement.size()) {
            out.append(replacement.substr(i));
            return;
        }
        out.append(replacement.substr(i, dollar - i));
        i = dollar + 1;
        const char16_t c = replacement[i];
        int group = 0;
        if (c == u'$') {
            out += u'$';
            ++i;
        } else if (c == u'&') {
            AppendGroup(out, subject, match, 0);
            ++i;
        } else if (c == u'`') {
            out.append(subject.substr(0, match[0]));
            ++i;
        } else if (c == u'\'') {
            out.append(subject.substr(match[1]));
            ++i;
        } else if (const std::size_t length =
                       GroupReference(replacement.substr(i), pattern.GroupCount(), group)) {
            AppendGroup(out, subject, match, group);
            i += length;
        } else if (c == u'<' && pattern.HasNamedGroups() &&
                   replacement.find(u'>', i) != std::u16string_view::npos) {
            // A name that is no group gives the empty text, as an unset group does.
            const std::size_t close = replacement.find(u'>', i);
            if (const int named = pattern.GroupNumber(replacement.substr(i + 1, close - i - 1)))
                AppendGroup(out, subject, match, named);
            i = close + 1;
        } else {
            out += u'$';
        }
    }
}

} // namespace lc
