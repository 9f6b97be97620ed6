// The file-name test the batch engine applies to every candidate path, and the global matcher.
#pragma once

#include <string>
#include <string_view>

namespace lc {

// Accepts everything; the program installs a regex-backed TqmMatch as Matcher at start-up.
class TqmMatchBase {
public:
    virtual ~TqmMatchBase() = default;
    // Whether Pattern accepts Input (a full path); here always true.
    virtual bool IsMatch(std::string_view input, std::string_view pattern) const;
    // Why Pattern cannot be used, or empty when it can; here always empty.
    virtual std::string PatternError(std::string_view pattern) const;
    // IsMatch for a filter that must not widen: when the test cannot be made (an engine
    // failure such as its match limit), false with the reason in `failure`.
    virtual bool MatchOrFail(std::string_view input, std::string_view pattern,
                             std::string& failure) const;
};

// The one matcher of the process, set at start-up and cleared at exit; null accepts every file.
extern TqmMatchBase* Matcher;

} // namespace lc
