// What lumetra-convert says on standard error when something fails: the exact line, worded as
// the coreutils word theirs, and the exit status.
#include "platform/qmFileOps.h"
#include "support/qmProgramSandbox.h"

#include <gtest/gtest.h>

using namespace lc::test;
namespace fs = std::filesystem;

namespace {

const std::string kDoc = "{\\rtf1\\ansi Text}";
const std::string kHint = "Try 'lumetra-convert --help' for more information.\n";

struct MessageCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Err; // all of standard error, "{root}" expanded
    int ExitCode;
};

class LumetraConvertMessagesTest : public ::testing::TestWithParam<MessageCase> {};

// in/a.rtf, in/sub/b.rtf, a text folder in the way of in/c.txt, and a project whose Source is
// a folder that does not exist.
TEST_P(LumetraConvertMessagesTest, SaysExactlyThis) {
    const MessageCase& c = GetParam();
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", kDoc);
    WriteFile(box.Root / "in" / "sub" / "b.rtf", kDoc);
    WriteFile(box.Root / "in" / "c.rtf", kDoc);
    fs::create_directories(box.Root / "in" / "c.txt");
    WriteFile(box.Root / "gone.batch-korvane", box.Expand("Source={root}/gone/*.rtf\n"));
    const TqmRunResult r = box.Run(c.Args);
    EXPECT_EQ(r.Err, ConsoleText(box.Expand(c.Err)));
    EXPECT_EQ(r.ExitCode, c.ExitCode);
    // Nothing destructive happened on the way, and a run that could not start wrote nothing.
    EXPECT_TRUE(fs::exists(box.Root / "in" / "a.rtf"));
    if (c.ExitCode == 2) {
        EXPECT_FALSE(fs::exists(box.Root / "in" / "a.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LumetraConvertMessagesTest,
    ::testing::Values(
        // The folder maker's own error, naming the folder it could not make.
        MessageCase{"FolderInTheWayOfAFolder",
                    {"-q", "-o", "{root}/in/a.rtf/x", "{root}/in/a.rtf"},
                    "lumetra-convert: cannot create directory '{root}/in/a.rtf': Not a "
                    "directory\n",
                    1},
        MessageCase{"FolderWhereNoneCanBe",
                    {"-q", "-o", "/proc/lc-out", "{root}/in/a.rtf"},
                    "lumetra-convert: cannot create directory '/proc/lc-out': No such file or "
                    "directory\n",
                    1},
        MessageCase{"FolderWhereTheTextGoes",
                    {"-q", "{root}/in/c.rtf"},
                    "lumetra-convert: cannot create '{root}/in/c.txt': Is a directory\n",
                    1},
        MessageCase{"MissingPath",
                    {"-q", "{root}/in/missing.rtf"},
                    "lumetra-convert: {root}/in/missing.rtf: No such file or directory\n",
                    1},
        // What stops a run before it starts is no misuse: no hint to --help.
        MessageCase{"MissingProject",
                    {"--project={root}/none.batch-korvane"},
                    "lumetra-convert: cannot open '{root}/none.batch-korvane': No such file or "
                    "directory\n",
                    2},
        MessageCase{"ProjectOnADevice",
                    {"--project=/dev/zero", "{root}/in/a.rtf"},
                    "lumetra-convert: cannot open '/dev/zero': It is not a regular file\n",
                    2},
        MessageCase{"LogInAMissingFolder",
                    {"--log={root}/no/dir/run.log", "{root}/in/a.rtf"},
                    "lumetra-convert: cannot create '{root}/no/dir/run.log': No such file or "
                    "directory\n",
                    2},
        MessageCase{"MissingList",
                    {"--files-from={root}/list"},
                    "lumetra-convert: cannot open '{root}/list': No such file or directory\n",
                    2},
        MessageCase{"WatchOfAMissingFolder",
                    {"--watch", "{root}/nowhere"},
                    "lumetra-convert: cannot watch '{root}/nowhere': No such file or directory\n",
                    2},
        MessageCase{"WatchOfAProjectsMissingFolder",
                    {"--watch", "--project={root}/gone.batch-korvane"},
                    "lumetra-convert: cannot watch '{root}/gone/': No such file or directory\n",
                    2},
        // A destructive option is taken only spelled out.
        MessageCase{"DeleteSourceAbbreviated",
                    {"--del", "{root}/in/a.rtf"},
                    "lumetra-convert: option '--del' must be spelled out: '--delete-source'\n" +
                        kHint,
                    2},
        MessageCase{"RenameSourceAbbreviated",
                    {"{root}/in/a.rtf", "--rename", ".done"},
                    "lumetra-convert: option '--rename' must be spelled out: '--rename-source'\n" +
                        kHint,
                    2},
        MessageCase{"ParentsThatWouldLeaveTheTarget",
                    {"-q", "--parents", "-o", "{root}/out", "{root}/in/./../in/a.rtf"},
                    "lumetra-convert: {root}/in/./../in/a.rtf: --parents would put its text "
                    "outside the target folder\n",
                    1},
        MessageCase{"ParentsWithoutATarget",
                    {"--parents", "{root}/in/a.rtf"},
                    "lumetra-convert: --parents needs a target folder (-o DIR)\n" + kHint,
                    2},
        MessageCase{"UnknownOption",
                    {"--bogus", "{root}/in/a.rtf"},
                    "lumetra-convert: unrecognized option '--bogus'\n" + kHint,
                    2},
        // Not a failure, but what was passed over is said, once.
        MessageCase{"SubfoldersWithoutRecursive",
                    {"-n", "--filter=a\\.rtf", "{root}/in"},
                    "lumetra-convert: -r not specified; omitting the subfolders of '{root}/in'\n",
                    0}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.Name; });

// The headline case: a folder that may not be written to, for the folder maker and for the
// text itself.
TEST(LumetraConvertMessagesTest, PermissionDeniedNamesWhatFailed) {
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", kDoc);
    fs::create_directories(box.Root / "ro");
    fs::permissions(box.Root / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    std::string why;
    const auto folder = box.RunUnprivileged({"-q", "-o", "{root}/ro/x", "{root}/in/a.rtf"}, why);
    const auto text = box.RunUnprivileged({"-q", "-o", "{root}/ro", "{root}/in/a.rtf"}, why);
    if (!folder || !text)
        GTEST_SKIP() << why;
    EXPECT_EQ(folder->Err,
              box.Expand("lumetra-convert: cannot create directory '{root}/ro/x': Permission "
                         "denied\n"));
    EXPECT_EQ(folder->ExitCode, 1);
    EXPECT_EQ(text->Err,
              box.Expand("lumetra-convert: cannot create '{root}/ro/a.txt': Permission denied\n"));
    EXPECT_EQ(text->ExitCode, 1);
}

// Under the journal each line carries its priority, so that `journalctl -p warning` shows the
// failures and warnings and not the summary; a JOURNAL_STREAM that is not standard error's
// (inherited by a program whose output was redirected) changes nothing.
TEST(LumetraConvertMessagesTest, JournalLinesCarryTheirPriority) {
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "a.rtf", "{\\rtf1\\ansi Text} and more");
    WriteFile(box.Root / "stderr", "");
    lc::TqmFileStatus st;
    ASSERT_EQ(lc::FileOps().Stat((box.Root / "stderr").string(), st), 0);
    const std::string stream =
        "JOURNAL_STREAM=" + std::to_string(st.Id.Volume) + ":" + std::to_string(st.Id.Index);
    const std::vector<std::string> args = {"-v", "--rename-source=.done", "{root}/in/a.rtf",
                                           "{root}/in/missing.rtf"};
    const TqmRunResult journal = box.Run(args, {.Env = {stream}});
    EXPECT_EQ(journal.ExitCode, 1);
    EXPECT_EQ(
        journal.Err.rfind(ConsoleText(box.Expand(
                              "<4>lumetra-convert: {root}/in/a.rtf: source kept: content after the "
                              "end of the document was not converted\n"
                              "<3>lumetra-convert: {root}/in/missing.rtf: No such file or "
                              "directory\n"
                              "<6>lumetra-convert: 1 converted, 0 skipped, 1 failed, 1 sources "
                              "kept in ")),
                          0),
        0u)
        << journal.Err;

    const TqmRunResult elsewhere = box.Run(args, {.Env = {"JOURNAL_STREAM=1:1"}});
    EXPECT_EQ(elsewhere.Err.find('<'), std::string::npos) << elsewhere.Err;
}

TEST(LumetraConvertMessagesTest, HelpEndsWithWhereToReportBugs) {
    TqmProgramSandbox box{EqmSandbox::Command};
    const TqmRunResult r = box.Run({"--help"});
    EXPECT_EQ(r.ExitCode, 0);
    const std::string end = ConsoleText("\nReport bugs to: support@example.com\n"
                                        "Lumetra Converter home page: <http://www.example.com>\n");
    ASSERT_GE(r.Out.size(), end.size());
    EXPECT_EQ(r.Out.substr(r.Out.size() - end.size()), end);
}

} // namespace
