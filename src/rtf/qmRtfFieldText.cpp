// Field instructions that show text of their own: prompts of MACROBUTTON fields.
#include "rtf/qmRtfFieldText.h"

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
    return std::nullopt;
}

} // namespace lc::rtf
