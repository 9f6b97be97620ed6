// The regular-expression service: compiled patterns, tests, replacement and the engine's errors.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lc {

// A set of the two flags below, one byte as the callers store it.
using TRegexOptions = std::uint8_t;
inline constexpr TRegexOptions rxIgnoreCase = 1;
inline constexpr TRegexOptions rxMultiline = 2;

// A failed regular-expression operation. ErrorCode is the full HRESULT-style code whose low
// 16 bits are the engine error number (5017 to 5021 for a bad pattern).
class ERegexException : public std::runtime_error {
public:
    ERegexException(const std::string& message, std::int32_t errorCode)
        : std::runtime_error(message), ErrorCode(errorCode) {}

    // The exception for an engine error: the table's English message when the low 16 bits of
    // `errorCode` are in the table, else the engine's own message.
    static ERegexException FromEngineError(std::int32_t errorCode,
                                           const std::string& engineMessage);

    std::int32_t ErrorCode;
};

// One compiled pattern. Not for use by two threads at once; each operation that matches
// raises ERegexException for a bad pattern.
class IRegex {
public:
    virtual ~IRegex() = default;
    virtual std::string Pattern() const = 0;
    virtual bool IgnoreCase() const = 0;
    virtual bool Multiline() const = 0;
    virtual bool IsMatch(std::string_view input) = 0;
    // The input with its first match replaced; the replacement follows the dialect: $1..$99,
    // $<name>, $&, $`, $' and $$.
    virtual std::string ReplaceFirst(std::string_view input, std::string_view replacement) = 0;
};

// Entry points; all of them may be called from any thread without preparation.
class Regex {
public:
    Regex() = delete;
    // Never throws for a bad pattern: the first matching operation reports it.
    static std::shared_ptr<IRegex> New(std::string_view pattern, TRegexOptions options);
    // True when the pattern matches anywhere in the input.
    static bool IsMatch(std::string_view pattern, TRegexOptions options, std::string_view input);
    // The input with its first match replaced; case-sensitive, single-line.
    static std::string Replace(std::string_view pattern, std::string_view input,
                               std::string_view replacement);
};

struct TVBScriptErrRec {
    std::int32_t Code;
    const char* Message;
};

// The 43 engine error numbers with their English messages, sorted by message.
extern const TVBScriptErrRec VBScriptErrorTable[43];

// The message of an engine error number, or the empty string.
std::string LookupVBScriptError(std::int32_t code);

} // namespace lc
