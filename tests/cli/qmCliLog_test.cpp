// The log of a lumetra-convert run: never one of its documents or texts, never emptied, and a
// run that cannot write it ends without touching more sources.
#include "support/qmProgramSandbox.h"

#include <gtest/gtest.h>

using namespace lc::test;
namespace fs = std::filesystem;

namespace {

const std::string kDoc = "{\\rtf1\\ansi Kept words}";

struct LogPlaceCase {
    const char* Name;
    std::vector<std::string> Args;
    const char* Link = nullptr; // made as a hard link to in/c.rtf first, when given
};

std::ostream& operator<<(std::ostream& os, const LogPlaceCase& c) {
    return os << c.Name;
}

class LogPlacementTest : public ::testing::TestWithParam<LogPlaceCase> {};

// Each log would be emptied, converted and deleted, or replaced by a text: the run refuses
// before anything is touched.
TEST_P(LogPlacementTest, RefusesALogThatIsADocumentOrAText) {
    const LogPlaceCase& c = GetParam();
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "c.rtf", kDoc);
    WriteFile(box.Root / "in" / "sub" / "d.rtf", kDoc);
    WriteFile(box.Root / "out" / "c.txt", "an older text");
    if (c.Link)
        fs::create_hard_link(box.Root / "in" / "c.rtf", box.Expand(c.Link));

    const TqmRunResult r = box.Run(c.Args);
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_NE(r.Err.find("The log file"), std::string::npos) << r.Err;
    EXPECT_EQ(ReadFile(box.Root / "in" / "c.rtf"), kDoc);
    EXPECT_EQ(ReadFile(box.Root / "out" / "c.txt"), "an older text");
    EXPECT_FALSE(fs::exists(box.Root / "in" / "run.rtf"));
    EXPECT_FALSE(fs::exists(box.Root / "in" / "sub" / "run.rtf"));
}

INSTANTIATE_TEST_SUITE_P(
    Places, LogPlacementTest,
    ::testing::Values(
        LogPlaceCase{"TheSourceItself",
                     {"--delete-source", "--log", "{root}/in/c.rtf", "{root}/in/c.rtf"}},
        LogPlaceCase{"TheSourceThroughItsFolderLink",
                     {"--delete-source", "--log", "{root}/in/../in/c.rtf", "{root}/in/c.rtf"}},
        LogPlaceCase{"AHardLinkOfTheSource",
                     {"--delete-source", "--log", "{root}/other.rtf", "{root}/in/c.rtf"},
                     "{root}/other.rtf"},
        LogPlaceCase{"ANewFileTheSearchWouldTake",
                     {"--delete-source", "--log", "{root}/in/run.rtf", "{root}/in"}},
        LogPlaceCase{"ANewFileTheRecursiveSearchWouldTake",
                     {"-r", "--log", "{root}/in/sub/run.rtf", "{root}/in"}},
        LogPlaceCase{"TheTextAReplacingRunWrites",
                     {"--overwrite=replace", "-o", "{root}/out", "--log", "{root}/out/c.txt",
                      "{root}/in/c.rtf"}},
        LogPlaceCase{
            "TheTextAReplacingSearchWrites",
            {"--overwrite=replace", "-o", "{root}/out", "--log", "{root}/out/c.txt", "{root}/in"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CliLogTest, AnExistingLogIsAppendedTo) {
    TqmProgramSandbox box{EqmSandbox::Command};
    WriteFile(box.Root / "in" / "c.rtf", kDoc);
    WriteFile(box.Root / "run.log", "earlier line\r\n");
    const TqmRunResult r = box.Run({"-q", "--log", "{root}/run.log", "{root}/in/c.rtf"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(box.Root / "run.log"),
              box.Expand("earlier line\r\nSuccess => {root}/in/c.rtf => {root}/in/c.txt\r\n"));
}

// A log that fails during the run: its texts may be written, but no source goes without its
// record, the counts say what happened, and the run ends with status 2 saying why.
TEST(CliLogTest, ALogThatFailsEndsTheRunAndKeepsEverySource) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TqmProgramSandbox box{EqmSandbox::Command};
    for (int i = 0; i < 20; ++i)
        WriteFile(box.Root / "in" / ("d" + std::to_string(i) + ".rtf"), kDoc);
    const TqmRunResult r =
        box.Run({"--delete-source", "-j", "2", "--log", "/dev/full", "{root}/in"});
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_NE(r.Err.find("No space left on device"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("0 converted, 0 skipped, 0 failed"), std::string::npos) << r.Err;
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(fs::exists(box.Root / "in" / ("d" + std::to_string(i) + ".rtf"))) << i;
}

} // namespace
