// The option table and what is made from it: the parser, --help, the manual page, the bash
// completion, and the README that names the options.
#include "cli/qmCliDocs.h"
#include "cli/qmCliOptionTable.h"
#include "cli/qmCliOptions.h"
#include "support/qmTestSystem.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

using namespace lc::cli;

namespace {

// These tests hold the parser, the help text, the built manual page and completion, and the README
// against the rows of CliOptionTable, so a changed row shows wherever it was not carried through.
// Helpers turn a row into its long spelling and a sample value, parse a made argument list, and
// search a text forward only, which tests order along with presence. Help is made in the process,
// while the page and completion come from the build folder and are compared with a fresh filling
// of their templates. An unopenable file reads as an empty string, so callers check for that
// first.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Long(const TqmCliOptionRow& row) {
    return "--" + std::string(row.Long);
}

// A value the row takes: one of its words, or one that reads as its kind.
std::string SampleValue(const TqmCliOptionRow& row) {
    // Words is one string separated by spaces. With a single word, find gives npos and substr
    // takes the whole of it.
    if (!row.Words.empty())
        return std::string(row.Words.substr(0, row.Words.find(' ')));
    if (row.Id == TqmCliOptionId::Jobs || row.Id == TqmCliOptionId::Settle)
        return "2";
    if (row.Id == TqmCliOptionId::Set)
        return "Subdir=True";
    return "x";
}

// Parses `args` after a PATH, or before it when `pathLast`.
TqmCliOptions Parse(std::vector<std::string> args, bool pathLast = true) {
    args.insert(args.begin(), "lumetra-convert");
    // With the path first, an option at the end of `args` has nothing after it, which is how a
    // missing value is tested.
    args.insert(pathLast ? args.end() : args.begin() + 1, "a.rtf");
    std::vector<char*> argv;
    // The pointers go into the strings of `args`, so they are taken only after both inserts, which
    // may move the strings, and `args` has to outlive the parse.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // As in main, argv[argc] is null and is not counted in argc.
    argv.push_back(nullptr);
    return ParseCliOptions(static_cast<int>(args.size()), argv.data());
}

// Where `part` is in `text` after `from`; fails the test when it is not.
size_t FindAfter(const std::string& text, const std::string& part, size_t from) {
    const size_t at = text.find(part, from);
    EXPECT_NE(at, std::string::npos) << "missing or out of order: " << part;
    // After a miss the search goes on from the old position, so one missing part does not make
    // every later one fail too.
    return at == std::string::npos ? from : at;
}

TEST(OptionTableTest, TheParserTakesEveryRowInEachOfItsForms) {
    for (const TqmCliOptionRow& row : CliOptionTable()) {
        std::vector<std::vector<std::string>> forms;
        if (row.Arg.empty()) {
            forms.push_back({Long(row)});
            if (row.Short)
                forms.push_back({std::string("-") + row.Short});
        } else {
            forms.push_back({Long(row) + "=" + SampleValue(row)});
            forms.push_back({Long(row), SampleValue(row)});
            if (row.Short)
                forms.push_back({std::string("-") + row.Short, SampleValue(row)});
        }
        for (const auto& form : forms)
            EXPECT_NO_THROW(Parse(form)) << form[0];
        // The path goes first here. Placed last, it would be taken as the option's value and
        // nothing would be thrown.
        if (!row.Arg.empty()) {
            EXPECT_THROW(Parse({Long(row)}, false), EUsage) << row.Long << " without its value";
        }
    }
}

TEST(OptionTableTest, AnAbbreviationOfTwoOptionsIsNamedAmbiguous) {
    try {
        Parse({"--files", "x"});
        FAIL() << "no error";
    } catch (const EUsage& e) {
        EXPECT_STREQ(e.what(), "option '--files' is ambiguous; possibilities: '--files-from' "
                               "'--files0-from'");
    }
}

// --help lists every row under its group's heading, in the table's order.
TEST(OptionTableTest, HelpHasEveryRowInOrder) {
    const std::string help = CliHelpText();
    // This position is never set back, neither between rows nor between groups, so a heading or
    // row out of order is reported as missing.
    size_t at = 0;
    for (const TqmCliGroup group : CliGroups()) {
        at = FindAfter(help, "\n" + std::string(GroupTitle(group)) + ":\n", at);
        for (const TqmCliOptionRow& row : CliOptionTable()) {
            if (row.Group != group)
                continue;
            // A row without a short form gets six spaces, the width of "  -j, ", so the long names
            // stay in one column.
            std::string spelling = row.Short ? std::string("  -") + row.Short + ", " : "      ";
            spelling += Long(row) + (row.Arg.empty() ? "" : "=" + std::string(row.Arg)) + " ";
            at = FindAfter(help, "\n" + spelling, at);
        }
    }
    for (const std::string_view line : {"Usage: lumetra-convert", "Exit status:", "Examples:"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
}

// The manual page and completion the build made hold the table as it is now, row by row.
TEST(OptionTableTest, TheBuiltManualPageAndCompletionHaveEveryRow) {
    const std::string page = Read(LC_BUILT_DATA "/man/lumetra-convert.1");
    const std::string completion = Read(LC_BUILT_DATA "/completion/lumetra-convert");
    // The searches for "%%" below would pass on an empty text, so a file that could not be read
    // has to stop the test here.
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(completion.empty());
    // The template is filled anew from the table linked into this test, so a page built from an
    // older table differs.
    EXPECT_EQ(page, FillDocTemplate(Read(LC_BUILT_DATA "/man/lumetra-convert.1.in")));
    EXPECT_EQ(completion, FillDocTemplate(Read(LC_SOURCE_DIR "/data/completion/lumetra-convert")));
    EXPECT_EQ(page.find("%%"), std::string::npos);
    EXPECT_EQ(completion.find("%%"), std::string::npos);

    size_t at = FindAfter(page, ".SH OPTIONS\n", 0);
    std::set<std::string> offered;
    const size_t wordsAt = completion.find("compgen -W '-o");
    ASSERT_NE(wordsAt, std::string::npos);
    // The 12 skips "compgen -W '" and leaves the list starting at "-o". The list ends at the next
    // single quote.
    std::istringstream words(
        completion.substr(wordsAt + 12, completion.find('\'', wordsAt + 12) - wordsAt - 12));
    for (std::string word; words >> word;)
        offered.insert(word);
    size_t offeredCount = 0;
    for (const TqmCliOptionRow& row : CliOptionTable()) {
        std::string roffLong;
        // The page writes each hyphen as "\-", so "--files-from" is looked for as
        // "\-\-files\-from".
        for (const char c : Long(row))
            roffLong += c == '-' ? std::string("\\-") : std::string(1, c);
        at = FindAfter(page, ".TP\n", at);
        // The head is the single line after ".TP" and its newline, four characters in all. Moving
        // `at` past those four below makes the next row find its own entry and not this one again.
        const std::string head = page.substr(at + 4, page.find('\n', at + 4) - at - 4);
        EXPECT_NE(head.find(roffLong), std::string::npos) << head;
        if (row.Short) {
            EXPECT_NE(head.find(std::string("\\-") + row.Short + " \", \""), std::string::npos)
                << head;
        }
        if (!row.Arg.empty()) {
            EXPECT_NE(head.find("=\\fI" + std::string(row.Arg)), std::string::npos) << head;
        }
        at += 4;

        // An option with a value is offered with "=" at its end, a plain one without.
        EXPECT_EQ(offered.count(Long(row) + (row.Arg.empty() ? "" : "=")), 1u) << row.Long;
        offeredCount += row.Short ? 2 : 1;
        if (row.Short) {
            EXPECT_EQ(offered.count(std::string("-") + row.Short), 1u) << row.Short;
        }
        if (!row.Arg.empty()) {
            // Looks for a case branch: a line indented by eight spaces whose alternatives include
            // this option. The class after the name keeps a longer option with the same start from
            // matching.
            EXPECT_TRUE(std::regex_search(
                completion, std::regex("\n        [-a-z0-9 |]*" + Long(row) + "[ |)]")))
                << row.Long << " has no branch after it";
        }
        if (!row.Words.empty()) {
            EXPECT_NE(completion.find("compgen -W '" + std::string(row.Words) + "'"),
                      std::string::npos)
                << row.Long;
        }
    }
    // Each row's words were found above, so equal counts mean that nothing beyond the table is
    // offered.
    EXPECT_EQ(offered.size(), offeredCount);
}

// What bash offers for the words of a command line, the last one being completed, with the
// completion the build made; one offer a line.
std::string Offers(std::vector<std::string> words) {
    // The script sets the COMP_ variables that bash would set itself, then calls the completion
    // function directly. Exit codes 3 and 4 tell which file could not be sourced.
    static const char* const kScript = R"(
source /usr/share/bash-completion/bash_completion || exit 3
source "$1" || exit 4
shift
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
_lumetra_convert
printf '%s\n' "${COMPREPLY[@]}")";
    // The second "bash" becomes $0 and the completion's path $1. After the shift,
    // "lumetra-convert" is word 0 of the command line being completed.
    std::vector<std::string> args = {
        "bash",           "-c", kScript, "bash", LC_BUILT_DATA "/completion/lumetra-convert",
        "lumetra-convert"};
    args.insert(args.end(), words.begin(), words.end());
    const auto run = lc::test::ProgramOutput(args);
    // The text for a failed run equals no expected offer, so the comparison fails and shows the
    // reason.
    return run && run->ExitCode == 0 ? run->Out : "(bash or its completion could not run)";
}

// The made completion works in bash: an option's values, and the options a start fits.
TEST(OptionTableTest, BashOffersWhatTheTableSays) {
    if (!std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
        GTEST_SKIP() << "bash-completion is not installed (scripts/setup.sh installs it)";
    EXPECT_EQ(Offers({"--eol", ""}), "lf\ncrlf\n");
    EXPECT_EQ(Offers({"--overwrite=s"}), "skip\n");
    EXPECT_EQ(Offers({"--fi"}), "--filter=\n--files-from=\n--files0-from=\n");
    // No offers still give one newline, because printf uses its format once even without
    // arguments.
    EXPECT_EQ(Offers({"-j", ""}), "\n");
}

// The README's usage of lumetra-convert names every option, and none that is not one.
TEST(OptionTableTest, TheReadmeNamesEveryOptionAndNoOther) {
    const std::string readme = Read(LC_SOURCE_DIR "/README.md");
    const size_t from = readme.find("## Usage");
    const size_t to = readme.find("The program with the window");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string usage = readme.substr(from, to - from);
    std::set<std::string> table;
    for (const TqmCliOptionRow& row : CliOptionTable()) {
        table.insert(Long(row));
        // The lookahead keeps a longer option from standing in for a shorter one that it begins
        // with.
        EXPECT_TRUE(std::regex_search(usage, std::regex(Long(row) + "(?![-a-z0-9])")))
            << row.Long << " is not in the README";
    }
    // A lower-case letter has to follow the two hyphens, so a bare "--" or a table rule is not
    // taken for an option.
    const std::regex word("--[a-z][-a-z0-9]*");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), word);
         it != std::sregex_iterator(); ++it)
        EXPECT_EQ(table.count(it->str()), 1u) << it->str() << " in the README is no option";
}

} // namespace
