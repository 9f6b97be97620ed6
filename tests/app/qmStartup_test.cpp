// Start-up: switches that end the program, --help and --version, and the recent list at exit.
#include "app/qmVersion.h"
#include "support/qmProgramSandbox.h"

#include <gtest/gtest.h>

using namespace lc::test;
namespace fs = std::filesystem;

TEST(StartupTest, InstallAndUninstallOpenTheirPageAndEnd) {
    TqmProgramSandbox box{EqmSandbox::Window};
    const TqmRunResult ins = box.Run({"-Ifrom-setup"});
    EXPECT_EQ(ins.ExitCode, 0);
    // Nobody waits for an opener, so the first link may still be on its way.
    ASSERT_EQ(box.OpenedLinks(1).size(), 1u);
    const TqmRunResult uni = box.Run({"/u"});
    EXPECT_EQ(uni.ExitCode, 0);
    const auto links = box.OpenedLinks(2);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].rfind(std::string("http://www.example.com/net/?a=ins&p=korvane&v=") +
                                 lc::kLcVersion + "&c=r1&i=",
                             0),
              0u)
        << links[0];
    EXPECT_EQ(links[0].substr(links[0].size() - 11), "&from-setup");
    EXPECT_EQ(links[1].rfind(std::string("http://www.example.com/net/?a=uni&p=korvane&v=") +
                                 lc::kLcVersion + "&c=r2&i=",
                             0),
              0u)
        << links[1];
    // Ending early still writes the counters and the recent list.
    EXPECT_EQ(box.SideFile(".ext"), Utf16Le("R=2\r\n"));
    EXPECT_TRUE(fs::exists(box.SidePath(".log")));
}

TEST(StartupTest, HelpAndVersionPrintAndEnd) {
    TqmProgramSandbox box{EqmSandbox::Window};
    const TqmRunResult help = box.Run({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("ThreadsCount=1"), std::string::npos);
    const TqmRunResult version = box.Run({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, ConsoleText(std::string("lumetra-converter (") + lc::kLcProductName +
                                       ") " + lc::kLcVersion +
                                       "\n"
                                       "Copyright (C) 2020-2026 The Lumetra Converter authors\n"
                                       "License MIT: <https://opensource.org/licenses/MIT>.\n"));
}

TEST(StartupTest, UnknownLongOptionEndsWithTwoAndAHint) {
    TqmProgramSandbox box{EqmSandbox::Window};
    const TqmRunResult r = box.Run({"--verbose"});
    EXPECT_EQ(r.ExitCode, 2);
    // The program goes by the name it was started with (lumetra-converter.exe on Windows).
    const std::string name = fs::path(box.Exe()).filename().string();
    EXPECT_EQ(r.Err, ConsoleText(name + ": unknown option '--verbose'\nTry '" + name +
                                 " --help' for more information.\n"));
    // Nothing was started: no counters, no recent list.
    EXPECT_FALSE(fs::exists(box.SidePath(".ext")));
}

TEST(StartupTest, WebSourceNeverTakesTheConsoleRun) {
    TqmProgramSandbox box{EqmSandbox::Window};
    // Capitals do not count as "http": this is a console run over nothing, which ends at once.
    const TqmRunResult upper =
        box.Run({"-P:Source=HTTP" + box.Root.string() + "/*.rtf;Target=" + box.Root.string() +
                 "/out;PureConsole=1"});
    EXPECT_EQ(upper.ExitCode, 0) << upper.Err;
    EXPECT_TRUE(fs::is_directory(box.Root / "out"));
}

namespace {

// A machine without any display, as for a job started by cron or a service.
const std::vector<std::string> kNoDisplay{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};

struct WindowChoiceCase {
    const char* name;
    std::string argument; // "@" stands for the sandbox's folder
};

class WindowChoiceTest : public ::testing::TestWithParam<WindowChoiceCase> {};

} // namespace

TEST_P(WindowChoiceTest, WithoutDisplayEndsWithTheReason) {
    TqmProgramSandbox box{EqmSandbox::Window};
    WriteFile(box.Root / "in" / "a.rtf", "{\\rtf1 a}");
    std::string argument = GetParam().argument;
    for (size_t at; (at = argument.find('@')) != std::string::npos;)
        argument.replace(at, 1, box.Root.string());
    const TqmRunResult r = box.Run({argument}, {.Env = kNoDisplay});
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    // Windows always has a desktop to draw on; there the build has no window to open.
    EXPECT_NE(r.Err.find(kOnWindows ? "this build has no window" : "no display"), std::string::npos)
        << r.Err;
    EXPECT_NE(r.Err.find("PureConsole=True"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(box.Root / "out"));
}

// The three arguments lead to the window in different ways: a PureConsole value that does not
// count as true, a project file that is absent, and a web source, which needs the window even with
// PureConsole=1.
INSTANTIATE_TEST_SUITE_P(
    Runs, WindowChoiceTest,
    ::testing::Values(WindowChoiceCase{"MistypedPureConsole",
                                       "-P:Source=@/in/*.rtf;Target=@/out;PureConsole=Yes"},
                      WindowChoiceCase{"MissingProjectFile", "@/no-such-project.lcp"},
                      WindowChoiceCase{
                          "WebSource",
                          "-P:Source=http://example.com/a.rtf;Target=@/out;PureConsole=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupTest, LocalPathHoldingHttpIsAConsoleRun) {
    TqmProgramSandbox box{EqmSandbox::Window};
    WriteFile(box.Root / "srv" / "httpdocs" / "a.rtf", "{\\rtf1 a}");
    const TqmRunResult r = box.Run({"-P:Source=" + (box.Root / "srv" / "httpdocs").string() +
                                    "/*.rtf;Target=" + box.Root.string() + "/out;PureConsole=True"},
                                   {.Env = kNoDisplay});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(box.Root / "out" / "a.txt"), "a");
}

// Linux keeps an installed program's side files in the user's XDG folders; Windows keeps them
// beside the program, installed or not (its installer puts it in a folder of the user's own).
TEST(StartupTest, InstalledProgramKeepsItsSideFilesInTheUserFolders) {
    TqmProgramSandbox box{EqmSandbox::Window};
    // Laid out as installed: the desktop entry in the data folder beside the program's folder.
    WriteFile(box.Root / "share" / "applications" / "lumetra-converter.desktop",
              "[Desktop Entry]\n");
    WriteFile(box.Root / "in" / "a.rtf", "{\\rtf1\\ansi Hello}");
    const fs::path beside = box.Root / "prog";
    const fs::path config = kOnWindows ? beside : box.Root / "config" / "lumetra-converter";
    const fs::path state = kOnWindows ? beside : box.Root / "state" / "lumetra-converter";
    WriteFile(config / "lumetra-converter.batch-korvane",
              "Source=" + (box.Root / "in" / "*.rtf").string() + "\r\nPureConsole=True\r\n");

    const TqmRunResult r =
        box.Run({}, {.Env = {"XDG_STATE_HOME=" + (box.Root / "state").string()}});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(box.Root / "in" / "a.txt"), "Hello");
    EXPECT_TRUE(fs::exists(state / "lumetra-converter.ext"));
    EXPECT_TRUE(fs::exists(state / "lumetra-converter.log"));
    if (kOnWindows) {
        // Nothing went to the per-user folder, which is only for a folder that cannot be written.
        EXPECT_FALSE(fs::exists(box.Root / "local"));
    } else {
        EXPECT_FALSE(fs::exists(box.SidePath(".ext")));
        EXPECT_FALSE(fs::exists(box.SidePath(".log")));
    }
}
