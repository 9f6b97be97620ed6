// The texts made from the option table: --help, and the parts of the manual page and of the
// bash completion that list the options.
#pragma once

#include <string>

namespace lc::cli {

// The text of lumetra-convert --help.
std::string CliHelpText();

// The manual page's option list (roff): a subsection per group, an entry per option.
std::string ManualOptions();

// The completion's `case $prev in` branches for options that take a value.
std::string CompletionArgumentCases();
// Every option as the completion offers it: "-o --output= -c --stdout ...", in lines.
std::string CompletionOptionWords();

// `text` with each "%%NAME%%" of the manual page and completion templates replaced by its
// part above (OPTIONS, ARGUMENT_CASES, OPTION_WORDS); other text stays. (Not "@NAME@", which
// the build's own configuring of the manual page would empty.)
std::string FillDocTemplate(std::string text);

} // namespace lc::cli
