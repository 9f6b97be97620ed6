// Both programs log one run the same way, since one run core writes both logs.
#include "support/qmProgramSandbox.h"

#include <gtest/gtest.h>

using namespace lc::test;
namespace fs = std::filesystem;

namespace {

// A converted document, one whose source is kept (content after its end), one that fails (its
// text's place is a folder) and one the filter leaves out.
void MakeTree(const fs::path& root) {
    fs::remove_all(root / "in");
    fs::remove_all(root / "out");
    WriteFile(root / "in" / "a.rtf", "{\\rtf1\\ansi Alpha}");
    WriteFile(root / "in" / "b.rtf", "{\\rtf1 first}{\\rtf1 second}");
    WriteFile(root / "in" / "c.rtf", "{\\rtf1\\ansi Gamma}");
    WriteFile(root / "in" / "skip-d.rtf", "{\\rtf1\\ansi Delta}");
    fs::create_directories(root / "out" / "c.txt");
}

} // namespace

TEST(OneLogTest, ConsoleRunAndLumetraConvertWriteTheSameLog) {
    TqmProgramSandbox box{EqmSandbox::Window};
    const fs::path project = box.Root / "run.batch-korvane";
    const fs::path log = box.Root / "run.log";
    WriteFile(project, "Source=" + (box.Root / "in" / "*.rtf").string() + "\r\nTarget=" +
                           (box.Root / "out" / "").string() + "\r\nPureConsole=True\r\n" +
                           "DeleteSource=True\r\nThreadsCount=1\r\nRegExt=^(?!.*skip)\r\n" +
                           "LogFile=" + log.string() + "\r\n");

    MakeTree(box.Root);
    const TqmRunResult console = box.Run({project.string()});
    EXPECT_EQ(console.ExitCode, 0) << console.Err;
    const std::string consoleLog = ReadFile(log);
    fs::remove(log);

    MakeTree(box.Root);
    const TqmRunResult cli =
        box.Run({"-q", "--project", project.string()}, {.Program = LC_CLI_EXE});
    EXPECT_EQ(cli.ExitCode, 1) << cli.Err; // one failed, one kept
    EXPECT_EQ(ReadFile(log), consoleLog);

    const std::vector<std::string> lines = CrLfLines(consoleLog);
    ASSERT_EQ(lines.size(), 4u) << consoleLog;
    const auto in = [&](const char* name) { return (box.Root / "in" / name).string(); };
    const auto out = [&](const char* name) { return (box.Root / "out" / name).string(); };
    EXPECT_EQ(lines[0], "Success => " + in("a.rtf") + " => " + out("a.txt"));
    EXPECT_EQ(lines[1], "Success => " + in("b.rtf") + " => " + out("b.txt"));
    EXPECT_EQ(lines[2].rfind("Kept => " + in("b.rtf") + " => ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("Failure => " + in("c.rtf") + " => ", 0), 0u) << lines[3];
}
