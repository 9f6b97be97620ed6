// The batch's file-name filter: the source mask, then the optional extra pattern.
#include "match/qmFileFilter.h"

#include "match/qmWildcard.h"
#include "platform/qmThreadOwn.h"

#include <string>

namespace lc {

namespace {

// The last mask a thread filtered with, and its pattern.
struct TqmLastMask {
    std::string Mask;
    std::string Pattern = WildcardToPattern(Mask);
};

} // namespace

bool AcceptsPath(const TqmMatchBase* matcher, std::string_view path, std::string_view fileMask,
                 std::string_view extraPattern, std::string* failure) {
    if (!matcher)
        return true;
    // A search asks with the same mask for every file; turning it into a pattern once per
    // thread keeps the per-file work to the matching itself.
    TqmLastMask& last = ThreadOwn<TqmLastMask>();
    if (fileMask != last.Mask) {
        last.Mask = fileMask;
        last.Pattern = WildcardToPattern(fileMask);
    }
    if (!matcher->IsMatch(path, last.Pattern))
        return false;
    if (extraPattern.empty())
        return true;
    std::string reason;
    const bool match = matcher->MatchOrFail(path, extraPattern, reason);
    if (failure && !reason.empty())
        *failure = "Left out: the RegExt filter could not test this path. " + reason;
    return match;
}

std::string ExtraPatternError(const TqmMatchBase* matcher, std::string_view extraPattern) {
    if (!matcher || extraPattern.empty())
        return {};
    const std::string error = matcher->PatternError(extraPattern);
    if (error.empty())
        return {};
    return "The RegExt pattern \"" + PatternForMessage(extraPattern) + "\" is not valid: " + error;
}

std::string PatternForMessage(std::string_view pattern) {
    constexpr size_t kWhole = 80;
    constexpr size_t kStart = 60;
    if (pattern.size() <= kWhole)
        return std::string(pattern);
    // Cut before a character, not inside one.
    size_t cut = kStart;
    while (cut > 0 && (static_cast<unsigned char>(pattern[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(pattern.substr(0, cut)) + "... (" + std::to_string(pattern.size()) +
           " bytes)";
}

} // namespace lc
