// --help, the manual page's option list and the bash completion, made from the option table.
#include "cli/qmCliDocs.h"

#include "cli/qmCliOptionTable.h"

#include <cctype>
#include <string_view>

namespace lc::cli {

namespace {

// Rows of the option table become four texts: the help, the manual page's roff entries, the
// completion's case branches and its word list. Help and manual walk the groups and, within a
// group, its rows in table order; the two completion texts walk the table once and ignore groups.
// The functions share no state but that table, and each builds its result as a string.
// FillDocTemplate comes last for the templates, calling the three generators they need, while the
// help text is complete by itself.
constexpr size_t kHelpWidth = 79;
constexpr size_t kHelpColumn = 27; // where an option's text starts
constexpr size_t kHelpHang = 29;   // where its further lines start

// "-o, --output=DIR" or "    --overwrite=WHEN", as --help shows it.
std::string Spelling(const TqmCliOptionRow& row) {
    // The four spaces are as wide as "-o, ", so long names line up with or without a short letter.
    // A bare "-" plus a char would move a pointer instead of joining text, hence the std::string.
    std::string text = row.Short ? std::string("-") + row.Short + ", " : std::string("    ");
    text += "--";
    text += row.Long;
    if (!row.Arg.empty()) {
        text += '=';
        text += row.Arg;
    }
    return text;
}

// `text` broken at spaces into lines of at most kHelpWidth, the first continuing `line`.
void AppendWrapped(std::string& out, std::string line, std::string_view text, size_t hang) {
    // An empty text leaves `out` as it was, since `line` is written only together with some text.
    while (!text.empty()) {
        // The sizes are unsigned, so a `line` beyond the width would wrap to a huge room without
        // this test. Text starting at column 27 has room for 52 characters, further lines hung at
        // 29 for 50.
        const size_t room = kHelpWidth > line.size() ? kHelpWidth - line.size() : 0;
        size_t cut = text.size();
        if (cut > room) {
            // The space at index `room` itself counts: it is not printed, so a word ending exactly
            // at the limit still fits.
            cut = text.rfind(' ', room);
            // A word longer than the room is never split: the cut moves on to the next space or
            // the end, and the line runs over the width.
            if (cut == std::string_view::npos || cut == 0)
                cut = text.find(' ');
            if (cut == std::string_view::npos)
                cut = text.size();
        }
        line += text.substr(0, cut);
        out += line + "\n";
        // Dropping the space at the break keeps it off the next line, and moves the loop on even
        // when the cut is 0.
        text.remove_prefix(cut < text.size() ? cut + 1 : cut);
        line.assign(hang, ' ');
    }
}

// Text for roff: backslashes and hyphens as roff writes them, no control character at a
// line's start.
std::string Roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        // In first place roff reads either character as the start of a request; the zero-width
        // "\&" before it makes it plain text.
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        lineStart = c == '\n';
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// Each whole word `word` of `text` in italics, as a manual page names what the user fills in.
std::string WithItalic(const std::string& text, std::string_view word) {
    if (word.empty())
        return text;
    // The font switches go in after escaping, as Roff would turn their backslashes into visible
    // ones. So `text` and `word` must both come already escaped, or a hyphen in `word` would not
    // match.
    const std::string italic = "\\fI" + std::string(word) + "\\fR";
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = text.find(word, at)) != std::string::npos;) {
        const auto isWordChar = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        };
        const size_t end = hit + word.size();
        // With the word DIR, "DIR." gets italics but "DIRS" stays as it is.
        const bool whole = (hit == 0 || !isWordChar(text[hit - 1])) &&
                           (end == text.size() || !isWordChar(text[end]));
        out += text.substr(at, hit - at);
        out += whole ? italic : std::string(word);
        at = end;
    }
    return out + text.substr(at);
}

// Expects help phrases without a final full stop, since one is added here; the table's text stays
// unchanged for --help.
std::string Sentence(std::string_view help) {
    std::string text(help);
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

// .BR sets its arguments in bold and roman by turns and joins them without spaces, so the quoted
// ", " comes out roman between two bold names and "=" roman after the long one. A lone name needs
// only .B.
std::string ManualEntry(const TqmCliOptionRow& row) {
    const std::string longForm = Roff(std::string("--") + std::string(row.Long));
    std::string head;
    if (row.Short)
        head = ".BR " + Roff(std::string("-") + row.Short) + " \", \" " + longForm;
    else
        head = (row.Arg.empty() ? ".B " : ".BR ") + longForm;
    if (!row.Arg.empty())
        head += " =\\fI" + Roff(row.Arg) + "\\fR";
    // Each sentence on a line of its own, as roff wants them.
    std::string text = Sentence(row.Help);
    if (!row.More.empty())
        text += "\n" + std::string(row.More);
    return ".TP\n" + head + "\n" + WithItalic(Roff(text), Roff(row.Arg)) + "\n";
}

// `by` must not contain `name`: the search starts again from the front after each replacement and
// would never end.
void Replace(std::string& text, std::string_view name, const std::string& by) {
    for (size_t at; (at = text.find(name)) != std::string::npos;)
        text.replace(at, name.size(), by);
}

} // namespace

std::string CliHelpText() {
    std::string text = R"(Usage: lumetra-convert [OPTION]... PATH...
Convert Rich Text Format documents (*.rtf) to plain-text files (.txt).
PATH is an RTF file or a folder (its *.rtf files); "-" reads one document from
standard input and writes its text to standard output. Every text that is not
empty ends with a line end.
)";
    for (const TqmCliGroup group : CliGroups()) {
        text += "\n" + std::string(GroupTitle(group)) + ":\n";
        for (const TqmCliOptionRow& row : CliOptionTable()) {
            if (row.Group != group)
                continue;
            std::string left = "  " + Spelling(row);
            // At least two spaces part the option from its text. A left part of 25 characters is
            // padded to 27; one of 26 no longer fits the column and pushes its text to 28.
            left += left.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - left.size(), ' ')
                                                   : std::string("  ");
            AppendWrapped(text, left, row.Help, kHelpHang);
        }
    }
    text += R"(
Exit status: 0 every file converted or skipped by rule, 1 at least one file or
folder failed, 2 a usage or run error (bad option, unreadable project, invalid
filter, unwritable log). A watch ends with 0 on SIGINT or SIGTERM, 1 when a
watched PATH goes away.

Examples:
  lumetra-convert -c letter.rtf | grep -i invoice
  lumetra-convert -r -o /srv/text /srv/docs
  find docs -name '*.rtf' -print0 |
    lumetra-convert --files0-from=- --parents -o text
  lumetra-convert - < mail.rtf > mail.txt
  lumetra-convert --watch -r --delete-source -o /srv/text /srv/inbox
)";
    return text;
}

std::string ManualOptions() {
    std::string text;
    for (const TqmCliGroup group : CliGroups()) {
        text += ".SS " + std::string(GroupTitle(group)) + "\n";
        for (const TqmCliOptionRow& row : CliOptionTable())
            if (row.Group == group)
                text += ManualEntry(row);
    }
    return text;
}

std::string CompletionArgumentCases() {
    std::string text;
    std::string freeText; // options whose value is typed, not chosen
    for (const TqmCliOptionRow& row : CliOptionTable()) {
        if (row.Arg.empty())
            continue;
        std::string names = "--" + std::string(row.Long);
        if (row.Short)
            names = std::string("-") + row.Short + " | " + names;
        std::string action;
        switch (row.Complete) {
        case TqmCliComplete::Nothing:
            // The `continue` goes on with the next row, past the code that writes a branch, so
            // these names gather for one shared branch that offers nothing.
            freeText += (freeText.empty() ? "" : " | ") + names;
            continue;
        case TqmCliComplete::File:
            action = "_filedir";
            break;
        case TqmCliComplete::Folder:
            action = "_filedir -d";
            break;
        case TqmCliComplete::Project:
            action = "_filedir batch-korvane";
            break;
        case TqmCliComplete::Words:
            // The words stand between single quotes in the script, so none may contain one;
            // compgen keeps those that begin with what is typed so far.
            action = "COMPREPLY=($(compgen -W '" + std::string(row.Words) + "' -- \"$cur\"))";
            break;
        }
        text += "        " + names + ")\n            " + action +
                "\n            return\n            ;;\n";
    }
    if (!freeText.empty())
        text += "        " + freeText + ")\n            return\n            ;;\n";
    // The last newline goes because the template's own line end follows the marker.
    if (!text.empty())
        text.pop_back();
    return text;
}

std::string CompletionOptionWords() {
    constexpr size_t kLineWidth = 64;
    std::string words;
    // Where the current line begins within `words`, after its indent, so that the indent does not
    // count towards the width. A line of 50 takes spellings of 13 with their space (64); 14 start
    // a new line.
    size_t lineStart = 0;
    for (const TqmCliOptionRow& row : CliOptionTable()) {
        // The "=" marks an option that takes a value. Short and long form are added as one piece,
        // so a line break never parts them.
        std::string spellings = "--" + std::string(row.Long) + (row.Arg.empty() ? "" : "=");
        if (row.Short)
            spellings = std::string("-") + row.Short + " " + spellings;
        if (!words.empty()) {
            // Broken into lines as a person would write the list in the script.
            if (words.size() - lineStart + spellings.size() + 1 > kLineWidth) {
                words += "\n           ";
                lineStart = words.size();
            }
            words += ' ';
        }
        words += spellings;
    }
    return words;
}

std::string FillDocTemplate(std::string text) {
    // This marker includes its newline because the option list ends with one itself; leaving it
    // would add an empty line. The marker must therefore end its line in the template.
    Replace(text, "%%OPTIONS%%\n", ManualOptions());
    Replace(text, "%%ARGUMENT_CASES%%", CompletionArgumentCases());
    Replace(text, "%%OPTION_WORDS%%", CompletionOptionWords());
    return text;
}

} // namespace lc::cli
