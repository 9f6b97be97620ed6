// Field instructions that show text of their own: prompts of MACROBUTTON fields and the text
// of equation (EQ) fields.
#include "rtf/qmRtfFieldText.h"

#include <vector>

namespace lc::rtf {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimmedStart(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

// The instruction's first word, taken off `s`.
std::string_view TakeWord(std::string_view& s) {
    s = TrimmedStart(s);
    size_t end = 0;
    while (end < s.size() && !IsBlank(s[end]))
        ++end;
    const std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

bool IsWord(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 32) : word[i];
        if (c != upper[i])
            return false;
    }
    return true;
}

// Reads the text of an equation field's instruction (`\f(1,2)`, `\o\al(\s\up 12(かんじ),漢字)`).
// Nesting deeper than this is read as plain characters.
class TqmEquation {
public:
    explicit TqmEquation(std::string_view text) : FText(text) {}

    std::string Text() { return Expression(false, 0).Text; }

private:
    static constexpr int kMaxDepth = 16;

    struct TqmPart {
        std::string Text;
        // The part is one raised or lowered \s switch: the reading of a ruby.
        bool Shifted = false;
    };

    bool AtEnd() const { return FAt >= FText.size(); }
    char Peek(size_t ahead = 0) const {
        return FAt + ahead < FText.size() ? FText[FAt + ahead] : '\0';
    }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // Text up to the end, or in an argument list up to its next separator or closing bracket.
    TqmPart Expression(bool inArguments, int depth) {
        TqmPart part;
        int switches = 0;
        bool other = false;
        while (!AtEnd()) {
            const char c = Peek();
            if (inArguments && (c == ',' || c == ';' || c == ')'))
                break;
            if (c == '\\' && IsLetter(Peek(1)) && depth < kMaxDepth) {
                const TqmPart inner = Switch(depth);
                part.Text += inner.Text;
                part.Shifted = inner.Shifted;
                ++switches;
                continue;
            }
            // An escaped character (\( \, \\) stands for itself.
            if (c == '\\' && FAt + 1 < FText.size())
                ++FAt;
            part.Text += FText[FAt++];
            other = other || !IsBlank(c);
        }
        part.Shifted = part.Shifted && switches == 1 && !other;
        return part;
    }

    // One switch with its options and arguments, the backslash at FAt.
    TqmPart Switch(int depth) {
        ++FAt;
        const char name = static_cast<char>(FText[FAt++] | 0x20);
        bool shifted = false;
        // Options: \al, \up 12, \do6, \co2, ...
        for (;;) {
            while (IsBlank(Peek()))
                ++FAt;
            if (Peek() != '\\' || !IsLetter(Peek(1)))
                break;
            ++FAt;
            const size_t start = FAt;
            while (IsLetter(Peek()))
                ++FAt;
            const std::string_view option = FText.substr(start, FAt - start);
            shifted = shifted || option == "up" || option == "do";
            while (IsBlank(Peek()) || (Peek() >= '0' && Peek() <= '9'))
                ++FAt;
        }
        std::vector<TqmPart> arguments;
        if (Peek() == '(') {
            ++FAt;
            for (;;) {
                arguments.push_back(Expression(true, depth + 1));
                if (AtEnd())
                    break;
                const char separator = FText[FAt++];
                if (separator == ')')
                    break;
            }
        }
        return Combine(name, shifted, arguments);
    }

    static TqmPart Combine(char name, bool shifted, const std::vector<TqmPart>& arguments) {
        TqmPart out;
        if (name == 'f' && arguments.size() == 2) {
            out.Text = arguments[0].Text + "/" + arguments[1].Text;
        } else if (name == 'r' && !arguments.empty()) {
            // A root gives the text under it, not its degree.
            out.Text = arguments.back().Text;
        } else if (name == 'o') {
            // Overstruck text, or a ruby: the base, then the reading in parentheses.
            std::string reading;
            for (const TqmPart& a : arguments)
                (a.Shifted ? reading : out.Text) += a.Text;
            if (!reading.empty())
                out.Text += "(" + reading + ")";
        } else {
            for (const TqmPart& a : arguments)
                out.Text += a.Text;
            out.Shifted = name == 's' && shifted;
        }
        return out;
    }

    std::string_view FText;
    size_t FAt = 0;
};

} // namespace

std::optional<std::string> EmptyFieldText(std::string_view instruction) {
    const std::string_view field = TakeWord(instruction);
    if (IsWord(field, "MACROBUTTON")) {
        TakeWord(instruction);
        std::string_view text = TrimmedStart(instruction);
        // The general switches (\* MERGEFORMAT, \# and \@ pictures) format the field; they
        // are not shown.
        for (size_t at = text.find('\\'); at != std::string_view::npos;
             at = text.find('\\', at + 1))
            if (at + 1 < text.size() &&
                (text[at + 1] == '*' || text[at + 1] == '#' || text[at + 1] == '@') &&
                (at == 0 || IsBlank(text[at - 1]))) {
                text = text.substr(0, at);
                break;
            }
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        return std::string(text);
    }
    if (IsWord(field, "EQ")) {
        std::string text = TqmEquation(TrimmedStart(instruction)).Text();
        while (!text.empty() && IsBlank(text.back()))
            text.pop_back();
        return text;
    }
    return std::nullopt;
}

} // namespace lc::rtf
