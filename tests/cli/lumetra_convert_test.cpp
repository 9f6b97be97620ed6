// lumetra-convert end to end: command lines with their output, files and exit status.
#include "CliRunner.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>

using namespace lc::test;
namespace fs = std::filesystem;

namespace {

const std::string kDocA = "{\\rtf1\\ansi Caf\\'e9\\par World}";
const std::string kDocB = "{\\rtf1\\ansi Second}";
const std::string kDocC = "{\\rtf1\\ansi Deep}";

struct CliCase {
    const char* Name;
    std::vector<std::string> Args;
    int ExitCode;
    std::string Out;                                // exact standard output ("{root}" expanded)
    std::map<std::string, std::string> Files;       // expected contents below the root; "" absent
    std::string ErrHas = {};                        // a part of standard error
    std::map<std::string, std::string> Before = {}; // extra files made first
    std::string Input = {};                         // standard input
};

std::ostream& operator<<(std::ostream& os, const CliCase& c) {
    return os << c.Name;
}

class LumetraConvertTest : public ::testing::TestWithParam<CliCase> {};

// in/a.rtf, in/b.rtf and in/sub/c.rtf, plus what the row adds.
TEST_P(LumetraConvertTest, RunsAsTheRowSays) {
    const CliCase& c = GetParam();
    TqmCliSandbox box;
    WriteFile(box.Root / "in" / "a.rtf", kDocA);
    WriteFile(box.Root / "in" / "b.rtf", kDocB);
    WriteFile(box.Root / "in" / "sub" / "c.rtf", kDocC);
    for (const auto& [path, bytes] : c.Before)
        WriteFile(box.Root / path, box.Expand(bytes));

    const TqmCliResult r = box.Run(c.Args, c.Input);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
    EXPECT_EQ(r.Out, box.Expand(c.Out));
    for (const auto& [path, bytes] : c.Files) {
        if (bytes.empty()) {
            EXPECT_FALSE(fs::exists(box.Root / path)) << path;
        } else {
            EXPECT_EQ(ReadFile(box.Root / path), box.Expand(bytes)) << path;
        }
    }
    EXPECT_NE(r.Err.find(box.Expand(c.ErrHas)), std::string::npos) << r.Err;
    if (c.ExitCode == 2) {
        EXPECT_NE(r.Err.find("Try 'lumetra-convert --help'"), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(box.OpenedLinks());
}

const std::string kTextA = "Caf\xC3\xA9\r\nWorld";
const std::string kOld = "old text";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, LumetraConvertTest,
    ::testing::Values(
        CliCase{"OneFileToStdout",
                {"-c", "{root}/in/a.rtf"},
                0,
                kTextA,
                {{"in/a.txt", ""}},
                "1 converted, 0 skipped, 0 failed"},
        CliCase{"StdinToStdout", {"-q", "-"}, 0, "Second", {}, "", {}, kDocB},
        CliCase{"SeveralFilesBesideTheirSources",
                {"-q", "{root}/in/a.rtf", "{root}/in/sub/c.rtf"},
                0,
                "",
                {{"in/a.txt", kTextA}, {"in/sub/c.txt", "Deep"}, {"in/b.txt", ""}}},
        CliCase{"FolderWithRecursionKeepsSubfolders",
                {"-r", "-o", "{root}/out", "{root}/in"},
                0,
                "",
                {{"out/a.txt", kTextA}, {"out/b.txt", "Second"}, {"out/sub/c.txt", "Deep"}},
                "3 converted"},
        CliCase{"FolderWithoutRecursion",
                {"-q", "--output={root}/out", "{root}/in/"},
                0,
                "",
                {{"out/b.txt", "Second"}, {"out/sub/c.txt", ""}}},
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
        CliCase{"OverwriteReplace",
                {"-q", "--overwrite=replace", "{root}/in/a.rtf"},
                0,
                "",
                {{"in/a.txt", kTextA}},
                "",
                {{"in/a.txt", kOld}}},
        CliCase{"OverwriteBeside",
                {"-q", "--overwrite=beside", "{root}/in/a.rtf"},
                0,
                "",
                {{"in/a.txt", kOld}, {"in/-korvane-a.txt", kTextA}},
                "",
                {{"in/a.txt", kOld}}},
        CliCase{"OverwriteSkip",
                {"--overwrite=skip", "{root}/in/a.rtf"},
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
                              "Caf\xC3\xA9\nWorld"}}},
        CliCase{"Utf16LittleEndianToStdout",
                {"-q", "-c", "--encoding=utf-16le", "-"},
                0,
                std::string("\xFF\xFE"
                            "S\0e\0c\0o\0n\0d\0",
                            14),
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
                {{"in/b.txt", "Second"}, {"in/b.rtf", ""}, {"in/b.rtf.done", kDocB}}},
        CliCase{"FailingFileGivesOne",
                {"{root}/in/missing.rtf", "{root}/in/b.rtf"},
                1,
                "",
                {{"in/b.txt", "Second"}},
                "lumetra-convert: {root}/in/missing.rtf: Cannot open file"},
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
        CliCase{"InvalidFilterGivesTwo",
                {"--filter=(", "{root}/in"},
                2,
                "",
                {{"in/a.txt", ""}},
                "invalid filter '('"},
        CliCase{"UnreadableProjectGivesTwo",
                {"--project", "{root}/none.batch-korvane", "-"},
                2,
                "",
                {},
                "none.batch-korvane"},
        CliCase{"UnwritableLogGivesTwo",
                {"--log={root}/no/such/dir/run.log", "{root}/in"},
                2,
                "",
                {{"in/a.txt", ""}},
                "Cannot create file"},
        CliCase{"FilterAndLog",
                {"-q", "--filter=b\\.RTF$", "--log={root}/run.log", "{root}/in"},
                0,
                "",
                {{"in/b.txt", "Second"},
                 {"in/a.txt", ""},
                 {"run.log", "Success => {root}/in/b.rtf => {root}/in/b.txt\r\n"}}},
        CliCase{"ProjectSourceWithoutPath",
                {"-q", "--project={root}/p.batch-korvane"},
                0,
                "",
                {{"out/a.txt", kTextA}, {"out/b.txt", "Second"}, {"out/sub/c.txt", ""}},
                "",
                {{"p.batch-korvane", "Source={root}/in/*.rtf\r\nTarget={root}/out\r\n"}}},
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

TEST(LumetraConvertProgressTest, DrawsOneLineOnATerminalAndClearsIt) {
    TqmCliSandbox box;
    for (int i = 0; i < 20; ++i)
        WriteFile(box.Root / "in" / ("d" + std::to_string(i) + ".rtf"), kDocB);

    const std::string seen = box.RunOnTerminal({"-j", "2", "{root}/in"});
    // The count of found files grows while the search goes on.
    const std::regex line("\r[0-9]+/[0-9]+ files, [0-9.]+ files/s, [0-9.]+ s left\x1b\\[K");
    EXPECT_TRUE(std::regex_search(seen, line)) << seen;
    // The line is rewritten in place and erased before the summary.
    EXPECT_NE(seen.find("\r\x1b[K"), std::string::npos) << seen;
    const size_t summary = seen.find("lumetra-convert: 20 converted");
    ASSERT_NE(summary, std::string::npos) << seen;
    EXPECT_LT(seen.rfind("\r\x1b[K"), summary) << seen;
    EXPECT_EQ(seen.find("files", summary), std::string::npos) << seen;

    // On a pipe there is no progress line unless asked for.
    const TqmCliResult piped = box.Run({"{root}/in"});
    EXPECT_EQ(piped.Err.find('\r'), std::string::npos) << piped.Err;
    const TqmCliResult asked = box.Run({"--progress", "{root}/in"});
    EXPECT_TRUE(std::regex_search(asked.Err, line)) << asked.Err;
}

TEST(LumetraConvertHelpTest, HelpAndVersion) {
    TqmCliSandbox box;
    const TqmCliResult help = box.Run({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* part : {"Usage: lumetra-convert [OPTION]... PATH...", "--overwrite=WHEN",
                             "Exit status:", "Examples:"})
        EXPECT_NE(help.Out.find(part), std::string::npos) << part;
    const TqmCliResult version = box.Run({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out.rfind("lumetra-convert (Lumetra Converter) ", 0), 0u) << version.Out;
}

} // namespace
