// Ctrl+C and Ctrl+Break in a watch's console end it after the documents in hand, as SIGINT does.
#include "support/qmProgramSandbox.h"

#include <gtest/gtest.h>

using namespace lc::test;
namespace fs = std::filesystem;

namespace {

struct KeyCase {
    const char* name;
    EqmConsoleKey key;
};

class ConsoleKeyTest : public ::testing::TestWithParam<KeyCase> {};

bool HasPrivateFile(const fs::path& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".lumetra-"))
            return true;
    return false;
}

} // namespace

TEST_P(ConsoleKeyTest, EndsAWatchAfterTheDocumentsInHand) {
    TqmProgramSandbox box{EqmSandbox::Command};
    const fs::path in = box.Root / "in", out = box.Root / "out";
    WriteFile(in / "a.rtf", "{\\rtf1\\ansi first}");
    TqmProcess watch = box.Start({"--watch", "--no-progress", "-o", out.string(), in.string()},
                                 {.OwnConsole = true});
    // The text of what was there, and then of a document written into the watched folder: the
    // watch is watching.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(out / "a.txt"); }))
        << ReadFile(box.Root / "stderr");
    WriteFile(in / "b.rtf", "{\\rtf1\\ansi second}");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(out / "b.txt"); }))
        << ReadFile(box.Root / "stderr");

    if (const auto why = watch.Press(GetParam().key))
        GTEST_SKIP() << GetParam().name << " cannot be sent here: " << *why;
    // Not ended by the system's default (on Windows exit 0xC000013A), but by the watch itself.
    ASSERT_TRUE(watch.Ended(std::chrono::seconds(60)));
    const TqmRunResult r = box.Finish(watch);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(out / "b.txt"), "second\n");
    EXPECT_FALSE(HasPrivateFile(out));
    EXPECT_TRUE(fs::exists(in / "b.rtf"));
}

INSTANTIATE_TEST_SUITE_P(Keys, ConsoleKeyTest,
                         ::testing::Values(KeyCase{"CtrlC", EqmConsoleKey::CtrlC},
                                           KeyCase{"CtrlBreak", EqmConsoleKey::CtrlBreak}),
                         [](const auto& info) { return std::string(info.param.name); });
