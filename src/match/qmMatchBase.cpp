// The file-name test the batch engine applies to every candidate path, and the global matcher.
#include "match/qmMatchBase.h"

namespace lc {

TqmMatchBase* Matcher = nullptr;

bool TqmMatchBase::IsMatch(std::string_view, std::string_view) const {
    return true;
}

std::string TqmMatchBase::PatternError(std::string_view) const {
    return {};
}

bool TqmMatchBase::MatchOrFail(std::string_view input, std::string_view pattern,
                               std::string&) const {
    return IsMatch(input, pattern);
}

} // namespace lc
