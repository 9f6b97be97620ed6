// Project files on disk, the open and save operations with and without dialogs, the recent list.
#include "TestFolder.h"
#include "platform/qmFileSystem.h"
#include "project/qmProject.h"

#include <gtest/gtest.h>

using namespace lc;

namespace {

// Answers the dialogs as a user would: with a chosen path, or by cancelling (empty answer).
class FakeDialogs : public IProjectDialogs {
public:
    // Overwrites the chosen path even when the dialog is cancelled. The return value alone tells
    // the caller whether to use it.
    bool OpenFile(const std::string& filter, const std::string& initialPath,
                  std::string& chosen) override {
        LastFilter = filter;
        LastInitial = initialPath;
        chosen = Answer;
        return !Answer.empty();
    }
    bool SaveFile(const std::string& filter, const std::string& defaultExt,
                  const std::string& initialPath, std::string& chosen) override {
        // Filter and default extension are joined with a blank, so one comparison in a test covers
        // both.
        LastFilter = filter + " " + defaultExt;
        LastInitial = initialPath;
        chosen = Answer;
        return !Answer.empty();
    }
    // Empty until a test sets it, so a fresh object cancels every dialog.
    std::string Answer;
    std::string LastFilter;
    std::string LastInitial;
};

class ProjectFilesTest : public ::testing::Test {
protected:
    ProjectFilesTest() {
        project.ProjectExt = ".batch-korvane";
        project.ProjectFilter = "Lumetra Project|*.batch-korvane";
        project.SourceFilter = "Rich Text Format (*.rtf)|*.rtf";
    }
    std::string At(const std::string& name) const { return dir.Path() + name; }

    // Must be declared before project, whose initializer already uses the path. Members are built
    // in the order of their declaration.
    test::TestFolder dir;
    TqmProject project{dir.Path() + "lumetra-converter"};
    // Not connected until a test calls SetDialogs. Without that call the project has no dialogs at
    // all, which one of the tests below relies on.
    FakeDialogs dialogs;
};

TEST_F(ProjectFilesTest, SavedProjectLoadsBackWithTheSameLines) {
    const std::string text =
        "Source=/in/\xC3\xA4*.rtf\r\nnote without equals\r\n\r\nSubdir=True\r\n";
    // The text has a character outside ASCII, a line without an equals sign and an empty line. All
    // of them must reach the file and come back unchanged.
    project.SetOptionsText(text);
    project.ProjectPath = At("p.batch-korvane");
    project.SaveProject();
    EXPECT_EQ(ReadFileBytes(At("p.batch-korvane")), text); // the C locale's code page is UTF-8

    // Clears path and lines first, so that the lines compared below can only come from the file.
    project.NewProject();
    EXPECT_TRUE(project.ProjectPath.empty());
    EXPECT_TRUE(project.OptionLines().empty());
    project.ProjectPath = At("p.batch-korvane");
    project.OpenProject(true);
    EXPECT_EQ(project.OptionsText(), text);
    // The save has already entered this path, and loading it again must not add a second entry.
    EXPECT_EQ(project.RecentProjects, std::vector<std::string>{At("p.batch-korvane")});
}

// The text with a UTF-16 byte-order mark, in either byte order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // U+00E9 splits into 00 and E9: big-endian writes 00 E9, little-endian E9 00. The unit is
        // split by value, so the result does not depend on the byte order of the machine.
        const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

struct MarkCase {
    const char* name;
    // A std::string, because UTF-16 text in ASCII range has a zero byte in each unit and would be
    // cut short as a C string.
    std::string bytes;
};

class ProjectMarkTest : public ProjectFilesTest, public ::testing::WithParamInterface<MarkCase> {};

// The rows differ in encoding and line ends but must load as the same two lines. Saving then gives
// identical bytes for all of them: UTF-8, no mark, and CR LF after each line including the last.
TEST_P(ProjectMarkTest, LoadsWithoutTheMarkAndSavesWithoutOne) {
    const std::string path = At("m.batch-korvane");
    WriteFileBytes(path, GetParam().bytes);
    project.ProjectPath = path;
    project.OpenProject(true);
    EXPECT_EQ(project.OptionLines(), (std::vector<std::string>{"Source=/in/\xC3\xA9", "Subdir=1"}));
    project.SaveProject();
    EXPECT_EQ(ReadFileBytes(path), "Source=/in/\xC3\xA9\r\nSubdir=1\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ProjectMarkTest,
    ::testing::Values(MarkCase{"Utf8", "\xEF\xBB\xBFSource=/in/\xC3\xA9\r\nSubdir=1"},
                      MarkCase{"Utf16Le", Utf16(u"Source=/in/\u00E9\nSubdir=1", false)},
                      MarkCase{"Utf16Be", Utf16(u"Source=/in/\u00E9\r\nSubdir=1\r\n", true)},
                      MarkCase{"NoMarkIsSystemCodePage", "Source=/in/\xC3\xA9\nSubdir=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFilesTest, UnreadableProjectKeepsOptionsAndRecentList) {
    project.SetOptionsText("Source=/keep");
    // The path stays set although the load fails, and no exception is thrown. Options and recent
    // list must change only after the file has been read.
    project.ProjectPath = At("gone.batch-korvane");
    project.OpenProject(true);
    EXPECT_EQ(project.OptionLines(), std::vector<std::string>{"Source=/keep"});
    EXPECT_EQ(project.ProjectPath, At("gone.batch-korvane"));
    EXPECT_TRUE(project.RecentProjects.empty());
}

TEST_F(ProjectFilesTest, SaveFailureReachesTheCallerAndSkipsTheRecentList) {
    project.SetOptionsText("Source=/in/*.rtf");
    // The missing folders are not created by the save. The exception has to come before the path
    // enters the recent list, so the list never names a file that was not written.
    project.ProjectPath = At("no/such/folder/p.batch-korvane");
    EXPECT_THROW(project.SaveProject(), EFileError);
    EXPECT_TRUE(project.RecentProjects.empty());
}

TEST_F(ProjectFilesTest, RecentListKeepsKnownPathsInPlaceAndPutsNewOnesOnTop) {
    project.RecentProjects = {"/p/A.batch-korvane", "/p/b.batch-korvane"};
    // Differs from the second entry only in case. It counts as known: the entry keeps its position
    // and its old spelling, and nothing is added.
    project.ProjectPath = "/p/B.BATCH-KORVANE";
    project.AddRecent();
    EXPECT_EQ(project.RecentProjects,
              (std::vector<std::string>{"/p/A.batch-korvane", "/p/b.batch-korvane"}));
    // An unknown path goes in front, and the older entries move down in their order.
    project.ProjectPath = "/p/c.batch-korvane";
    project.AddRecent();
    EXPECT_EQ(project.RecentProjects,
              (std::vector<std::string>{"/p/c.batch-korvane", "/p/A.batch-korvane",
                                        "/p/b.batch-korvane"}));
}

TEST_F(ProjectFilesTest, WithoutDialogsOpenAndSaveAsAreCancelled) {
    project.SetOptionsText("Source=/in/a.rtf");
    project.ProjectPath.clear();
    // False asks the dialog for a path, where true loads ProjectPath directly. With no dialogs
    // connected this counts as a cancel and not as an error.
    project.OpenProject(false);
    project.SaveProject(); // no path: goes to the save dialog, which nobody answers
    EXPECT_TRUE(project.ProjectPath.empty());
    EXPECT_EQ(project.OptionLines(), std::vector<std::string>{"Source=/in/a.rtf"});
    EXPECT_TRUE(project.RecentProjects.empty());
}

TEST_F(ProjectFilesTest, CancelledDialogsChangeNothing) {
    project.SetDialogs(&dialogs);
    project.ProjectPath = At("p.batch-korvane");
    project.OpenProject(false);
    // The open dialog offers projects and source files, joined with "|" into one filter. The save
    // dialog below gets the project filter alone, together with the default extension.
    EXPECT_EQ(dialogs.LastFilter, "Lumetra Project|*.batch-korvane|Rich Text Format (*.rtf)|*.rtf");
    EXPECT_EQ(dialogs.LastInitial, At("p.batch-korvane"));
    project.SaveProjectAs();
    EXPECT_EQ(dialogs.LastFilter, "Lumetra Project|*.batch-korvane .batch-korvane");
    EXPECT_EQ(project.ProjectPath, At("p.batch-korvane"));
    // No file existed at this path before, so its absence proves that the cancelled save wrote
    // nothing.
    EXPECT_FALSE(FileExists(At("p.batch-korvane")));
}

TEST_F(ProjectFilesTest, SaveAsWritesTheChosenFile) {
    project.SetDialogs(&dialogs);
    dialogs.Answer = At("new.batch-korvane");
    project.SetOptionsText("Subdir=1");
    // The project has no path yet, so this plain save goes through the dialog. The answer becomes
    // the project path, and the file then enters the recent list.
    project.SaveProject();
    EXPECT_EQ(project.ProjectPath, At("new.batch-korvane"));
    EXPECT_EQ(ReadFileBytes(At("new.batch-korvane")), "Subdir=1\r\n");
    EXPECT_EQ(project.RecentProjects, std::vector<std::string>{At("new.batch-korvane")});
}

struct OpenSourceCase {
    const char* name;
    // Stands for options from the command line. If not empty, they replace both the chosen source
    // and the existing options.
    const char* inlineOptions;
    const char* options;
    std::vector<std::string> expected;
};

class OpenSourceTest : public ProjectFilesTest,
                       public ::testing::WithParamInterface<OpenSourceCase> {};

TEST_P(OpenSourceTest, ChosenSourceFileSetsSourceOrYieldsToInlineOptions) {
    project.SetDialogs(&dialogs);
    // Does not end with the project extension, so it is taken as a source. The file need not
    // exist, because a source is only entered as an option and not read.
    dialogs.Answer = "/in/a.rtf";
    project.InlineOptions = GetParam().inlineOptions;
    project.SetOptionsText(GetParam().options);
    project.OpenProject(false);
    // A chosen source is not a project: its path goes into the options, and the project path stays
    // empty so that a later save cannot overwrite the source.
    EXPECT_EQ(project.ProjectPath, "");
    EXPECT_EQ(project.OptionLines(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, OpenSourceTest,
    ::testing::Values(
        OpenSourceCase{"EmptyTargetBecomesSourceFolder",
                       "",
                       "Subdir=1",
                       {"Subdir=1", "Source=/in/a.rtf", "Target=/in/"}},
        OpenSourceCase{
            "TargetKept", "", "Target=/out/\nSource=/old", {"Target=/out/", "Source=/in/a.rtf"}},
        OpenSourceCase{"InlineOptionsWin",
                       "Source=/x/*.rtf\r\nSubdir=1",
                       "Source=/old",
                       {"Source=/x/*.rtf", "Subdir=1", "Target=/x/"}},
        OpenSourceCase{"InlineWithoutFolderLeavesNoTarget", "Source=a.rtf", "", {"Source=a.rtf"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFilesTest, AutoTargetOffLeavesTargetEmpty) {
    project.AutoTarget = false;
    // OpenProject(true) also accepts a source in ProjectPath. With AutoTarget on, the same path
    // would add "Target=/in/".
    project.ProjectPath = "/in/a.rtf";
    project.OpenProject(true);
    EXPECT_EQ(project.OptionLines(), std::vector<std::string>{"Source=/in/a.rtf"});
}

struct ProjectFileCase {
    const char* name;
    const char* path;
    bool expected;
};

class IsProjectFileTest : public ::testing::TestWithParam<ProjectFileCase> {};

// The judgement rests on the text of the path; no file is created here. Case matters, unlike in
// the recent list, where "B.BATCH-KORVANE" matches "b.batch-korvane".
TEST_P(IsProjectFileTest, JudgesByTheCaseSensitiveEnding) {
    test::TestFolder dir;
    TqmProject project(dir.Path() + "lumetra-converter");
    project.ProjectExt = ".batch-korvane";
    EXPECT_EQ(project.IsProjectFile(GetParam().path), GetParam().expected);
}

// The extension has 14 characters and "korvane" only 7, so a comparison from the end must cope
// with a path that is too short. The extension in a folder name does not count:
// "/p.batch-korvane/a.rtf" is a source.
INSTANTIATE_TEST_SUITE_P(
    Endings, IsProjectFileTest,
    ::testing::Values(
        ProjectFileCase{"Project", "/p/a.batch-korvane", true},
        ProjectFileCase{"ExtensionAlone", ".batch-korvane", true},
        ProjectFileCase{"OtherCase", "/p/a.Batch-Korvane", false},
        ProjectFileCase{"Empty", "", false},
        ProjectFileCase{"ShorterThanExtension", "korvane", false},
        ProjectFileCase{"InsideProjectNamedFolder", "/p.batch-korvane/a.batch-korvane", true},
        ProjectFileCase{"SourceInProjectNamedFolder", "/p.batch-korvane/a.rtf", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
