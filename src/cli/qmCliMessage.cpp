// Rewording the core's `Verb "PATH". REASON` messages for standard error.
#include "cli/qmCliMessage.h"

#include "cli/qmCliQuote.h"
#include "platform/qmLineLog.h"

#include <array>
#include <string_view>
#include <utility>

namespace lc::cli {

namespace {

// The core's opening words of a failure on a path, and coreutils' words for the same.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kVerbs{{
    {"Cannot create file \"", "cannot create"},
    {"Cannot create folder \"", "cannot create directory"},
    {"Cannot open folder \"", "cannot open directory"},
    {"Cannot open file \"", "cannot open"},
    {"Cannot read file \"", "cannot read"},
    {"Cannot write file \"", "cannot write"},
    {"Failed to Save Stream \"", "cannot write"},
}};

} // namespace

std::string QuotedAlways(const std::string& name) {
    std::string quoted = QuoteName(name);
    if (quoted == name)
        quoted = "'" + name + "'";
    return quoted;
}

std::string FailureText(const std::string& what, const std::string& message) {
    // Standard output is no file of the source's: cat's words.
    constexpr std::string_view kStdout = "Cannot write the text to standard output. ";
    if (message.starts_with(kStdout)) {
        std::string reason = message.substr(kStdout.size());
        if (reason.ends_with('.'))
            reason.pop_back();
        return "write error: " + EscapeControls(reason);
    }
    for (const auto& [core, words] : kVerbs) {
        if (!message.starts_with(core))
            continue;
        // The reason is the system's or one of the core's own words, none of which holds
        // `". `; the path may hold anything, so its end is the last one.
        const size_t end = message.rfind("\". ");
        if (end == std::string::npos || end < core.size())
            break;
        std::string reason = message.substr(end + 3);
        if (reason.ends_with('.'))
            reason.pop_back();
        return std::string(words) + " " +
               QuotedAlways(message.substr(core.size(), end - core.size())) + ": " +
               EscapeControls(reason);
    }
    return QuoteName(what) + ": " + EscapeControls(message);
}

} // namespace lc::cli
