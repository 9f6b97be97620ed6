// Option lines and the boolean and integer rules their values are read by.
#include "project/qmOptionList.h"

#include "platform/qmText.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <mutex>

namespace lc {

namespace {

// A line's name is everything before its first "="; a line without one defines nothing.
bool LineDefines(std::string_view line, std::string_view name) {
    // Blanks are not trimmed, so "Source =x" defines "Source " and not "Source".
    const size_t eq = line.find('=');
    return eq != std::string_view::npos && SameText(line.substr(0, eq), name);
}

// localeconv() fills a static buffer on every call, and readers run on several threads.
std::string DecimalSeparator() {
    static std::mutex lock;
    const std::lock_guard guard(lock);
    const char* sep = std::localeconv()->decimal_point;
    // The separator is copied into a string while the guard is still held; a pointer into the
    // shared buffer would outlive the lock.
    return (sep && *sep) ? std::string(sep) : std::string(".");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads "[blanks][sign]digits[sep digits][(e|E)[sign]digits][blanks]" with `sep` the user's
// decimal separator. Sets `nonZero` from the mantissa digits alone: a number whose exponent
// would under- or overflow a floating type is still exactly zero or not.
bool ReadDecimal(std::string_view s, bool& nonZero) {
    const std::string sep = DecimalSeparator();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts digits on both sides of the separator, so ".5" and "5." are numbers but a separator
    // alone is not.
    size_t digits = 0;
    nonZero = false;
    auto readDigits = [&] {
        for (; i < s.size() && IsDigit(s[i]); ++i, ++digits)
            nonZero = nonZero || s[i] != '0';
    };
    readDigits();
    if (s.substr(i).starts_with(sep)) {
        i += sep.size();
        readDigits();
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const size_t expStart = i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
        // An exponent mark needs digits: "1e" and "1e+" are refused, not read as 1.
        if (i == expStart)
            return false;
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    // Leftover text refuses the whole value: with "," as the separator, "1.5" stops at the ".".
    // nonZero may be set by then, so it counts only when the result is true.
    return i == s.size();
}

} // namespace

std::vector<std::string>::iterator TqmOptionList::Find(std::string_view name) {
    return std::find_if(FLines.begin(), FLines.end(),
                        [name](const std::string& line) { return LineDefines(line, name); });
}

std::vector<std::string>::const_iterator TqmOptionList::Find(std::string_view name) const {
    return std::find_if(FLines.begin(), FLines.end(),
                        [name](const std::string& line) { return LineDefines(line, name); });
}

std::string TqmOptionList::Get(std::string_view name) const {
    const auto it = Find(name);
    // Find returns only lines that hold a "=", so this search cannot fail. Later ones belong to
    // the value: "Source=a=b" gives "a=b".
    return it == FLines.end() ? std::string() : it->substr(it->find('=') + 1);
}

void TqmOptionList::Set(std::string_view name, std::string_view value) {
    const auto it = Find(name);
    if (value.empty()) {
        // If a later line has the same name, it becomes the first match and Get returns its value
        // from then on.
        if (it != FLines.end())
            FLines.erase(it);
        return;
    }
    // The line is built anew, so a replaced line keeps its place but takes the caller's spelling
    // of the name.
    std::string line(name);
    line += '=';
    line += value;
    if (it != FLines.end())
        *it = std::move(line);
    else
        FLines.push_back(std::move(line));
}

void TqmOptionList::SetText(std::string_view text) {
    FLines = SplitLines(text);
}

std::string TqmOptionList::Text() const {
    return JoinLinesCrLf(FLines);
}

bool ReadBool(std::string_view text, bool def) {
    bool nonZero = false;
    // Numbers are tried first. Text that is neither a number nor one of the two words, the empty
    // text included, ends at `def`.
    if (ReadDecimal(text, nonZero))
        return nonZero;
    if (SameText(text, "True"))
        return true;
    if (SameText(text, "False"))
        return false;
    return def;
}

int ReadInt(std::string_view text, int def) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::string_view rest = text.substr(i);
    size_t prefix = 0;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
        prefix = 1;
    else if (rest.starts_with("0x") || rest.starts_with("0X"))
        prefix = 2;
    const std::string_view digits = rest.substr(prefix);
    if (digits.empty())
        return def;
    if (prefix > 0) {
        // Up to eight significant digits, taken as a 32-bit pattern: "$FFFFFFFF" is -1.
        std::uint32_t value = 0;
        for (const char c : digits) {
            const int d = HexDigitValue(c);
            if (d < 0 || value > 0x0FFFFFFFu)
                return def;
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        if (negative)
            value = 0u - value;
        return static_cast<int>(static_cast<std::int32_t>(value));
    }
    std::int64_t value = 0;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (const char c : digits) {
        if (!IsDigit(c))
            return def;
        value = value * 10 + (c - '0');
        if (value > limit)
            return def;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace lc
