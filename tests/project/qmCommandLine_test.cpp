// The outcome of the first command-line argument, with a scratch folder as the program's folder.
#include "TestFolder.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace lc;

namespace {

// In the rows below "@" stands for the program's folder, with its trailing delimiter.
struct CommandCase {
    const char* name;
    // Goes to ParseCommandLine once "@" is expanded. An option starts with "-" or "/" and its
    // letter counts in either case. An empty text, a single character, an unknown letter and a -P
    // with nothing behind it all end at the default project.
    const char* arg;
    // Some rows fill this file although it must not be loaded: SourceFile and InstallWithText put
    // "A=1" here, and the line must be missing from their options.
    const char* defaultProject; // content of the default project file; null: no such file
    TqmCommandAction action;
    // Text handed on with the action. "-Ifrom=setup" gives "from=setup", while the text behind -U
    // is dropped.
    const char* extra;
    // Empty where the options come from a source or from inline text, and where a page is to be
    // opened: no project file stands behind them then.
    const char* projectPath;
    // Compared in full and in order, so a surplus line fails the row too.
    std::vector<std::string> options;
};

// Each row gets a new fixture and with it a new scratch folder, so a default project written for
// one row is not found by the next.
class CommandLineTest : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override {
        // One level below the program's folder, so that the source "@in" has "@" itself as the
        // folder around it.
        std::filesystem::create_directory(dir.Path() + "in");
        WriteFileBytes(dir.Path() + "in/a.rtf", "{\\rtf1 a}");
        // ProjectFile expects exactly these two lines, in place of the "A=1" of the default
        // project.
        WriteFileBytes(dir.Path() + "p.batch-korvane", "Source=/x/*.rtf\r\nSubdir=1\r\n");
    }
    // Turns each "@" into the folder, so a row cannot use that character for itself.
    std::string Expand(std::string_view s) const { return ReplaceAll(s, "@", dir.Path()); }

    test::TestFolder dir;
};

TEST_P(CommandLineTest, GivesTheOutcomeOfTheTable) {
    const CommandCase& c = GetParam();
    // Only the path matters: no program file is created there. Its folder and name give the place
    // of the default project.
    TqmProject project(dir.Path() + "lumetra-converter");
    // Set before parsing, because the name of the default project is built from it.
    project.ProjectExt = ".batch-korvane";
    if (c.defaultProject)
        WriteFileBytes(dir.Path() + "lumetra-converter.batch-korvane", c.defaultProject);

    // The default project must be on the disk by now, as parsing may load it.
    const TqmCommandOutcome outcome = project.ParseCommandLine(Expand(c.arg));

    EXPECT_EQ(outcome.Action, c.action);
    EXPECT_EQ(outcome.Extra, c.extra);
    EXPECT_EQ(project.ProjectPath, Expand(c.projectPath));
    std::vector<std::string> expected;
    for (const auto& line : c.options)
        expected.push_back(Expand(line));
    EXPECT_EQ(project.OptionLines(), expected);
    // A project file that was loaded enters the recent list; nothing else does.
    if (!project.ProjectPath.empty() && FileExists(project.ProjectPath))
        EXPECT_EQ(project.RecentProjects, std::vector<std::string>{project.ProjectPath});
    else
        EXPECT_TRUE(project.RecentProjects.empty());
}

constexpr auto kGo = TqmCommandAction::Continue;
// Expected as the project path even when the file does not exist, as in NoArgument.
constexpr const char* kDefault = "@lumetra-converter.batch-korvane";

// Both "," and ";" separate inline options, so a value cannot hold a comma: "RenameSource=.a,b"
// becomes "RenameSource=.a" and a line "b". One colon after the letter is dropped, and "-P::A=1"
// keeps the second. A source given without a target gets the folder it lies in: "/in/a.rtf" gives
// "Target=/in/", and the folder "@in" gives "@". The bare name "a.rtf" has no folder part and so
// gets no target line.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, CommandLineTest,
    ::testing::Values(
        CommandCase{"NoArgument", "", nullptr, kGo, "", kDefault, {}},
        CommandCase{"NoArgumentLoadsDefault", "", "Subdir=1\r\n", kGo, "", kDefault, {"Subdir=1"}},
        CommandCase{"SingleCharacterIgnored", "p", "A=1", kGo, "", kDefault, {"A=1"}},
        CommandCase{"ProjectFile",
                    "@p.batch-korvane",
                    "A=1",
                    kGo,
                    "",
                    "@p.batch-korvane",
                    {"Source=/x/*.rtf", "Subdir=1"}},
        CommandCase{"UnreadableProjectFile",
                    "@gone.batch-korvane",
                    nullptr,
                    kGo,
                    "",
                    "@gone.batch-korvane",
                    {}},
        CommandCase{
            "SourceFile", "@in/a.rtf", "A=1", kGo, "", "", {"Source=@in/a.rtf", "Target=@in/"}},
        CommandCase{"SourceFolder", "@in", nullptr, kGo, "", "", {"Source=@in", "Target=@"}},
        CommandCase{"RelativeSourceWithoutFolder", "a.rtf", nullptr, kGo, "", "", {"Source=a.rtf"}},
        CommandCase{"InlineWithColon",
                    "-P:Source=/in/*.rtf,Target=/out/;PureConsole=1",
                    nullptr,
                    kGo,
                    "",
                    "",
                    {"Source=/in/*.rtf", "Target=/out/", "PureConsole=1"}},
        CommandCase{"InlineWithoutColon",
                    "-PSource=/in/*.rtf,Target=/out/;PureConsole=1",
                    nullptr,
                    kGo,
                    "",
                    "",
                    {"Source=/in/*.rtf", "Target=/out/", "PureConsole=1"}},
        CommandCase{"InlineSlashLowerCaseSetsTarget",
                    "/p:Source=/in/a.rtf",
                    nullptr,
                    kGo,
                    "",
                    "",
                    {"Source=/in/a.rtf", "Target=/in/"}},
        CommandCase{"InlineValueSplitAtComma",
                    "-PRenameSource=.a,b",
                    nullptr,
                    kGo,
                    "",
                    "",
                    {"RenameSource=.a", "b"}},
        CommandCase{"InlineOnlyOneColonDropped", "-P::A=1", nullptr, kGo, "", "", {":A=1"}},
        CommandCase{"InlineNothing", "-P", "A=1", kGo, "", kDefault, {"A=1"}},
        CommandCase{"InlineOnlyColon", "/p:", nullptr, kGo, "", kDefault, {}},
        CommandCase{"InstallWithText",
                    "-Ifrom=setup",
                    "A=1",
                    TqmCommandAction::OpenInstallPage,
                    "from=setup",
                    "",
                    {}},
        CommandCase{
            "InstallSlashLowerCase", "/i", nullptr, TqmCommandAction::OpenInstallPage, "", "", {}},
        CommandCase{"UninstallSlashLowerCase",
                    "/u",
                    nullptr,
                    TqmCommandAction::OpenUninstallPage,
                    "",
                    "",
                    {}},
        CommandCase{"UninstallIgnoresText",
                    "-Uxyz",
                    nullptr,
                    TqmCommandAction::OpenUninstallPage,
                    "",
                    "",
                    {}},
        CommandCase{"UnknownLetter", "-z", "A=1", kGo, "", kDefault, {"A=1"}},
        CommandCase{"DigitIsNoLetter", "-1", nullptr, kGo, "", kDefault, {}},
        CommandCase{"NonAsciiLetterNotFolded", "-\xC3\xA9", nullptr, kGo, "", kDefault, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultProjectPathTest, ReplacesOrAppendsTheProgramsExtension) {
    test::TestFolder dir;
    // Points the user's configuration folder into the scratch folder, so the test does not depend
    // on the real one.
    const test::TqmEnvScope config("XDG_CONFIG_HOME", dir.Path() + "cfg");
    TqmProject project(dir.Path() + "lumetra-converter");
    project.ProjectExt = ".batch-korvane";
    EXPECT_EQ(project.DefaultProjectPath(), dir.Path() + "lumetra-converter.batch-korvane");
    // The folder "lumetra.bin" is not created, and the expected path lies in the fallback folder.
    // Its dot must not be taken for the start of an extension; only ".exe" is exchanged.
    TqmProject withExt(dir.Path() + "lumetra.bin/converter.exe");
    withExt.ProjectExt = ".batch-korvane";
    EXPECT_EQ(withExt.DefaultProjectPath(), FallbackFolder() + "converter.batch-korvane");
}

// The window loads once more after registering its controls: a source from the command line
// then meets the default project path.
class SecondLoadTest : public ::testing::TestWithParam<bool> {};

TEST_P(SecondLoadTest, SourceArgumentMeetsTheDefaultProject) {
    test::TestFolder dir;
    const bool defaultExists = GetParam();
    const std::string defaultPath = dir.Path() + "lumetra-converter.batch-korvane";
    // Written before parsing, so the check of Source() below also shows that a source argument
    // leaves an existing default project unread.
    if (defaultExists)
        WriteFileBytes(defaultPath, "Subdir=1\r\n");
    TqmProject project(dir.Path() + "lumetra-converter");
    project.ProjectExt = ".batch-korvane";
    const std::string source = dir.Path() + "a.rtf";
    project.ParseCommandLine(source);
    ASSERT_EQ(project.Source(), source);

    project.LoadDefault();
    EXPECT_EQ(project.ProjectPath, defaultPath);
    // The project path moves to the default either way, but the options are exchanged only if the
    // file exists. Then "Subdir=1" replaces both lines; otherwise the source and the target made
    // from it stay.
    const std::vector<std::string> kept{"Source=" + source, "Target=" + dir.Path()};
    EXPECT_EQ(project.OptionLines(), defaultExists ? std::vector<std::string>{"Subdir=1"} : kept);
}

INSTANTIATE_TEST_SUITE_P(DefaultProject, SecondLoadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Exists" : "Missing"; });

} // namespace
