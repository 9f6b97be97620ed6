// Dialect patterns compiled by PCRE2 and run over UTF-16 text, with a per-thread cache.
#pragma once

#include "match/VBScriptRegex.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_16;

namespace lc {

// Start and end of the whole match, then of each group, in UTF-16 units; kUnsetOffset for a
// group that took no part.
using MatchOffsets = std::vector<std::size_t>;
inline constexpr std::size_t kUnsetOffset = ~std::size_t(0);

// A compiled pattern. Immutable after construction, so one object may serve several threads.
class CompiledPattern {
public:
    // Never throws for a bad pattern; Check() reports it. `jit`: also compile it to machine
    // code, which pays only when it is matched many times.
    CompiledPattern(std::string_view pattern, TRegexOptions options, bool jit = true);
    ~CompiledPattern();
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;

    // Throws the ERegexException of a pattern that did not compile.
    void Check() const;
    int GroupCount() const { return FGroupCount; }
    bool HasNamedGroups() const { return !FNames.empty(); }
    // The group of that name, or 0 when there is none.
    int GroupNumber(std::u16string_view name) const;

    // The first match at or after `start`, into `offsets`; false when there is none.
    // Throws ERegexException when the engine gives up (match limit, memory).
    bool Search(std::u16string_view subject, std::size_t start, MatchOffsets& offsets) const;
    bool Test(std::u16string_view subject) const;

private:
    int Run(std::u16string_view subject, std::size_t start) const;

    pcre2_real_code_16* FCode = nullptr;
    std::optional<ERegexException> FError;
    int FGroupCount = 0;
    std::vector<std::pair<std::u16string, int>> FNames;
};

// The compiled form of a pattern with these options, from the calling thread's cache;
// compiled to machine code once the thread has asked for it often.
std::shared_ptr<const CompiledPattern> CachedPattern(std::string_view pattern,
                                                     TRegexOptions options);

} // namespace lc
