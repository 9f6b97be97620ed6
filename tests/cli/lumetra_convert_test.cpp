// lumetra-convert end to end: command lines with their output, files and exit status.
#include "platform/qmFileOps.h"
#include "support/qmProgramSandbox.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <regex>

using namespace lc::test;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The \'e9 escape stands for é in the ANSI character set, so the source is plain ASCII while its
// text is not. A comparison with this document's text therefore also checks the character set of
// the output. \par becomes the line end between the two words.
const std::string kDocA = "{\\rtf1\\ansi Caf\\'e9\\par World}";
// The texts of this document and the next are plain ASCII, which is why some tests below compare
// them as "Second\n" and "Deep\n" without going through InLocale.
const std::string kDocB = "{\\rtf1\\ansi Second}";
const std::string kDocC = "{\\rtf1\\ansi Deep}";

// One command line with all that must hold after it. The rows fill it by position, so the order of
// the fields is part of the table: a new field belongs at the end, with a default, or the rows
// below shift their values into the wrong members.
struct CliCase {
    // gtest makes the test's name from it, so it has to be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char* Name;
    std::vector<std::string> Args;
    int ExitCode;
    // Compared whole, so an empty string demands that the run print nothing on standard output.
    std::string Out;                                // exact standard output ("{root}" expanded)
    // The paths are taken as they stand, while the contents have "{root}" expanded. As "" means
    // absent, a row cannot ask for a file that exists and is empty.
    std::map<std::string, std::string> Files;       // expected contents below the root; "" absent
    // Left empty it demands nothing, even if the run did write to standard error.
    std::string ErrHas = {};                        // a part of standard error
    // Written after the three standard documents. The contents are expanded, so that a list or a
    // project file can name paths below the root, which is not known when the table is built.
    std::map<std::string, std::string> Before = {}; // extra files made first
    // Held as a std::string so that it can carry zero bytes, as the list for --files0-from does.
    std::string Input = {};                         // standard input
};

// gtest prints the parameter of a failing row. Without this operator it would fall back on dumping
// the bytes of the struct, which tells nobody which row it was.
std::ostream& operator<<(std::ostream& os, const CliCase& c) {
    return os << c.Name;
}

// Holds no state: the sandbox is a local of the test body, so rows share nothing through the
// fixture.
class LumetraConvertTest : public ::testing::TestWithParam<CliCase> {};

// in/a.rtf, in/b.rtf and in/sub/c.rtf, plus what the row adds.
TEST_P(LumetraConvertTest, RunsAsTheRowSays) {
    const CliCase& c = GetParam();
    // Made anew for the row, before any path can be expanded, since "{root}" in the arguments, the
    // inputs and the expected texts all refer to this box.
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", kDocA);
    WriteFile(box.Root / "in" / "b.rtf", kDocB);
    WriteFile(box.Root / "in" / "sub" / "c.rtf", kDocC);
    // Only the contents go through Expand; the path is joined to the root as it is.
    for (const auto& [path, bytes] : c.Before) {
        WriteFile(box.Root / path, box.Expand(bytes));
        // Looked at right after the write because GTEST_SKIP returns from the test: a row whose
        // input could not be made is skipped before the command runs, not failed for a missing
        // file.
        if (!fs::exists(box.Root / path))
            GTEST_SKIP() << "the file system refuses the name (control characters on Windows)";
    }

    const TqmRunResult r = box.Run(c.Args, {.Input = box.Expand(c.Input)});
    // Standard error is added to the report, as a wrong exit status alone does not say what the
    // command objected to.
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
    // Texts come in the surroundings' character set unless the row names one.
    const bool named = std::any_of(c.Args.begin(), c.Args.end(), [](const std::string& arg) {
        // Only the joined form counts. A row that gave --encoding and its value as two arguments
        // would have its texts compared in the surroundings' character set.
        return arg.starts_with("--encoding=");
    });
    // Expands first and converts after, so the root's own path is converted along with the rest.
    // With a named encoding the row's bytes are taken literally: the UTF-16 row spells out its
    // mark and zero bytes itself.
    const auto text = [&](const std::string& utf8) {
        return named ? box.Expand(utf8) : InLocale(box.Expand(utf8));
    };
    // A dry run prints its list, where the others write texts.
    const bool listed = std::find(c.Args.begin(), c.Args.end(), "-n") != c.Args.end();
    // A dry run is recognized by a separate "-n" argument. Bundled with another flag, as in "-nr",
    // it would be missed here and the list compared as a converted text.
    EXPECT_EQ(r.Out, listed ? ConsoleText(box.Expand(c.Out)) : text(c.Out));
    // Only the paths a row lists are looked at; other files the run may have left do not fail it.
    for (const auto& [path, bytes] : c.Files) {
        if (bytes.empty()) {
            EXPECT_FALSE(fs::exists(box.Root / path)) << path;
        } else {
            // Sources can be listed as well, as the rows that delete or rename them do. Their RTF
            // is plain ASCII, so passing it through the same conversion as the texts does no harm
            // to the comparison.
            EXPECT_EQ(ReadFile(box.Root / path), text(bytes)) << path;
        }
    }
    // Searching for an empty string finds it at 0, so a row without ErrHas passes here whatever
    // was written.
    EXPECT_NE(r.Err.find(ConsoleText(box.Expand(c.ErrHas))), std::string::npos) << r.Err;
    // In this table a status of 2 means a misused command line, which ends with the hint. A run
    // stopped by something else, such as a project file that is missing, also gives 2 but without
    // the hint, so such a case does not fit in this table.
    if (c.ExitCode == 2) {
        EXPECT_NE(r.Err.find("Try 'lumetra-convert --help'"), std::string::npos) << r.Err;
    }
    // Holds for all rows, whatever their status: no conversion, refusal or dry run may open a
    // link.
    EXPECT_TRUE(box.OpenedLinks(0).empty());
}

// The command's own form: LF line ends and a line end closing the text.
const std::string kTextA = "Caf\xC3\xA9\nWorld\n";
// What the system says of a file named as a folder: Windows finds no such name.
const std::string kNotAFolder =
    fs::path::preferred_separator == '\\' ? "No such file or directory" : "Not a directory";
// Differs from what the documents convert to and lacks the closing line end, so a comparison tells
// a kept file from a replaced one.
const std::string kOld = "old text";
// A filter on which the engine gives up for a path with a long run of a's.
const std::string kLongName(34, 'a');
// (a|a)* can take each a in two ways, so 34 of them give 2^34, some 17 billion, ways to try, and
// the pattern asks for ".rtf." with a second dot, which no path here has, so that all of them
// would fail. For in/a.rtf the same pattern is tested at once and just does not match, which is
// why the row with -r expects no in/a.txt.
const std::string kHardFilter = "--filter=(a|a)*\\.rtf\\.";
// Built from kLongName during static initialization, which goes from top to bottom within a file,
// so it has to stay below that constant. "{root}" is expanded later, when ErrHas is compared.
const std::string kCannotTest = "lumetra-convert: {root}/in/" + kLongName +
                                ".rtf: Left out: the RegExt filter could not test this path.";

// Some rows need tracing. With in/a.txt and in/-korvane-a.txt both taken, --overwrite=beside goes
// on to -korvane-2-a.txt. The UTF-16 text is given a length of 16, two bytes of mark and fourteen
// for "Second" and its line end, because a literal with zero bytes would be cut at the first; the
// s suffix does the same for the --files0-from input. In the last row --set moves the project's
// Target from in to out, and --overwrite=replace wins over the skip that both the project and
// --set ask for.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, LumetraConvertTest,
    ::testing::Values(
        CliCase{"OneFileToStdout", {"-c", "{root}/in/a.rtf"}, 0, kTextA, {{"in/a.txt", ""}}},
        CliCase{"StdinToStdout", {"-q", "-"}, 0, "Second\n", {}, "", {}, kDocB},
        CliCase{"TextsOfSeveralInputsEndWithALineEach",
                {"-c", "{root}/in/a.rtf", "{root}/in/b.rtf"},
                0,
                kTextA + "Second\n",
                {}},
        CliCase{"TextEndingWithALineEndGetsNoSecond",
                {"-c", "{root}/in/p.rtf"},
                0,
                "Line\n",
                {},
                "",
                {{"in/p.rtf", "{\\rtf1 Line\\par}"}}},
        CliCase{"EmptyTextStaysEmpty",
                {"-c", "{root}/in/e.rtf"},
                0,
                "",
                {},
                "",
                {{"in/e.rtf", "{\\rtf1 }"}}},
        CliCase{"CrLfWhenAsked",
                {"-c", "--eol=crlf", "{root}/in/a.rtf"},
                0,
                "Caf\xC3\xA9\r\nWorld\r\n",
                {}},
        CliCase{"SeveralFilesBesideTheirSources",
                {"-q", "{root}/in/a.rtf", "{root}/in/sub/c.rtf"},
                0,
                "",
                {{"in/a.txt", kTextA}, {"in/sub/c.txt", "Deep\n"}, {"in/b.txt", ""}}},
        CliCase{"FolderWithRecursionKeepsSubfolders",
                {"-r", "-o", "{root}/out", "{root}/in"},
                0,
                "",
                {{"out/a.txt", kTextA}, {"out/b.txt", "Second\n"}, {"out/sub/c.txt", "Deep\n"}}},
        CliCase{"FolderWithoutRecursion",
                {"-q", "--output={root}/out", "{root}/in/"},
                0,
                "",
                {{"out/b.txt", "Second\n"}, {"out/sub/c.txt", ""}}},
        CliCase{"DryRunListsAndWritesNothing",
                {"-n", "-r", "--overwrite=skip", "{root}/in", "-"},
                0,
                "{root}/in/a.rtf -> (skipped: the target exists)\n"
                "{root}/in/b.rtf -> {root}/in/b.txt\n"
                "{root}/in/sub/c.rtf -> {root}/in/sub/c.txt\n"
                "- -> (standard output)\n",
                {{"in/b.txt", ""}, {"in/a.txt", kOld}},
                "",
                {{"in/a.txt", kOld}}},
        CliCase{"DryRunNamesTheTargetsAsTheRunDoes",
                {"-n", "--overwrite=beside", "{root}/in/a.rtf", "{root}/in/b.rtf"},
                0,
                "{root}/in/a.rtf -> {root}/in/-korvane-2-a.txt\n"
                "{root}/in/b.rtf -> {root}/in/b.txt\n",
                {{"in/-korvane-2-a.txt", ""}},
                "",
                {{"in/a.txt", kOld}, {"in/-korvane-a.txt", kOld}}},
        CliCase{"DryRunQuotesNames",
                {"-n", "{root}/in/e\x1b[2J.rtf"},
                0,
                "'{root}/in/e'$'\\033''[2J.rtf' -> '{root}/in/e'$'\\033''[2J.txt'\n",
                {},
                "",
                {{"in/e\x1b[2J.rtf", kDocB}}},
        CliCase{"OverwriteReplace",
                {"-q", "--overwrite=replace", "{root}/in/a.rtf"},
                0,
                "",
                {{"in/a.txt", kTextA}},
                "",
                {{"in/a.txt", kOld}}},
        CliCase{"RenameSuffixOutOfTheFolderIsRefused",
                {"--delete-source", "--rename-source=/../../moved", "{root}/in/a.rtf"},
                2,
                "",
                {{"in/a.txt", ""}, {"moved", ""}, {"in/a.rtf", kDocA}},
                "holds a path separator"},
        CliCase{"OverwriteBeside",
                {"-q", "--overwrite=beside", "{root}/in/a.rtf"},
                0,
                "",
                {{"in/a.txt", kOld}, {"in/-korvane-a.txt", kTextA}},
                "",
                {{"in/a.txt", kOld}}},
        CliCase{"OverwriteSkip",
                {"-v", "--overwrite=skip", "{root}/in/a.rtf"},
                0,
                "",
                {{"in/a.txt", kOld}},
                "0 converted, 1 skipped, 0 failed",
                {{"in/a.txt", kOld}}},
        CliCase{"Utf8WithMarkAndLfLineEnds",
                {"-q", "--encoding=utf-8-bom", "--eol=lf", "{root}/in/a.rtf"},
                0,
                "",
                {{"in/a.txt", "\xEF\xBB\xBF"
                              "Caf\xC3\xA9\nWorld\n"}}},
        CliCase{"Utf16LittleEndianToStdout",
                {"-q", "-c", "--encoding=utf-16le", "-"},
                0,
                std::string("\xFF\xFE"
                            "S\0e\0c\0o\0n\0d\0\n\0",
                            16),
                {},
                "",
                {},
                kDocB},
        CliCase{"SourceDeletedAfterItsText",
                {"-q", "--delete-source", "{root}/in/a.rtf"},
                0,
                "",
                {{"in/a.txt", kTextA}, {"in/a.rtf", ""}, {"in/b.rtf", kDocB}}},
        CliCase{"SourceRenamedAfterItsText",
                {"-q", "--rename-source=.done", "--keep-times", "{root}/in/b.rtf"},
                0,
                "",
                {{"in/b.txt", "Second\n"}, {"in/b.rtf", ""}, {"in/b.rtf.done", kDocB}}},
        CliCase{"FailingFileGivesOne",
                {"{root}/in/missing.rtf", "{root}/in/b.rtf"},
                1,
                "",
                {{"in/b.txt", "Second\n"}},
                "lumetra-convert: {root}/in/missing.rtf: No such file or directory\n"
                "lumetra-convert: 1 converted, 0 skipped, 1 failed"},
        CliCase{"MissingFolderCreatesNothing",
                {"{root}/typo/"},
                1,
                "",
                {{"typo", ""}},
                "lumetra-convert: {root}/typo/: No such file or directory\n"},
        CliCase{"MissingFileCreatesNoTargetFolder",
                {"-o", "{root}/made", "{root}/in/missing.rtf"},
                1,
                "",
                {{"made", ""}},
                "lumetra-convert: {root}/in/missing.rtf: No such file or directory\n"},
        CliCase{"FolderWithNothingToConvertCreatesNoTargetFolder",
                {"--filter=nothing-matches", "-o", "{root}/made", "{root}/in"},
                0,
                "",
                {{"made", ""}}},
        CliCase{"FileThatIsNoFolderFails",
                {"{root}/in/a.rtf/"},
                1,
                "",
                {{"in/a.txt", ""}},
                "lumetra-convert: {root}/in/a.rtf/: " + kNotAFolder + "\n"},
        CliCase{"HostileNameIsQuotedOnStandardError",
                {"{root}/in/x\n1 converted\x1b[2J.rtf"},
                1,
                "",
                {},
                "lumetra-convert: '{root}/in/x'$'\\n''1 converted'$'\\033''[2J.rtf': No such "
                "file or directory\n"},
        CliCase{"FilesFromAList",
                {"-c", "--files-from={root}/list", "{root}/in/b.rtf"},
                0,
                "Second\n" + kTextA + "Deep\n",
                {},
                "",
                {{"list", "{root}/in/a.rtf\n\n{root}/in/sub/c.rtf\n"}}},
        // Each text below -o at its source's path: as given, or from rsync's /./ marker on.
        CliCase{"ParentsKeepTheFoldersOfAList",
                {"-q", "--parents", "-o", "{root}/out", "--files-from={root}/list"},
                0,
                "",
                {{"out/in/a.txt", kTextA}, {"out/in/sub/c.txt", "Deep\n"}, {"out/a.txt", ""}},
                "",
                {{"list", "{root}/./in/a.rtf\n{root}/./in/sub/c.rtf\n"}}},
        CliCase{"ParentsOfAFolderWithItsSubfolders",
                {"-q", "-r", "--parents", "-o", "{root}/out", "{root}/./in"},
                0,
                "",
                {{"out/in/b.txt", "Second\n"}, {"out/in/sub/c.txt", "Deep\n"}}},
        CliCase{
            "DryRunShowsWhereParentsPutTheTexts",
            {"-n", "--parents", "-o", "{root}/made", "{root}/./in/sub/c.rtf", "{root}/in/./b.rtf"},
            0,
            "{root}/./in/sub/c.rtf -> {root}/made/in/sub/c.txt\n"
            "{root}/in/./b.rtf -> {root}/made/b.txt\n",
            {{"made", ""}}},
        CliCase{"Files0FromStandardInput",
                {"-q", "--files0-from=-", "-o", "{root}/out"},
                0,
                "",
                {{"out/b.txt", "Second\n"}, {"out/c.txt", "Deep\n"}, {"out/a.txt", ""}},
                "",
                {},
                "{root}/in/b.rtf\0{root}/in/sub/c.rtf\0"s},
        CliCase{"EmptyListConvertsNothing",
                {"--files0-from=-", "--project={root}/p.batch-korvane"},
                0,
                "",
                {{"in/a.txt", ""}},
                "",
                {{"p.batch-korvane", "Source={root}/in/*.rtf\r\n"}}},
        CliCase{"StandardInputReadOnlyOnce",
                {"--files0-from=-", "-"},
                2,
                "",
                {},
                "standard input can be read only once"},
        CliCase{"UnknownOptionGivesTwo",
                {"--frobnicate", "{root}/in/a.rtf"},
                2,
                "",
                {{"in/a.txt", ""}},
                "unrecognized option '--frobnicate'"},
        CliCase{"BadValueGivesTwo",
                {"--overwrite=maybe", "{root}/in/a.rtf"},
                2,
                "",
                {},
                "invalid --overwrite 'maybe'"},
        CliCase{"NoPathGivesTwo", {"-r"}, 2, "", {}, "no PATH given"},
        CliCase{"WatchToStdoutGivesTwo",
                {"--watch", "-c", "{root}/in"},
                2,
                "",
                {{"in/a.txt", ""}},
                "--watch cannot go with --stdout"},
        CliCase{"WatchOfAFileGivesTwo",
                {"--watch", "--log={root}/log", "{root}/in/a.rtf"},
                2,
                "",
                {{"in/a.txt", ""}, {"log", ""}},
                "--watch needs folders"},
        CliCase{"UnknownSetNameGivesTwo",
                {"--set", "DeleteSorce=True", "{root}/in/a.rtf"},
                2,
                "",
                {{"in/a.txt", ""}},
                "invalid --set 'DeleteSorce=True': no option 'DeleteSorce' (Daemon, DeleteSource,"},
        CliCase{"UnreadableSetValueGivesTwo",
                {"--set=DeleteSource=yes", "{root}/in/a.rtf"},
                2,
                "",
                {{"in/a.txt", ""}},
                "invalid --set 'DeleteSource=yes': DeleteSource takes True or False, or a number"},
        CliCase{"InvalidFilterGivesTwo",
                {"--filter=(", "{root}/in"},
                2,
                "",
                {{"in/a.txt", ""}},
                "invalid filter '('"},
        CliCase{"FilterAndLog",
                {"-q", "--filter=b\\.RTF$", "--log={root}/run.log", "{root}/in"},
                0,
                "",
                {{"in/b.txt", "Second\n"},
                 {"in/a.txt", ""},
                 {"run.log", "Success => {root}/in/b.rtf => {root}/in/b.txt\r\n"}}},
        // The same path fails the same way whichever way it is taken.
        CliCase{"FilterThatCannotTestAPathFailsIt",
                {"-r", kHardFilter, "{root}/in"},
                1,
                "",
                {{"in/" + kLongName + ".txt", ""}, {"in/a.txt", ""}},
                kCannotTest,
                {{"in/" + kLongName + ".rtf", kDocB}}},
        CliCase{"FilterThatCannotTestAPathFailsItOnStandardOutput",
                {"-c", kHardFilter, "{root}/in"},
                1,
                "",
                {},
                kCannotTest,
                {{"in/" + kLongName + ".rtf", kDocB}}},
        CliCase{"FilterThatCannotTestAPathFailsItInADryRun",
                {"-n", kHardFilter, "{root}/in"},
                1,
                "",
                {},
                kCannotTest,
                {{"in/" + kLongName + ".rtf", kDocB}}},
        CliCase{"ProjectSourceWithoutPath",
                {"-q", "--project={root}/p.batch-korvane"},
                0,
                "",
                {{"out/a.txt", kTextA}, {"out/b.txt", "Second\n"}, {"out/sub/c.txt", ""}},
                "",
                {{"p.batch-korvane", "Source={root}/in/*.rtf\r\nTarget={root}/out\r\n"}}},
        CliCase{
            "ProjectTyposAreToldAndTheRunGoesOn",
            {"-q", "--project={root}/p.batch-korvane", "{root}/in/b.rtf"},
            0,
            "",
            {{"in/b.txt", "Second\n"}},
            "lumetra-convert: {root}/p.batch-korvane: no option 'DeleteSorce'; the line is "
            "passed over\n"
            "lumetra-convert: {root}/p.batch-korvane: 'yes' is no Boolean value for Subdir; its "
            "default is used\n",
            {{"p.batch-korvane", "DeleteSorce=True\r\nSubdir=yes\r\nDeleteSorce=True\r\n"}}},
        CliCase{"ProjectThenSetThenFlags",
                {"-q", "--project={root}/p.batch-korvane", "--set", "Target={root}/out",
                 "--set=IsOverwrite=skip", "--overwrite=replace", "{root}/in/a.rtf"},
                0,
                "",
                {{"out/a.txt", kTextA}, {"in/a.txt", ""}},
                "",
                {{"p.batch-korvane", "Target={root}/in\r\nIsOverwrite=skip\r\n"},
                 {"out/a.txt", kOld}}}),
    [](const ::testing::TestParamInfo<CliCase>& info) { return std::string(info.param.Name); });

// Like cp: nothing to say when all went well, unless asked or watched.
TEST(LumetraConvertSummaryTest, OnlyAfterAFailureOrWhenAsked) {
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", kDocA);
    // The text stops before the time the run took, which differs from run to run.
    const std::string summary = "lumetra-convert: 1 converted, 0 skipped, 0 failed in ";
    const std::string failed = "lumetra-convert: 1 converted, 0 skipped, 1 failed in ";
    // The four runs share one box. From the second on in/a.txt is already there, yet "1 converted,
    // 0 skipped" is expected again, so this test also relies on an existing text not being skipped
    // by default.
    for (const auto& [args, expected] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"{root}/in/a.rtf"}, ""},
             {{"-v", "{root}/in/a.rtf"}, summary},
             {{"{root}/in/a.rtf", "{root}/none.rtf"}, failed},
             {{"-q", "{root}/in/a.rtf", "{root}/none.rtf"}, ""}}) {
        const TqmRunResult r = box.Run(args);
        // The search text is the part that both summaries begin with, so it finds whichever one
        // was written.
        const size_t at = r.Err.find("lumetra-convert: 1 converted");
        if (expected.empty()) {
            EXPECT_EQ(at, std::string::npos) << r.Err;
        } else {
            // If no summary was written, at is npos and substr throws std::out_of_range, which
            // gtest reports as a failure of this test.
            EXPECT_EQ(r.Err.substr(at, expected.size()), expected) << r.Err;
        }
    }
}

// A folder the search cannot open hides files: the run fails, as grep -r and cp -r do.
TEST(LumetraConvertFolderTest, AFolderThatCannotBeReadFailsTheRun) {
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", kDocA);
    WriteFile(box.Root / "in" / "locked" / "b.rtf", kDocB);
    const std::string locked = (box.Root / "in" / "locked").string();
    // The superuser passes over permission bits, so the runs below go through RunUnprivileged; run
    // as root the folder would simply open.
    fs::permissions(locked, fs::perms::none);
    // Uses the real path, not "{root}", so it is compared without Expand.
    const std::string told =
        "lumetra-convert: cannot open directory '" + locked + "': Permission denied\n";
    std::string why;
    // Runs first and writes in/a.txt; the run to standard output after it must report the same
    // folder in the same words.
    const auto files = box.RunUnprivileged({"-r", "--log={root}/run.log", "{root}/in"}, why);
    const auto out = box.RunUnprivileged({"-r", "-c", "{root}/in"}, why);
    // Done before the skip below can return. Left without permissions, the folder could not be
    // emptied by an ordinary user when the box is cleared away.
    fs::permissions(locked, fs::perms::owner_all);
    // An empty result means that the command could not be run without privileges here, and why
    // holds the reason.
    if (!files || !out)
        GTEST_SKIP() << why;
    EXPECT_EQ(files->ExitCode, 1);
    // rfind with position 0 looks at the start only, so this asks that the message come first,
    // ahead of the summary.
    EXPECT_EQ(files->Err.rfind(told, 0), 0u) << files->Err;
    // The folder itself counts as the one failure. How many documents it hides cannot be known, so
    // b.rtf is not counted.
    EXPECT_NE(files->Err.find("1 converted, 0 skipped, 1 failed"), std::string::npos) << files->Err;
    EXPECT_NE(
        ReadFile(box.Root / "run.log").find("Failure => " + locked + " => Cannot open folder"),
        std::string::npos);
    // The failure does not stop the run: what could be read is still converted, to a file here and
    // to standard output below.
    EXPECT_EQ(ReadFile(box.Root / "in" / "a.txt"), InLocale(kTextA));
    EXPECT_EQ(out->ExitCode, 1);
    EXPECT_EQ(out->Out, InLocale(kTextA));
    EXPECT_EQ(out->Err.rfind(told, 0), 0u) << out->Err;
}

TEST(LumetraConvertMessageTest, SayWhatFailedAndStayShort) {
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", kDocA);
    // Windows has no full device (Wine shows Linux's).
    if (fs::exists("/dev/full")) {
        // Opening /dev/full succeeds and each write to it fails for lack of space, so the error
        // appears only once the text is written out. The command must notice it then and not end
        // with 0.
        const TqmRunResult full = box.Run({"-c", "{root}/in/a.rtf"}, {.Out = "/dev/full"});
        EXPECT_EQ(full.ExitCode, 1);
        EXPECT_EQ(full.Err.rfind(
                      ConsoleText("lumetra-convert: write error: No space left on device\n"), 0),
                  0u)
            << full.Err;
    }
    // A long pattern is not echoed whole (a Windows command line holds at most 32767
    // characters).
    const TqmRunResult filter = box.Run({"--filter=(" + std::string(30'000, 'a'), "{root}/in"});
    // The parenthesis is left open to make the pattern invalid. With it the pattern has 1 + 30000
    // = 30001 bytes, the size the message gives in place of the rest.
    EXPECT_EQ(filter.ExitCode, 2);
    EXPECT_NE(filter.Err.find("... (30001 bytes)"), std::string::npos) << filter.Err.substr(0, 300);
    // The limit is on all of standard error, so the pattern may not turn up whole in a second line
    // either.
    EXPECT_LT(filter.Err.size(), 400u);
}

// The count of found files grows while the search goes on.
const std::regex kProgressLine("\r[0-9]+/[0-9]+ files, [0-9.]+ files/s, [0-9.]+ s left\x1b\\[K");

TEST(LumetraConvertProgressTest, DrawsOneLineOnATerminalAndClearsIt) {
    TqmProgramSandbox box{EqmSandbox::Command};
    // The number of documents returns in the summaries below as "20 converted", so both have to
    // change together.
    for (int i = 0; i < 20; ++i)
        WriteFile(box.Root / "in" / ("d" + std::to_string(i) + ".rtf"), kDocB);

    // Given two jobs, and a terminal in place of the pipe that Run uses. The result is empty where
    // there is no pseudo-terminal.
    const std::optional<std::string> onTerminal = box.RunOnTerminal({"-j", "2", "{root}/in"});
    if (!onTerminal)
        GTEST_SKIP() << "no pseudo-terminal on Windows";
    const std::string& seen = *onTerminal;
    const std::regex& line = kProgressLine;
    // Matches a line such as "\r12/20 files, 85.1 files/s, 0.1 s left" followed by the code that
    // erases to the end of the line. The numbers depend on timing, so only their form is fixed.
    EXPECT_TRUE(std::regex_search(seen, line)) << seen;
    // The line is rewritten in place and erased before the summary.
    EXPECT_NE(seen.find("\r\x1b[K"), std::string::npos) << seen;
    // The position splits the output into what was drawn during the run and what stays on the
    // screen; the two checks after it use both halves.
    const size_t summary = seen.find("lumetra-convert: 20 converted");
    ASSERT_NE(summary, std::string::npos) << seen;
    // In an erasure the code follows the carriage return directly, while in a progress line the
    // text stands between them, so this finds erasures alone. The last one must come before the
    // summary, or it would wipe it out.
    EXPECT_LT(seen.rfind("\r\x1b[K"), summary) << seen;
    // The summary has no word "files", so finding it here would mean that a progress line was
    // drawn after the end.
    EXPECT_EQ(seen.find("files", summary), std::string::npos) << seen;

    // Nor on a terminal that cannot redraw a line.
    const std::string dumb = *box.RunOnTerminal({"-j", "2", "{root}/in"}, {"TERM=dumb"});
    // "files/s" occurs in the progress line and not in the summary, so its absence shows that
    // nothing was drawn. The summary must still come, although -v was not given.
    EXPECT_EQ(dumb.find("files/s"), std::string::npos) << dumb;
    EXPECT_NE(dumb.find("lumetra-convert: 20 converted"), std::string::npos) << dumb;
}

// Into a file or a pipe there is no progress line unless asked for.
TEST(LumetraConvertProgressTest, NotDrawnIntoAFileUnlessAsked) {
    TqmProgramSandbox box{EqmSandbox::Command};
    for (int i = 0; i < 20; ++i)
        WriteFile(box.Root / "in" / ("d" + std::to_string(i) + ".rtf"), kDocB);
    const TqmRunResult piped = box.Run({"{root}/in"});
    // Stricter than looking for the progress line: a lone carriage return, as from an erasure,
    // would also spoil a log file.
    EXPECT_EQ(piped.Err.find('\r'), std::string::npos) << piped.Err;
    // The second run over the same folder, whose texts are already there. They do not keep the
    // progress line from being drawn.
    const TqmRunResult asked = box.Run({"--progress", "{root}/in"});
    EXPECT_TRUE(std::regex_search(asked.Err, kProgressLine)) << asked.Err;
}

// As cp -u: a text older than its source is replaced, a newer one kept, a missing one written;
// a dry run lists the same.
TEST(LumetraConvertUpdateTest, ConvertsOnlySourcesNewerThanTheirText) {
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", kDocA);
    WriteFile(box.Root / "in" / "b.rtf", kDocB);
    WriteFile(box.Root / "in" / "sub" / "c.rtf", kDocC);
    WriteFile(box.Root / "in" / "a.txt", kOld);
    WriteFile(box.Root / "in" / "b.txt", kOld);
    // One source's time serves for both texts. b.rtf was written a moment after a.rtf, and the
    // five seconds are far more than that moment or the coarseness of a file system's clock, so
    // a.txt is surely older than its source and b.txt surely newer.
    const auto sourceTime = fs::last_write_time(box.Root / "in" / "a.rtf");
    fs::last_write_time(box.Root / "in" / "a.txt", sourceTime - std::chrono::seconds(5));
    fs::last_write_time(box.Root / "in" / "b.txt", sourceTime + std::chrono::seconds(5));

    // Comes before the real run, so that the times it judges by are still those set above.
    const TqmRunResult listed = box.Run({"-n", "--update", "{root}/in/b.rtf"});
    EXPECT_EQ(listed.Out,
              ConsoleText(box.Expand("{root}/in/b.rtf -> (skipped: the target exists)\n")));
    const TqmRunResult r = box.Run({"-v", "--update", "-r", "{root}/in"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    // The two converted are a.rtf, whose text is older, and sub/c.rtf, which has none; b.rtf is
    // the one skipped.
    EXPECT_NE(r.Err.find("2 converted, 1 skipped"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadFile(box.Root / "in" / "a.txt"), InLocale(kTextA));
    // The summary could be right by chance, so the old contents show that the newer text was truly
    // left alone.
    EXPECT_EQ(ReadFile(box.Root / "in" / "b.txt"), kOld);
    EXPECT_EQ(ReadFile(box.Root / "in" / "sub" / "c.txt"), "Deep\n");
}

// A run that ended after placing texts but before their sources went leaves sources that a
// later run with --update skips: with --delete-source or --rename-source, a source whose text
// holds exactly what it converts to goes now (the run that placed the text logged it); one whose
// text is another stays, skipped.
TEST(LumetraConvertUpdateTest, FinishesSourcesWhoseOwnTextIsThere) {
    // The box is made inside the loop: the first pass removes a.rtf, and the second needs it
    // again.
    for (const char* tidy : {"--delete-source", "--rename-source=.done"}) {
        TqmProgramSandbox box{EqmSandbox::Command};
        WriteFile(box.Root / "in" / "a.rtf", kDocA);
        WriteFile(box.Root / "in" / "b.rtf", kDocB);
        // Has to match the conversion byte for byte, hence InLocale; in another character set it
        // would count as a different text, and a.rtf would stay.
        WriteFile(box.Root / "in" / "a.txt", InLocale(kTextA));
        WriteFile(box.Root / "in" / "b.txt", kOld);
        // Both texts are newer than their sources, so --update alone would skip both. What sets
        // them apart is their contents.
        const auto later = fs::last_write_time(box.Root / "in" / "a.rtf") + std::chrono::seconds(5);
        fs::last_write_time(box.Root / "in" / "a.txt", later);
        fs::last_write_time(box.Root / "in" / "b.txt", later);

        const TqmRunResult r =
            box.Run({"-v", "--update", tidy, "--log={root}/log", "-r", "{root}/in"});
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        // In both passes a.rtf must be gone; only the renaming pass may leave it under its new
        // name, and the check below asks for exactly that.
        const bool renames = std::string(tidy) != "--delete-source";
        EXPECT_FALSE(fs::exists(box.Root / "in" / "a.rtf")) << tidy;
        EXPECT_EQ(fs::exists(box.Root / "in" / "a.rtf.done"), renames) << tidy;
        EXPECT_EQ(ReadFile(box.Root / "in" / "a.txt"), InLocale(kTextA)) << tidy;
        EXPECT_EQ(ReadFile(box.Root / "in" / "b.rtf"), kDocB) << tidy;
        EXPECT_EQ(ReadFile(box.Root / "in" / "b.txt"), kOld) << tidy;
        const std::string log = ReadFile(box.Root / "log");
        // The run that placed the text logged it; only what stays would be said again.
        EXPECT_EQ(log.find(box.Expand("{root}/in/a.rtf")), std::string::npos) << log;
        // a.rtf counts as converted although its text was already there, and b.rtf as skipped.
        EXPECT_NE(r.Err.find("1 converted, 1 skipped"), std::string::npos) << r.Err;
        EXPECT_NE(log.find(box.Expand("Skipped => {root}/in/b.rtf => ")), std::string::npos) << log;
        // b.rtf stays because it was skipped, which is not the same as a source held back after
        // its conversion, so no Kept line may appear.
        EXPECT_EQ(log.find("Kept"), std::string::npos) << log;
    }
}

// Sources a killed run left moved aside go back under their names and are converted, and then
// go as asked; an aside that a run still at work holds (its lock taken) is left alone, and one
// whose name is taken again is kept and said.
TEST(LumetraConvertAsideTest, PutsBackWhatAKilledRunLeftAndLeavesALiveRunsAlone) {
    TqmProgramSandbox box{EqmSandbox::Command};
    const fs::path in = box.Root / "in";
    // An aside is named ".lumetra-", twelve letters, "-", the source's own name and ".src"; the
    // name to put back is what stands between the letters and the ending. Here that is a.rtf,
    // which is free.
    WriteFile(in / ".lumetra-abcdefghijkl-a.rtf.src", kDocA);
    WriteFile(in / "sub" / ".lumetra-abcdefghijkl-c.rtf.src", kDocC);
    // Its name is taken by the b.rtf written next, so this one cannot go back. Putting it back
    // anyway would replace a document of the user's.
    WriteFile(in / ".lumetra-mnopqrstuvwx-b.rtf.src", kDocB);
    WriteFile(in / "b.rtf", kDocB);
    WriteFile(in / ".lumetra-qrstuvwxyzab-live.rtf.src", kDocB);
    // Held as a run at work holds it: the run's own lock on the open file.
    const int live =
        lc::FileOps().OpenRead((in / ".lumetra-qrstuvwxyzab-live.rtf.src").string(), {});
    ASSERT_GE(live, 0);
    // Asserted, not just expected: without the lock the run would rightly take the aside for a
    // left one, and the checks below would fail for the wrong reason.
    ASSERT_EQ(lc::LockNow(live), 0);

    const TqmRunResult r =
        box.Run({"-v", "-r", "--delete-source", "--log={root}/log", "{root}/in"});
    // Closing the file gives up the lock, so it has to wait until the run has ended.
    lc::FileOps().Close(live);
    // Neither the aside that could not be put back nor the one in use makes the run a failure.
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(in / "a.txt"), InLocale(kTextA));
    EXPECT_EQ(ReadFile(in / "sub" / "c.txt"), "Deep\n");
    // This text comes from the b.rtf that was there, which is then deleted like the others, while
    // the aside of the same name stays.
    EXPECT_EQ(ReadFile(in / "b.txt"), "Second\n");
    // The sources put back have gone again under --delete-source, their asides have not come back,
    // and live.rtf shows that the locked aside was not put back.
    for (const fs::path& gone : {in / "a.rtf", in / "sub" / "c.rtf", in / "b.rtf",
                                 in / ".lumetra-abcdefghijkl-a.rtf.src", in / "live.rtf"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_EQ(ReadFile(in / ".lumetra-mnopqrstuvwx-b.rtf.src"), kDocB);
    EXPECT_EQ(ReadFile(in / ".lumetra-qrstuvwxyzab-live.rtf.src"), kDocB);
    const std::string log = ReadFile(box.Root / "log");
    EXPECT_NE(log.find(box.Expand("Success => {root}/in/a.rtf => {root}/in/a.txt")),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(box.Expand("Success => {root}/in/sub/c.rtf => ")), std::string::npos) << log;
    EXPECT_NE(log.find(box.Expand("Kept => {root}/in/.lumetra-mnopqrstuvwx-b.rtf.src => it is "
                                  "kept: it could not be put back as \"b.rtf\"")),
              std::string::npos)
        << log;
    // The aside in use is not mentioned at all, in the log or on standard error, even with -v.
    EXPECT_EQ(log.find("live"), std::string::npos) << log;
    EXPECT_EQ(r.Err.find("live"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("put back as \"a.rtf\""), std::string::npos) << r.Err;
}

// Documents in an output folder that lies in the source are passed over (they may be this
// run's own texts), and said so once, on standard error with -v and in the log; a skipped
// document writes a Skipped line, never a Success line.
TEST(LumetraConvertPassedOverTest, TellsOnceHowManyAndWhy) {
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", kDocA);
    WriteFile(box.Root / "in" / "b.rtf", kDocB);
    // The two documents lie at different depths of the target folder, so the count of 2 shows that
    // the whole tree below it is counted and told in one line.
    WriteFile(box.Root / "in" / "out" / "x.rtf", kDocB);
    WriteFile(box.Root / "in" / "out" / "deep" / "y.rtf", kDocC);
    // Makes --overwrite=skip apply to b.rtf, while a.rtf has no text yet and is converted, so that
    // the log gets both kinds of line.
    WriteFile(box.Root / "in" / "out" / "b.txt", kOld);
    const TqmRunResult r = box.Run(
        {"-v", "-r", "--overwrite=skip", "-o", "{root}/in/out", "--log={root}/log", "{root}/in"});
    // Documents passed over and texts skipped are no failures.
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    const std::string why = "2 documents were passed over: this is the run's target folder";
    EXPECT_NE(r.Err.find(box.Expand("lumetra-convert: {root}/in/out/: " + why)), std::string::npos)
        << r.Err;
    const std::string log = ReadFile(box.Root / "log");
    EXPECT_EQ(log.find("Success => " + box.Expand("{root}/in/b.rtf")), std::string::npos) << log;
    for (const std::string& line :
         std::vector<std::string>{"Skipped => {root}/in/out/ => " + why,
                                  "Skipped => {root}/in/b.rtf => its text is there",
                                  "Success => {root}/in/a.rtf => {root}/in/out/a.txt"}) {
        const std::string expanded = box.Expand(line);
        const size_t at = log.find(expanded);
        EXPECT_NE(at, std::string::npos) << line << "\n" << log;
        // Together with the check above this asks for exactly one such line. If the first search
        // found nothing, at + 1 wraps round to 0, the second finds nothing either, and only the
        // first check fails.
        EXPECT_EQ(log.find(expanded, at + 1), std::string::npos) << line << "\n" << log;
    }
    // A search that went into the target folder would take out/x.rtf for a source and write its
    // text to out/out/x.txt.
    EXPECT_FALSE(fs::exists(box.Root / "in" / "out" / "out"));
}

TEST(LumetraConvertHelpTest, HelpAndVersion) {
    TqmProgramSandbox box{EqmSandbox::Command};
    const TqmRunResult help = box.Run({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* part : {"Usage: lumetra-convert [OPTION]... PATH...", "--overwrite=WHEN",
                             "Exit status:", "Examples:"})
        EXPECT_NE(help.Out.find(part), std::string::npos) << part;
    const TqmRunResult version = box.Run({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    // regex_match has to cover the whole output, so any line before, between or after these fails
    // it. The version and the years are left open, so that a release does not break the test.
    EXPECT_TRUE(std::regex_match(
        version.Out,
        std::regex(ConsoleText("lumetra-convert \\(Lumetra Converter\\) [0-9.]+\n"
                               "Copyright \\(C\\) [0-9-]+ The Lumetra Converter authors\n"
                               "License MIT: <https://opensource.org/licenses/MIT>\\.\n"))))
        << version.Out;
}

// Documents with one name from several folders, in a list split over runs as GNU parallel or
// an array job splits it: with --parents the runs together make the tree that one run makes,
// and no text replaces another's.
TEST(LumetraConvertParentsTest, AListSplitOverRunsGivesTheTreeOfOneRun) {
    TqmProgramSandbox box{EqmSandbox::Command};
    // Three of the four share the name a.rtf. Without their folders all three would go to one
    // a.txt.
    const std::vector<std::string> sources = {"x/a.rtf", "y/a.rtf", "y/z/a.rtf", "b.rtf"};
    std::string whole;
    for (const std::string& source : sources) {
        // Each document holds its own path as its text, so the contents of a result tell which
        // source it came from.
        WriteFile(box.Root / "in" / source, "{\\rtf1\\ansi " + source + "}");
        // The /./ marker cuts the root off: {root}/./in/x/a.rtf goes to in/x/a.txt below the
        // target folder.
        whole += box.Expand("{root}/./in/" + source) + "\n";
    }
    WriteFile(box.Root / "whole", whole);
    // The index just past the first line end at or after the middle, so no path is cut in two and
    // each line keeps its end. With these sources the first list gets three paths and the second
    // gets b.rtf.
    const size_t half = whole.find('\n', whole.size() / 2) + 1;
    WriteFile(box.Root / "first", whole.substr(0, half));
    WriteFile(box.Root / "second", whole.substr(half));
    const auto run = [&](const std::string& list, const std::string& out) {
        return box.Run({"-q", "--parents", "-o", "{root}/" + out, "--files-from={root}/" + list})
            .ExitCode;
    };
    // Asserted, since the trees compared below mean nothing if a run failed.
    ASSERT_EQ(run("whole", "one"), 0);
    ASSERT_EQ(run("first", "split"), 0);
    // Goes into the folder the run before it has filled, and must add to that tree without
    // disturbing it.
    ASSERT_EQ(run("second", "split"), 0);
    // Maps each file's path below the folder to its contents. generic_string writes the paths with
    // forward slashes on all systems, so that keys such as "in/y/z/a.txt" are found on Windows
    // too.
    const auto tree = [&](const std::string& out) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(box.Root / out))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), box.Root / out).generic_string()] =
                    ReadFile(entry.path());
        return files;
    };
    const std::map<std::string, std::string> one = tree("one");
    // Four files for four sources: had two texts met at one name, there would be fewer, or one
    // under a name of its own in their place.
    EXPECT_EQ(one.size(), sources.size());
    EXPECT_EQ(one.at("in/y/z/a.txt"), "y/z/a.rtf\n");
    // Compares paths and contents at once, so a missing text, one too many or one from the wrong
    // source would all show.
    EXPECT_EQ(tree("split"), one);
}

} // namespace
