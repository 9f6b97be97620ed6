// The regular-expression service: compiled patterns, matches and their collections.
#include "match/VBScriptRegex.h"

#include "match/RegexEngine.h"
#include "match/RegexReplace.h"
#include "platform/qmText.h"

#include <utility>
#include <vector>

namespace lc {

namespace {

// The subject and every match found in it, shared by a collection and the matches taken
// from it, so that each outlives the regex that produced it.
struct MatchResults {
    std::u16string Subject;
    std::vector<MatchOffsets> Matches;
};

// With `global` every match, else at most the first. After an empty match the search moves on
// by one code unit, as the dialect's lastIndex does.
void FindMatches(const CompiledPattern& pattern, std::u16string_view subject, bool global,
                 std::vector<MatchOffsets>& out) {
    std::size_t start = 0;
    MatchOffsets offsets;
    while (start <= subject.size() && pattern.Search(subject, start, offsets)) {
        out.push_back(offsets);
        if (!global)
            return;
        start = offsets[1] == offsets[0] ? offsets[1] + 1 : offsets[1];
    }
}

std::string Slice(std::u16string_view subject, std::size_t begin, std::size_t end) {
    return Utf16ToUtf8(subject.substr(begin, end - begin));
}

class TSubMatches : public ISubMatches {
public:
    TSubMatches(std::shared_ptr<const MatchResults> results, std::size_t match)
        : FResults(std::move(results)), FMatch(match) {}

    int Count() const override { return int(Offsets().size() / 2) - 1; }

    std::optional<std::string> Item(int index) const override {
        if (index < 0 || index >= Count())
            throw std::out_of_range("submatch index out of range");
        const std::size_t begin = Offsets()[2 * std::size_t(index) + 2];
        if (begin == kUnsetOffset)
            return std::nullopt;
        return Slice(FResults->Subject, begin, Offsets()[2 * std::size_t(index) + 3]);
    }

private:
    const MatchOffsets& Offsets() const { return FResults->Matches[FMatch]; }

    std::shared_ptr<const MatchResults> FResults;
    std::size_t FMatch;
};

class TMatch : public IMatch {
public:
    TMatch(std::shared_ptr<const MatchResults> results, std::size_t match)
        : FResults(std::move(results)), FMatch(match) {}

    std::string Value() const override {
        return Slice(FResults->Subject, Offsets()[0], Offsets()[1]);
    }
    int FirstIndex() const override { return int(Offsets()[0]); }
    int Length() const override { return int(Offsets()[1] - Offsets()[0]); }
    std::shared_ptr<ISubMatches> SubMatches() const override {
        return std::make_shared<TSubMatches>(FResults, FMatch);
    }

private:
    const MatchOffsets& Offsets() const { return FResults->Matches[FMatch]; }

    std::shared_ptr<const MatchResults> FResults;
    std::size_t FMatch;
};

class TMatchCollection : public IMatchCollection {
public:
    explicit TMatchCollection(std::shared_ptr<const MatchResults> results)
        : FResults(std::move(results)) {}

    int Count() const override { return int(FResults->Matches.size()); }
    std::shared_ptr<IMatch> Item(int index) const override {
        if (index < 0 || index >= Count())
            throw std::out_of_range("match index out of range");
        return std::make_shared<TMatch>(FResults, std::size_t(index));
    }

private:
    std::shared_ptr<const MatchResults> FResults;
};

class TRegex : public IRegex {
public:
    TRegex(std::string_view pattern, TRegexOptions options)
        : FPattern(pattern), FOptions(options), FCompiled(CachedPattern(pattern, options)) {}

    std::string Pattern() const override { return FPattern; }
    bool IgnoreCase() const override { return (FOptions & rxIgnoreCase) != 0; }
    bool Multiline() const override { return (FOptions & rxMultiline) != 0; }

    bool IsMatch(std::string_view input) override { return FCompiled->Test(Utf8ToUtf16(input)); }

    std::shared_ptr<IMatchCollection> MatchFirst(std::string_view input) override {
        return Execute(input, false);
    }
    std::shared_ptr<IMatchCollection> Matches(std::string_view input) override {
        return Execute(input, true);
    }
    std::string ReplaceFirst(std::string_view input, std::string_view replacement) override {
        return Replace(input, replacement, false);
    }
    std::string ReplaceAll(std::string_view input, std::string_view replacement) override {
        return Replace(input, replacement, true);
    }

private:
    std::shared_ptr<IMatchCollection> Execute(std::string_view input, bool global) {
        auto results = std::make_shared<MatchResults>();
        results->Subject = Utf8ToUtf16(input);
        FindMatches(*FCompiled, results->Subject, global, results->Matches);
        return std::make_shared<TMatchCollection>(std::move(results));
    }

    std::string Replace(std::string_view input, std::string_view replacement, bool global) {
        const std::u16string subject = Utf8ToUtf16(input);
        std::vector<MatchOffsets> matches;
        FindMatches(*FCompiled, subject, global, matches);
        if (matches.empty())
            return std::string(input);
        const std::u16string replacement16 = Utf8ToUtf16(replacement);
        std::u16string out;
        std::size_t done = 0;
        for (const MatchOffsets& match : matches) {
            out.append(subject, done, match[0] - done);
            AppendReplacement(out, replacement16, subject, match, *FCompiled);
            done = match[1];
        }
        out.append(subject, done);
        return Utf16ToUtf8(out);
    }

    std::string FPattern;
    TRegexOptions FOptions;
    std::shared_ptr<const CompiledPattern> FCompiled;
};

} // namespace

std::shared_ptr<IRegex> Regex::New(std::string_view pattern, TRegexOptions options) {
    return std::make_shared<TRegex>(pattern, options);
}

bool Regex::IsMatch(std::string_view pattern, TRegexOptions options, std::string_view input) {
    return CachedPattern(pattern, options)->Test(Utf8ToUtf16(input));
}

std::string Regex::Replace(std::string_view pattern, std::string_view input,
                           std::string_view replacement) {
    return New(pattern, 0)->ReplaceFirst(input, replacement);
}

} // namespace lc
