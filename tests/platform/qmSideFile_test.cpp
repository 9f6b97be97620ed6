// Files the program keeps for itself: read only when small and regular, written whole and
// never through a link, and only in a folder of the user's own.
#include "platform/qmFaultFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "platform/qmTempFile.h"
#include "support/qmTestSystem.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lc {
namespace {

namespace fs = std::filesystem;

class SideFileTest : public testing::Test {
protected:
    SideFileTest() : FDir(FFolder.Path()) {}
    std::string Path(const char* name) const { return (FDir / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TqmTempFolder FFolder{"lc-side"};
    fs::path FDir;
};

// Make creates the subject in the given folder and returns its path; Read tells whether the read
// must succeed.
struct TReadCase {
    const char* Name;
    std::string (*Make)(const std::string& dir);
    bool Read;
};

class LimitedReadTest : public SideFileTest, public testing::WithParamInterface<TReadCase> {};

// Neither a device nor a pipe nor a large file holds the reader.
TEST_P(LimitedReadTest, ReadsOnlySmallRegularFiles) {
    // The slash is added here because the Make functions append a bare name to the folder.
    const std::string path = GetParam().Make(FDir.string() + "/");
    if (GetParam().Read) {
        EXPECT_EQ(ReadFileBytes(path, 100), "small");
    } else {
        EXPECT_THROW(ReadFileBytes(path, 100), EFileRefused);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitedReadTest,
    testing::Values(TReadCase{"Small",
                              [](const std::string& dir) {
                                  std::ofstream(dir + "f") << "small";
                                  return dir + "f";
                              },
                              true},
                    TReadCase{"TooLarge",
                              [](const std::string& dir) {
                                  std::ofstream(dir + "f") << std::string(101, 'x');
                                  return dir + "f";
                              },
                              false},
                    TReadCase{"EndlessDevice",
                              [](const std::string&) { return std::string("/dev/zero"); }, false},
                    TReadCase{"PosixPipe",
                              [](const std::string& dir) {
                                  test::MakeFifo(dir + "p");
                                  return dir + "p";
                              },
                              false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SideFileTest, ReplacingWholeReplacesALinkAndKeepsAFilesMode) {
    const std::string victim = Path("victim");
    std::ofstream(victim) << "keep";
    ASSERT_EQ(test::MakeLink(victim, Path("side")), std::nullopt);
    ReplaceFileWhole(Path("side"), "new");
    EXPECT_FALSE(fs::is_symlink(Path("side")));
    EXPECT_EQ(Read(Path("side")), "new");
    EXPECT_EQ(Read(victim), "keep");

    ASSERT_EQ(::chmod(Path("side").c_str(), 0640), 0);
    ReplaceFileWhole(Path("side"), "newer");
    struct stat st {};
    ASSERT_EQ(::stat(Path("side").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Read(Path("side")), "newer");
}

// A replacement that cannot be put on the disk is never put in place: the old file stays
// whole, and nothing of the new one is left in the folder.
TEST_F(SideFileTest, ReplacingWholeKeepsTheOldFileWhenTheNewOneCannotBeMadeDurable) {
    ReplaceFileWhole(Path("side"), "old");
    TqmFaultFileOps ops;
    ops.Fail(TqmFsOp::Sync, EIO);
    {
        const TqmFileOpsScope scope(ops);
        EXPECT_THROW(ReplaceFileWhole(Path("side"), "new"), EFileError);
    }
    EXPECT_EQ(ops.Calls(TqmFsOp::Sync), 1);
    EXPECT_EQ(Read(Path("side")), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);
}

// A project saved, or a list exported, onto a pipe's or a device's name must not swap it for
// a file.
TEST_F(SideFileTest, PosixReplacingWholeNeverReplacesAPipe) {
    ASSERT_EQ(test::MakeFifo(Path("pipe")), std::nullopt);
    EXPECT_THROW(ReplaceFileWhole(Path("pipe"), "new"), EFileError);
    struct stat st {};
    ASSERT_EQ(::lstat(Path("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SideFileTest, TellsAFolderSomeoneElseControls) {
    EXPECT_EQ(SideFolderProblem(FDir.string() + "/"), "");
    EXPECT_EQ(SideFolderProblem(Path("missing/")), "");
    ASSERT_EQ(test::MakeLink(FDir, Path("link")), std::nullopt);
    EXPECT_NE(SideFolderProblem(Path("link/")).find("is a symbolic link"), std::string::npos);
    fs::create_directories(Path("open"));
    ASSERT_EQ(::chmod(Path("open").c_str(), 0777), 0);
    EXPECT_NE(SideFolderProblem(Path("open")).find("may be written by other users"),
              std::string::npos);
}

} // namespace
} // namespace lc
