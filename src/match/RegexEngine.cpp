// Dialect patterns compiled by PCRE2 and run over UTF-16 text, with a per-thread cache.
#define PCRE2_CODE_UNIT_WIDTH 16
#include "match/RegexEngine.h"

#include "match/JsPattern.h"
#include "platform/qmText.h"
#include "platform/qmThreadOwn.h"

#include <cstdint>
#include <pcre2.h>
#include <unordered_map>

namespace lc {

namespace {

// Engine errors travel as HRESULTs of the scripting facility with the number in the low word.
constexpr std::uint32_t kScriptFacility = 0x800A0000u;
// E_FAIL: its low word (16389) is no table entry, so the exception keeps PCRE2's own text.
constexpr std::int32_t kEngineFailure = std::int32_t(0x80004005u);
constexpr int kOutOfMemory = 7;

ERegexException NumberedError(int number) {
    return ERegexException::FromEngineError(std::int32_t(kScriptFacility | std::uint32_t(number)),
                                            {});
}

int PatternErrorNumber(int pcreError) {
    switch (pcreError) {
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
    case PCRE2_ERROR_QUANTIFIER_INVALID:
        return 5018;
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
        return 5019;
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
        return 5020;
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
    case PCRE2_ERROR_CLASS_INVALID_RANGE:
        return 5021;
    default:
        return 5017;
    }
}

ERegexException MatchError(int rc) {
    if (rc == PCRE2_ERROR_NOMEMORY)
        return NumberedError(kOutOfMemory);
    PCRE2_UCHAR16 buffer[256];
    const int length = pcre2_get_error_message_16(rc, buffer, 256);
    const std::u16string_view text(reinterpret_cast<const char16_t*>(buffer),
                                   length > 0 ? std::size_t(length) : 0);
    return ERegexException::FromEngineError(kEngineFailure, Utf16ToUtf8(text));
}

PCRE2_SPTR16 AsPcre(const char16_t* text) {
    return reinterpret_cast<PCRE2_SPTR16>(text);
}

// Match data, match context and JIT stack of the calling thread: the callers prepare nothing,
// and no two threads ever share them.
class ThreadScratch {
public:
    ThreadScratch() {
        FContext = pcre2_match_context_create_16(nullptr);
        // Deeply nested patterns need more than the 32 KiB JIT stack taken by default.
        FStack = pcre2_jit_stack_create_16(32 * 1024, 1024 * 1024, nullptr);
        if (FContext && FStack)
            pcre2_jit_stack_assign_16(FContext, nullptr, FStack);
    }
    ~ThreadScratch() {
        pcre2_match_data_free_16(FData);
        pcre2_jit_stack_free_16(FStack);
        pcre2_match_context_free_16(FContext);
    }
    ThreadScratch(const ThreadScratch&) = delete;
    ThreadScratch& operator=(const ThreadScratch&) = delete;

    pcre2_match_data_16* Data(std::uint32_t pairs) {
        if (pairs > FPairs) {
            pcre2_match_data_free_16(FData);
            FData = pcre2_match_data_create_16(pairs, nullptr);
            FPairs = FData ? pairs : 0;
        }
        if (!FData)
            throw NumberedError(kOutOfMemory);
        return FData;
    }
    pcre2_match_context_16* Context() const { return FContext; }

private:
    pcre2_match_data_16* FData = nullptr;
    std::uint32_t FPairs = 0;
    pcre2_match_context_16* FContext = nullptr;
    pcre2_jit_stack_16* FStack = nullptr;
};

// The batch filter asks about the same two patterns for every file; a bound keeps a thread
// that sees many patterns from growing without end.
constexpr std::size_t kCacheLimit = 256;

// Compiling to machine code costs as much as a few dozen interpreted matches of a file
// name (and, the first time, executable memory): a console run of one document asks once.
constexpr unsigned kJitAfterUses = 32;

struct PatternCacheEntry {
    std::shared_ptr<const CompiledPattern> Pattern;
    unsigned Uses = 0;
};

struct PatternCache {
    std::unordered_map<std::string, PatternCacheEntry> Entries;
    std::string Key;
};

} // namespace

CompiledPattern::CompiledPattern(std::string_view pattern, TRegexOptions options, bool jit) {
    std::u16string translated;
    try {
        translated = TranslateJsPattern(Utf8ToUtf16(pattern), (options & rxMultiline) != 0);
    } catch (const EJsPatternError& e) {
        FError = NumberedError(e.Number);
        return;
    }
    std::uint32_t flags = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF |
                          PCRE2_DOLLAR_ENDONLY | PCRE2_UCP | PCRE2_NEVER_UTF;
    if (options & rxIgnoreCase)
        flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    FCode = pcre2_compile_16(AsPcre(translated.data()), translated.size(), flags, &error, &offset,
                             nullptr);
    if (!FCode) {
        FError = NumberedError(PatternErrorNumber(error));
        return;
    }
    // PCRE2 10.42's JIT compares back-references without regard to case only within ASCII
    // when UTF is off, so such patterns stay with the interpreter. Where JIT is missing,
    // pcre2_match falls back to the interpreter by itself.
    std::uint32_t backReferences = 0;
    pcre2_pattern_info_16(FCode, PCRE2_INFO_BACKREFMAX, &backReferences);
    if (jit && (!(options & rxIgnoreCase) || backReferences == 0))
        pcre2_jit_compile_16(FCode, PCRE2_JIT_COMPLETE);

    std::uint32_t groups = 0;
    pcre2_pattern_info_16(FCode, PCRE2_INFO_CAPTURECOUNT, &groups);
    FGroupCount = int(groups);
    std::uint32_t nameCount = 0;
    std::uint32_t entrySize = 0;
    PCRE2_SPTR16 table = nullptr;
    pcre2_pattern_info_16(FCode, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info_16(FCode, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info_16(FCode, PCRE2_INFO_NAMETABLE, &table);
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        const PCRE2_SPTR16 entry = table + std::size_t(i) * entrySize;
        FNames.emplace_back(reinterpret_cast<const char16_t*>(entry + 1), int(entry[0]));
    }
}

CompiledPattern::~CompiledPattern() {
    pcre2_code_free_16(FCode);
}

void CompiledPattern::Check() const {
    if (FError)
        throw *FError;
}

int CompiledPattern::GroupNumber(std::u16string_view name) const {
    for (const auto& [n, number] : FNames)
        if (n == name)
            return number;
    return 0;
}

int CompiledPattern::Run(std::u16string_view subject, std::size_t start) const {
    Check();
    ThreadScratch& scratch = ThreadOwn<ThreadScratch>();
    pcre2_match_data_16* data = scratch.Data(std::uint32_t(FGroupCount) + 1);
    const int rc = pcre2_match_16(FCode, AsPcre(subject.data()), subject.size(), start, 0, data,
                                  scratch.Context());
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH)
        throw MatchError(rc);
    return rc;
}

bool CompiledPattern::Search(std::u16string_view subject, std::size_t start,
                             MatchOffsets& offsets) const {
    if (Run(subject, start) < 0)
        return false;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(ThreadOwn<ThreadScratch>().Data(0));
    offsets.assign(ovector, ovector + 2 * (std::size_t(FGroupCount) + 1));
    return true;
}

bool CompiledPattern::Test(std::u16string_view subject) const {
    return Run(subject, 0) >= 0;
}

std::shared_ptr<const CompiledPattern> CachedPattern(std::string_view pattern,
                                                     TRegexOptions options) {
    PatternCache& cache = ThreadOwn<PatternCache>();
    // Reusing one key buffer keeps a cache hit free of allocations.
    cache.Key.assign(1, char(options));
    cache.Key.append(pattern);
    if (const auto it = cache.Entries.find(cache.Key); it != cache.Entries.end()) {
        PatternCacheEntry& entry = it->second;
        // A compiled pattern never changes (others may hold it): the entry gets a new one.
        if (++entry.Uses == kJitAfterUses)
            entry.Pattern = std::make_shared<const CompiledPattern>(pattern, options, true);
        return entry.Pattern;
    }
    if (cache.Entries.size() >= kCacheLimit)
        cache.Entries.clear();
    auto compiled = std::make_shared<const CompiledPattern>(pattern, options, false);
    cache.Entries.emplace(cache.Key, PatternCacheEntry{compiled, 0});
    return compiled;
}

} // namespace lc
