// Rewrites a pattern of the JavaScript dialect into PCRE2 syntax with the same meaning.
#include "match/JsPattern.h"

#include "platform/qmText.h"

#include <algorithm>
#include <vector>

namespace lc {

namespace {

constexpr int kSyntaxError = 5017;
constexpr int kUnexpectedQuantifier = 5018;
constexpr int kExpectedBracket = 5019;
constexpr int kInvalidRange = 5021;

struct Range {
    char16_t Lo;
    char16_t Hi;
};
using CharSet = std::vector<Range>;

// The dialect's own sets: \d and \w are ASCII, \s is Unicode white space and line ends.
const CharSet kDigits{{u'0', u'9'}};
const CharSet kWord{{u'0', u'9'}, {u'A', u'Z'}, {u'_', u'_'}, {u'a', u'z'}};
const CharSet kSpace{{0x09, 0x0D},     {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680},
                     {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F},
                     {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};

// Sorted, disjoint ranges in; their complement over all UTF-16 code units out.
CharSet Complement(const CharSet& set) {
    CharSet out;
    char32_t next = 0;
    for (const Range& r : set) {
        if (r.Lo > next)
            out.push_back({char16_t(next), char16_t(r.Lo - 1)});
        next = char32_t(r.Hi) + 1;
    }
    if (next <= 0xFFFF)
        out.push_back({char16_t(next), 0xFFFF});
    return out;
}

const CharSet* ShorthandSet(char16_t c) {
    static const CharSet notDigits = Complement(kDigits);
    static const CharSet notWord = Complement(kWord);
    static const CharSet notSpace = Complement(kSpace);
    switch (c) {
    case u'd':
        return &kDigits;
    case u'D':
        return &notDigits;
    case u'w':
        return &kWord;
    case u'W':
        return &notWord;
    case u's':
        return &kSpace;
    case u'S':
        return &notSpace;
    default:
        return nullptr;
    }
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsOctal(char16_t c) {
    return c >= u'0' && c <= u'7';
}

// Every code unit is written as \uXXXX (PCRE2_ALT_BSUX) unless it is a plain letter or digit,
// so no character of the input can take a PCRE2-only meaning.
void EmitUnit(std::u16string& out, char16_t c) {
    if (IsDigit(c) || IsAsciiLetter(c)) {
        out += c;
        return;
    }
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    out += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(c >> shift) & 0xF];
}

void EmitRanges(std::u16string& out, const CharSet& set) {
    for (const Range& r : set) {
        EmitUnit(out, r.Lo);
        if (r.Hi != r.Lo) {
            out += u'-';
            EmitUnit(out, r.Hi);
        }
    }
}

// Case folding is switched off around the dialect's sets: they are closed under its own case
// mapping already, and PCRE2's Unicode folding would add U+212A and U+017F to \w.
void EmitSet(std::u16string& out, const CharSet& set) {
    out += u"(?-i:[";
    EmitRanges(out, set);
    out += u"])";
}

class Translator {
public:
    Translator(std::u16string_view pattern, bool multiline) : P(pattern), Multiline(multiline) {}

    std::u16string Run() {
        CountGroups();
        while (I < P.size())
            Step();
        return std::move(Out);
    }

private:
    struct ClassAtom {
        const CharSet* Set; // null for a single unit
        char16_t Unit;
    };

    std::u16string_view P;
    bool Multiline;
    size_t I = 0;
    std::u16string Out;
    long GroupCount = 0;
    bool HasNamedGroups = false;
    std::vector<std::pair<std::u16string_view, long>> GroupNames;
    struct OpenGroup {
        long Number; // 0 for a group that captures nothing
        bool Lookbehind;
    };
    // The groups around the current position, innermost last.
    std::vector<OpenGroup> OpenGroups;
    long GroupsOpened = 0;
    // False where the dialect has nothing to repeat: at the start, after "(" or "|", after an
    // assertion and after a quantifier.
    bool CanQuantify = false;

    // The dialect decides between back-reference and octal escape by the number of groups in
    // the whole pattern, so they are counted before anything is translated.
    void CountGroups() {
        for (size_t i = 0; i < P.size(); ++i) {
            if (P[i] == u'\\') {
                ++i;
            } else if (P[i] == u'[') {
                for (++i; i < P.size() && P[i] != u']'; ++i)
                    if (P[i] == u'\\')
                        ++i;
            } else if (P[i] == u'(') {
                if (i + 1 >= P.size() || P[i + 1] != u'?') {
                    ++GroupCount;
                } else if (i + 3 < P.size() && P[i + 2] == u'<' && P[i + 3] != u'=' &&
                           P[i + 3] != u'!') {
                    ++GroupCount;
                    HasNamedGroups = true;
                    const size_t close = P.find(u'>', i + 3);
                    if (close != std::u16string_view::npos)
                        GroupNames.emplace_back(P.substr(i + 3, close - i - 3), GroupCount);
                }
            }
        }
    }

    char16_t At(size_t i) const { return i < P.size() ? P[i] : 0; }

    void Step() {
        const char16_t c = P[I];
        switch (c) {
        case u'\\':
            ++I;
            Escape();
            return;
        case u'[':
            ++I;
            Class();
            CanQuantify = true;
            return;
        case u'(':
            Group();
            CanQuantify = false;
            return;
        case u')':
            CloseGroup();
            return;
        case u'|':
            Take(u"|", false);
            return;
        case u'*':
        case u'+':
        case u'?':
            Quantifier(1);
            return;
        case u'{':
            if (const size_t len = BracedQuantifierLength())
                Quantifier(len);
            else
                Literal(c);
            return;
        case u'.':
            Take(u"[^\\u000a\\u000d\\u2028\\u2029]", true);
            return;
        case u'^':
            Take(Multiline ? u"(?<![^\\u000a\\u000d\\u2028\\u2029])" : u"^", false);
            return;
        case u'$':
            Take(Multiline ? u"(?![^\\u000a\\u000d\\u2028\\u2029])" : u"$", false);
            return;
        default:
            Take(std::u16string_view(&P[I], 1), true);
            return;
        }
    }

    // Replaces the one pattern unit at I by `text`.
    void Take(std::u16string_view text, bool canQuantify) {
        Out += text;
        ++I;
        CanQuantify = canQuantify;
    }

    void CloseGroup() {
        // The dialect repeats lookaheads but not lookbehinds.
        const bool lookbehind = !OpenGroups.empty() && OpenGroups.back().Lookbehind;
        if (!OpenGroups.empty())
            OpenGroups.pop_back();
        Take(u")", !lookbehind);
    }

    void Literal(char16_t unit) {
        EmitUnit(Out, unit);
        ++I;
        CanQuantify = true;
    }

    void Quantifier(size_t length) {
        if (!CanQuantify)
            throw EJsPatternError(kUnexpectedQuantifier);
        Out.append(P.substr(I, length));
        I += length;
        if (At(I) == u'?') {
            Out += u'?';
            ++I;
        }
        CanQuantify = false;
    }

    // Length of "{n}", "{n,}" or "{n,m}" at I, or 0 when the brace is a literal.
    size_t BracedQuantifierLength() const {
        size_t j = I + 1;
        const size_t first = j;
        while (IsDigit(At(j)))
            ++j;
        if (j == first)
            return 0;
        if (At(j) == u',') {
            ++j;
            while (IsDigit(At(j)))
                ++j;
        }
        return At(j) == u'}' ? j + 1 - I : 0;
    }

    void Group() {
        if (At(I + 1) != u'?') {
            OpenGroups.push_back({++GroupsOpened, false});
            Out += u'(';
            ++I;
            return;
        }
        const char16_t kind = At(I + 2);
        size_t length = 0;
        if (kind == u':' || kind == u'=' || kind == u'!')
            length = 3;
        else if (kind == u'<')
            length = (At(I + 3) == u'=' || At(I + 3) == u'!') ? 4 : 3;
        if (length == 0)
            throw EJsPatternError(kSyntaxError);
        const bool named = kind == u'<' && length == 3;
        OpenGroups.push_back({named ? ++GroupsOpened : 0, kind == u'<' && length == 4});
        Out.append(P.substr(I, length));
        I += length;
    }

    void WordBoundary(bool negated) {
        static const std::u16string w = [] {
            std::u16string s = u"[";
            EmitRanges(s, kWord);
            return s + u"]";
        }();
        Out += u"(?-i:";
        if (negated)
            Out += u"(?<=" + w + u")(?=" + w + u")|(?<!" + w + u")(?!" + w + u")";
        else
            Out += u"(?<=" + w + u")(?!" + w + u")|(?<!" + w + u")(?=" + w + u")";
        Out += u")";
    }

    // I is just past a backslash outside a class.
    void Escape() {
        if (I >= P.size())
            throw EJsPatternError(kSyntaxError);
        const char16_t c = P[I];
        if (const CharSet* set = ShorthandSet(c)) {
            EmitSet(Out, *set);
            ++I;
            CanQuantify = true;
        } else if (c == u'b' || c == u'B') {
            WordBoundary(c == u'B');
            ++I;
            CanQuantify = false;
        } else if (c >= u'1' && c <= u'9' && BackReference()) {
            CanQuantify = true;
        } else if (c == u'k' && HasNamedGroups) {
            NamedReference();
            CanQuantify = true;
        } else {
            const char16_t unit = CharacterEscape(false);
            EmitUnit(Out, unit);
            CanQuantify = true;
        }
    }

    // A decimal escape is a back-reference only when the pattern has that many groups.
    bool BackReference() {
        size_t j = I;
        long number = 0;
        while (IsDigit(At(j))) {
            if (number <= GroupCount)
                number = number * 10 + (P[j] - u'0');
            ++j;
        }
        if (number > GroupCount)
            return false;
        if (IsOpen(number))
            Out += u"(?:)";
        else
            Out += u"\\g{" + std::u16string(P.substr(I, j - I)) + u"}";
        I = j;
        return true;
    }

    // The dialect sets a group's capture only when the group closes and clears it on every
    // repetition, so a reference from inside the group always matches the empty text; PCRE2
    // would fail it instead.
    bool IsOpen(long group) const {
        return std::any_of(OpenGroups.begin(), OpenGroups.end(),
                           [group](const OpenGroup& open) { return open.Number == group; });
    }

    // I is on the "k" of "\k<name>".
    void NamedReference() {
        const size_t close = At(I + 1) == u'<' ? P.find(u'>', I + 2) : std::u16string_view::npos;
        if (close != std::u16string_view::npos) {
            const std::u16string_view name = P.substr(I + 2, close - I - 2);
            for (const auto& [groupName, number] : GroupNames)
                if (groupName == name && IsOpen(number)) {
                    Out += u"(?:)";
                    I = close + 1;
                    return;
                }
        }
        // Otherwise the name follows as plain text, which PCRE2 reads the same way.
        Out += u"\\k";
        ++I;
    }

    // A character escape at I (just past the backslash); leaves I after it. Where the dialect
    // reads the backslash itself as a literal (a "\c" without a control letter), I stays on
    // the "c".
    char16_t CharacterEscape(bool inClass) {
        const char16_t c = P[I];
        switch (c) {
        case u'f':
            ++I;
            return 0x0C;
        case u'n':
            ++I;
            return 0x0A;
        case u'r':
            ++I;
            return 0x0D;
        case u't':
            ++I;
            return 0x09;
        case u'v':
            ++I;
            return 0x0B;
        case u'c': {
            const char16_t next = At(I + 1);
            if (IsAsciiLetter(next) || (inClass && (IsDigit(next) || next == u'_'))) {
                I += 2;
                return char16_t(next % 32);
            }
            return u'\\';
        }
        case u'x':
            return HexEscape(2);
        case u'u':
            return HexEscape(4);
        default:
            break;
        }
        if (IsOctal(c))
            return OctalEscape();
        if (c == u'k' && HasNamedGroups)
            throw EJsPatternError(kSyntaxError);
        ++I;
        return c;
    }

    // "\xHH" or "\uHHHH"; with fewer hex digits the letter stands for itself.
    char16_t HexEscape(size_t digits) {
        char16_t value = 0;
        for (size_t k = 1; k <= digits; ++k) {
            const int v = HexDigitValue(At(I + k));
            if (v < 0) {
                const char16_t letter = P[I];
                ++I;
                return letter;
            }
            value = char16_t(value * 16 + v);
        }
        I += digits + 1;
        return value;
    }

    // Up to three octal digits, never above \377.
    char16_t OctalEscape() {
        const size_t maxDigits = P[I] <= u'3' ? 3 : 2;
        unsigned value = 0;
        size_t n = 0;
        while (n < maxDigits && IsOctal(At(I))) {
            value = value * 8 + (P[I] - u'0');
            ++I;
            ++n;
        }
        return char16_t(value);
    }

    ClassAtom ReadClassAtom() {
        if (P[I] != u'\\')
            return {nullptr, P[I++]};
        ++I;
        if (I >= P.size())
            throw EJsPatternError(kSyntaxError);
        const char16_t c = P[I];
        if (const CharSet* set = ShorthandSet(c)) {
            ++I;
            return {set, 0};
        }
        if (c == u'b') {
            ++I;
            return {nullptr, 0x08};
        }
        return {nullptr, CharacterEscape(true)};
    }

    // Shorthand sets and single units are kept apart: the shorthands are matched without case
    // folding (see EmitSet), the rest with it.
    struct ClassItems {
        CharSet Shorthands;
        CharSet Units;
    };

    static void Add(ClassItems& items, const ClassAtom& atom) {
        if (atom.Set)
            items.Shorthands.insert(items.Shorthands.end(), atom.Set->begin(), atom.Set->end());
        else
            items.Units.push_back({atom.Unit, atom.Unit});
    }

    void EmitClass(const ClassItems& items, bool negated) {
        std::u16string units = negated ? u"[^" : u"[";
        EmitRanges(units, items.Units);
        units += u']';
        // PCRE2 fails an empty class under a quantifier that allows zero repetitions; inside a
        // group it behaves.
        if (units == u"[]")
            units = u"(?:[])";
        if (items.Shorthands.empty()) {
            Out += units;
            return;
        }
        std::u16string shorthands;
        EmitSet(shorthands, items.Shorthands);
        if (negated)
            Out += u"(?:(?!" + shorthands + u")" + units + u")";
        else if (items.Units.empty())
            Out += shorthands;
        else
            Out += u"(?:" + shorthands + u"|" + units + u")";
    }

    // I is just past "[". A range with a shorthand at either end is, as the dialect has it,
    // the union of both ends and "-".
    void Class() {
        const bool negated = At(I) == u'^';
        if (negated)
            ++I;
        ClassItems items;
        for (;;) {
            if (I >= P.size())
                throw EJsPatternError(kExpectedBracket);
            if (P[I] == u']') {
                ++I;
                break;
            }
            const ClassAtom first = ReadClassAtom();
            if (At(I) == u'-' && I + 1 < P.size() && P[I + 1] != u']') {
                ++I;
                const ClassAtom last = ReadClassAtom();
                if (first.Set || last.Set) {
                    Add(items, first);
                    Add(items, {nullptr, u'-'});
                    Add(items, last);
                } else if (first.Unit > last.Unit) {
                    throw EJsPatternError(kInvalidRange);
                } else {
                    items.Units.push_back({first.Unit, last.Unit});
                }
            } else {
                Add(items, first);
            }
        }
        // "[]" and "[^]" keep their dialect meaning through PCRE2_ALLOW_EMPTY_CLASS.
        EmitClass(items, negated);
    }
};

} // namespace

std::u16string TranslateJsPattern(std::u16string_view pattern, bool multiline) {
    return Translator(pattern, multiline).Run();
}

} // namespace lc
