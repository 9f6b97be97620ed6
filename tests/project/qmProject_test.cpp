// The option readers and their defaults, TargetDir, the recent-list file and concurrent reads.
#include "TestFolder.h"
#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "project/qmProject.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace lc;

namespace {

// One row of the reader table: an options text, the reader to call on it and the number it must
// give. Every reader returns an int here, with booleans cast, so that a single test body compares
// them all.
struct ReaderCase {
    const char* name;
    const char* options;
    std::function<int(const TqmProject&)> reader;
    int expected;
};

class ReaderTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    // gtest builds a new fixture for each row, and so a new folder. A project writes its recent
    // list beside the given program path when it is destroyed, and this keeps that file out of the
    // real program's folder.
    test::TestFolder dir;
};

TEST_P(ReaderTest, ReadsWithItsDefault) {
    TqmProject project(dir.Path() + "lumetra-converter");
    project.SetOptionsText(GetParam().options);
    EXPECT_EQ(GetParam().reader(project), GetParam().expected);
}

const auto kSubdir = [](const TqmProject& p) { return int(p.Subdir()); };
// No cast, unlike its neighbours: this option has three values, 0 and 1 for no and yes and 9 for
// "skip", which a bool would merge with 1.
const auto kOverwrite = [](const TqmProject& p) { return p.IsOverwrite(); };
const auto kThreads = [](const TqmProject& p) { return p.ThreadsCount(); };
const auto kRunAndClose = [](const TqmProject& p) { return int(p.IsRunAndClose()); };

// An unreadable value falls back to the reader's own default, so "yes" gives 0 for Subdir while
// "maybe" gives 1 for IsOverwrite. "$" starts a hexadecimal number: $10 is 16. ThreadsCount is cut
// to 256, so 257 and $7FFFFFFF both give 256, and "4x" is no number and gives 1. IsRunAndClose is
// also true for a Daemon above 0 or for PureConsole, even where RunAndClose itself says False; a
// Daemon of -5 does not count.
INSTANTIATE_TEST_SUITE_P(
    Readers, ReaderTest,
    ::testing::Values(
        ReaderCase{"SubdirLowerCaseKeyAndNumber", "subdir=1", kSubdir, 1},
        ReaderCase{"SubdirYesIsDefault", "Subdir=yes", kSubdir, 0},
        ReaderCase{"OverwriteSkipUpperCase", "IsOverwrite=SKIP", kOverwrite, 9},
        ReaderCase{"OverwriteZero", "IsOverwrite=0", kOverwrite, 0},
        ReaderCase{"OverwriteFalse", "IsOverwrite=false", kOverwrite, 0},
        ReaderCase{"OverwriteEmptyValue", "IsOverwrite=", kOverwrite, 1},
        ReaderCase{"OverwriteMissing", "", kOverwrite, 1},
        ReaderCase{"OverwriteUnreadable", "IsOverwrite=maybe", kOverwrite, 1},
        ReaderCase{"ThreadsHex", "ThreadsCount=$10", kThreads, 16},
        ReaderCase{"ThreadsTrailingLetter", "ThreadsCount=4x", kThreads, 1},
        ReaderCase{"ThreadsMissing", "", kThreads, 1},
        ReaderCase{"ThreadsAtTheBound", "ThreadsCount=256", kThreads, 256},
        ReaderCase{"ThreadsAboveTheBound", "ThreadsCount=257", kThreads, 256},
        ReaderCase{"ThreadsLargestInteger", "ThreadsCount=$7FFFFFFF", kThreads, 256},
        ReaderCase{"DaemonMissing", "", [](const TqmProject& p) { return p.Daemon(); }, 0},
        ReaderCase{"KeepTargetSubdirsDefaultsTrue", "",
                   [](const TqmProject& p) { return int(p.KeepTargetSubdirs()); }, 1},
        ReaderCase{"KeepTargetSubdirsFalse", "KeepTargetSubdirs=False",
                   [](const TqmProject& p) { return int(p.KeepTargetSubdirs()); }, 0},
        ReaderCase{"DeleteSourceTrue", "DeleteSource=True",
                   [](const TqmProject& p) { return int(p.DeleteSource()); }, 1},
        ReaderCase{"KeepFileTimeNegative", "KeepFileTime=-1",
                   [](const TqmProject& p) { return int(p.KeepFileTime()); }, 1},
        ReaderCase{"MacroEnabledMissing", "",
                   [](const TqmProject& p) { return int(p.MacroEnabled()); }, 0},
        ReaderCase{"RunAndCloseDaemonAlone", "Daemon=500", kRunAndClose, 1},
        ReaderCase{"RunAndClosePureConsoleAlone", "PureConsole=True", kRunAndClose, 1},
        ReaderCase{"RunAndCloseItself", "RunAndClose=1", kRunAndClose, 1},
        ReaderCase{"RunAndCloseFalseButDaemon", "RunAndClose=False\nDaemon=$1", kRunAndClose, 1},
        ReaderCase{"RunAndCloseNegativeDaemon", "Daemon=-5", kRunAndClose, 0},
        ReaderCase{"RunAndCloseNothing", "Target=x", kRunAndClose, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class ProjectTest : public ::testing::Test {
protected:
    test::TestFolder dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string exe = dir.Path() + "lumetra-converter";
};

TEST_F(ProjectTest, OverwriteFallsBackToTheProfilesDefault) {
    TqmProject project(exe);
    // With no IsOverwrite among the options the reader gives this member instead of the fixed 1 of
    // the table above; an option that is set wins over it again.
    project.DefaultOverwrite = false;
    EXPECT_EQ(project.IsOverwrite(), 0);
    project.SetOption("IsOverwrite", "1");
    EXPECT_EQ(project.IsOverwrite(), 1);
}

TEST_F(ProjectTest, TextReadersGiveRawText) {
    TqmProject project(exe);
    // The blank after "Source=" belongs to the value and must survive. Keys are found whatever
    // their case, as "logfile" shows below, and a missing key gives an empty text.
    project.SetOptionsText("Source= /in/*.rtf\nRenameSource=.done\nLogFile=run.log");
    EXPECT_EQ(project.Source(), " /in/*.rtf");
    EXPECT_EQ(project.RenameSource(), ".done");
    EXPECT_EQ(project.GetOption("logfile"), "run.log");
    EXPECT_EQ(project.Target(), "");
}

TEST_F(ProjectTest, TargetDirCreatesTheFolderAndAppendsTheDelimiter) {
    TqmProject project(exe);
    // Three levels, none of which exists yet: TargetDir must create the whole chain and not just
    // the last folder.
    const std::string target = dir.Path() + "out/deep/er";
    project.SetOption("Target", target);
    EXPECT_EQ(project.TargetDir(), target + kPathDelimiter);
    EXPECT_TRUE(DirectoryExists(target));
    EXPECT_EQ(project.Target(), target); // the option itself is not changed

    // The test folder's path already ends with the delimiter, so TargetDir must not add a second
    // one.
    project.SetOption("Target", dir.Path());
    EXPECT_EQ(project.TargetDir(), dir.Path());
}

TEST_F(ProjectTest, TargetDirOfAnEmptyTargetIsEmpty) {
    TqmProject project(exe);
    EXPECT_EQ(project.TargetDir(), "");
}

TEST_F(ProjectTest, TargetDirWithAForeignDelimiterCreatesNothing) {
    TqmProject project(exe);
    // Takes whichever of the two delimiters this system does not use, so the test means the same
    // on Windows and elsewhere.
    const char foreign = kPathDelimiter == '/' ? '\\' : '/';
    project.PathDelimiter = foreign;
    const std::string target = dir.Path() + "out";
    project.SetOption("Target", target);
    EXPECT_EQ(project.TargetDir(), target + foreign);
    // A path meant for another system is only text here. TargetDir still ends it with the
    // project's delimiter, but must leave the disk alone.
    EXPECT_FALSE(DirectoryExists(target));
}

TEST_F(ProjectTest, TargetDirIgnoresAFolderThatCannotBeCreated) {
    TqmProject project(exe);
    // A plain file where a parent folder would have to be, so creating "file/sub" must fail. The
    // failure does not come out of TargetDir, which gives the path as if the folder were there.
    WriteFileBytes(dir.Path() + "file", "x");
    project.SetOption("Target", dir.Path() + "file/sub");
    EXPECT_EQ(project.TargetDir(), dir.Path() + "file/sub" + kPathDelimiter);
}

TEST_F(ProjectTest, RecentListIsReadAtStartAndWrittenAtExit) {
    // This temporary project is destroyed at the end of the statement and leaves a list file of
    // its own. The list for the test must therefore be written after it, not before.
    EXPECT_EQ(TqmProject(exe).RecentFileName(), exe + ".log");
    WriteFileBytes(exe + ".log", "/p/b.batch-korvane\r\n/p/a.batch-korvane\r\n");
    {
        TqmProject project(exe);
        EXPECT_EQ(project.RecentProjects,
                  (std::vector<std::string>{"/p/b.batch-korvane", "/p/a.batch-korvane"}));
        // Changes the list from what was read, which is what makes the project write it at the end
        // of this block. The file may be checked only after the block.
        project.RecentProjects.insert(project.RecentProjects.begin(), "/p/c.batch-korvane");
    }
    EXPECT_EQ(ReadFileBytes(exe + ".log"),
              "/p/c.batch-korvane\r\n/p/b.batch-korvane\r\n/p/a.batch-korvane\r\n");
}

TEST_F(ProjectTest, UnchangedRecentListIsNotWrittenAgain) {
    // Bytes a rewrite would change: a lone LF becomes CR LF.
    WriteFileBytes(exe + ".log", "/p/a.batch-korvane\n");
    { TqmProject project(exe); }
    EXPECT_EQ(ReadFileBytes(exe + ".log"), "/p/a.batch-korvane\n");
}

TEST_F(ProjectTest, MissingRecentListStartsEmptyAndIsCreatedAtExit) {
    { EXPECT_TRUE(TqmProject(exe).RecentProjects.empty()); }
    // An absent file is written even though the list is as empty as at the start; the rule that an
    // unchanged list is not rewritten holds for a file that was there.
    EXPECT_TRUE(FileExists(exe + ".log"));
    EXPECT_EQ(ReadFileBytes(exe + ".log"), "");
}

TEST_F(ProjectTest, UnusableRecentListIsSwallowed) {
    std::filesystem::create_directory(exe + ".log"); // neither readable nor writable as a file
    TqmProject project(exe);
    EXPECT_TRUE(project.RecentProjects.empty());
    // Makes the list differ, so the destructor tries to write to a path that is a folder. Nothing
    // is compared afterwards: an exception leaving the destructor would end the test program.
    project.RecentProjects.push_back("/p/a.batch-korvane");
}

// An installed program cannot write beside itself: its list lives in the per-user folder.
TEST(ProjectFallbackTest, RecentListMovesToTheFallbackFolderWhenBesideIsNotWritable) {
    test::TestFolder dir;
#ifdef _WIN32
    // One per-user folder for state and configuration.
    const test::TqmEnvScope config("LOCALAPPDATA", dir.Path() + "cfg");
    const std::string list = dir.Path() + "cfg\\Lumetra Converter\\lumetra-converter.log";
#else
    const test::TqmEnvScope config("XDG_CONFIG_HOME", dir.Path() + "cfg");
    const std::string list = dir.Path() + "cfg/lumetra-converter/lumetra-converter.log";
#endif
    {
        // The folder does not exist, so no list can be written beside the program. The environment
        // must be set before this line, since the project settles the list's place from it.
        TqmProject project("/nonexistent-lc-folder/bin/lumetra-converter");
        EXPECT_EQ(project.RecentFileName(), list);
        project.RecentProjects.push_back("/p/a.batch-korvane");
    }
    // Nothing in the test creates the cfg folder, so finding the list here also shows that the
    // folders on the way were made.
    EXPECT_EQ(ReadFileBytes(list), "/p/a.batch-korvane\r\n");
}

// A run reads the options it started with; what is edited meanwhile waits for the next run,
// and the binding and the editor see the edits at once.
TEST_F(ProjectTest, PinnedOptionsHoldUntilUnpinnedWhileEditsGoOn) {
    TqmProject project(exe);
    project.SetOptionsText("IsOverwrite=skip\r\nTarget=/out/a/");
    project.PinOptions();
    // Replaces both pinned values and adds an option the pinned text lacks. Until UnpinOptions the
    // readers must give 9, "/out/a/" and False, while OptionsText already shows the edits.
    project.SetOptionsText("IsOverwrite=0\r\nTarget=/out/b/\r\nDeleteSource=True");
    project.SetOption("RenameSource", ".done");
    EXPECT_EQ(project.IsOverwrite(), 9);
    EXPECT_EQ(project.Target(), "/out/a/");
    EXPECT_FALSE(project.DeleteSource());
    EXPECT_EQ(project.RenameSource(), "");
    EXPECT_EQ(project.OptionsText(),
              "IsOverwrite=0\r\nTarget=/out/b/\r\nDeleteSource=True\r\nRenameSource=.done\r\n");
    project.UnpinOptions();
    EXPECT_EQ(project.IsOverwrite(), 0);
    EXPECT_EQ(project.Target(), "/out/b/");
    EXPECT_TRUE(project.DeleteSource());
    EXPECT_EQ(project.RenameSource(), ".done");
    // The next run pins the edits.
    const TqmProject::TqmRunPin pin(project);
    // The new text has neither DeleteSource nor IsOverwrite=0, yet both are still read below,
    // because the pin above holds the state from before this line.
    project.SetOptionsText("IsOverwrite=skip");
    EXPECT_EQ(project.IsOverwrite(), 0);
    EXPECT_TRUE(project.DeleteSource());
}

// Worker threads read options while the main thread replaces them (a project opened during a
// run). Every read must see one whole state: run under ThreadSanitizer to check the locking.
TEST_F(ProjectTest, ReadersSeeWholeValuesWhileOptionsAreReplaced) {
    TqmProject project(exe);
    // The two texts differ in the order and number of their lines, and RegExt stands in the first
    // alone. A read that mixed them could give a value found in neither.
    const std::string a = "ThreadsCount=2\r\nTarget=/out/a/\r\nIsOverwrite=skip\r\nRegExt=x";
    const std::string b = "Target=/out/b/\r\nThreadsCount=$3\r\nIsOverwrite=0";
    project.SetOptionsText(a);
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!done) {
                const int threads = project.ThreadsCount();
                const std::string target = project.Target();
                const int overwrite = project.IsOverwrite();
                const std::string regExt = project.GetOption("RegExt");
                // Each value is checked by itself: the four calls are separate reads, so 2 threads
                // together with "/out/b/" is no error.
                if ((threads != 2 && threads != 3) ||
                    (target != "/out/a/" && target != "/out/b/") ||
                    (overwrite != 9 && overwrite != 0) || (regExt != "x" && !regExt.empty()))
                    ++bad;
            }
        });
    for (int i = 0; i < 300; ++i) {
        project.SetOptionsText(i % 2 ? a : b);
        // Sets the target of the other text: for i = 0 the options are b and the target becomes
        // "/out/a/". Readers thus also meet the change of a single option.
        project.SetOption("Target", i % 2 ? "/out/b/" : "/out/a/");
        (void)project.OptionLines();
    }
    // Must come before the joins, as the readers loop until they see it.
    done = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(bad, 0);
}

} // namespace

namespace lc::test {
namespace {

struct TSuffixCase {
    const char* Name;
    // A string_view and not a C string, so that the row with a NUL inside keeps its full length of
    // four characters.
    std::string_view Suffix;
    bool Refused;
};

class RenameSourceSuffixTest : public testing::TestWithParam<TSuffixCase> {};

// A suffix may only make a new name in the source's own folder.
TEST_P(RenameSourceSuffixTest, RefusesWhatWouldLeaveTheFolder) {
    // RenameSourceError gives the reason as text, and an empty text means that the suffix is
    // accepted.
    EXPECT_EQ(RenameSourceError(GetParam().Suffix).empty(), !GetParam().Refused);
}

using namespace std::string_view_literals;
// Two dots are accepted because a suffix is added to a file name: "a.rtf" becomes "a.rtf..", still
// a name in the same folder. A separator would turn the rest into a path.
INSTANTIATE_TEST_SUITE_P(Cases, RenameSourceSuffixTest,
                         testing::Values(TSuffixCase{"Done", ".done", false},
                                         TSuffixCase{"Dots", "..", false},
                                         TSuffixCase{"Separator", "/moved", true},
                                         TSuffixCase{"Parent", "/../../elsewhere", true},
                                         TSuffixCase{"Nul", ".a\0b"sv, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lc::test
