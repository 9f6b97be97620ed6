// Target naming, existing targets, folder creation and the tidying up of sources.
#include "BatchTestSupport.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace lc::test {
namespace {

// Exposes the naming steps and lets a test say whether the item carries macros.
class TNamingConvertor : public TqmConvertor {
public:
    bool Macros = true;

protected:
    bool HasMacros() override { return Macros; }
};

// A batch holding one item, with source and target folders set and no search.
struct TOneItem {
    TOneItem(const std::string& fileName, const std::string& sourceFolder,
             const std::string& targetFolder) {
        Batch.AddSingleFile(fileName);
        if (!sourceFolder.empty())
            Batch.SetSource(sourceFolder + "*.rtf", targetFolder, false);
        Batch.SetTargetFolder(targetFolder);
    }
    TqmNode& Node() { return *Batch.NextNode(); }
    TqmBatch Batch;
};

struct TNameCase {
    const char* Name;
    const char* KeepTargetSubdirs;
    bool Searched;        // the batch has a source folder "docs/"
    const char* FileName; // below the scratch folder, or absolute
    const char* Expected; // below the scratch folder
};

class TargetNameTest : public testing::TestWithParam<TNameCase> {
protected:
    TProjectScope FProject;
    TScratch FDir;
};

TEST_P(TargetNameTest, NamesTheTargetAndMakesItsFolder) {
    const TNameCase& c = GetParam();
    FProject.Get().SetOption("KeepTargetSubdirs", c.KeepTargetSubdirs);
    const std::string_view name = c.FileName;
    const std::string file =
        name.starts_with('/') || name.starts_with("http") ? c.FileName : FDir.Path(c.FileName);
    TOneItem item(file, c.Searched ? FDir.Path("docs/") : "", FDir.Path("out/"));
    TNamingConvertor convertor;
    EXPECT_EQ(convertor.MakeTargetName(item.Batch, item.Node()), FDir.Path(c.Expected));
    EXPECT_TRUE(DirectoryExists(ExtractFilePath(FDir.Path(c.Expected))));
    EXPECT_EQ(item.Batch.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetNameTest,
    testing::Values(
        TNameCase{"KeepsSubfolders", "", true, "docs/sub/b.rtf", "out/sub/b.txt"},
        TNameCase{"FlatWhenNotKept", "False", true, "docs/sub/b.rtf", "out/b.txt"},
        TNameCase{"ByHandToAFreshBatch", "", false, "x/a.rtf", "out/a.txt"},
        TNameCase{"ByHandOutsideTheSourceFolder", "", true, "/elsewhere/a.rtf", "out/a.txt"},
        TNameCase{"LastDotOnly", "", true, "docs/a.b.rtf", "out/a.b.txt"},
        TNameCase{"NoExtension", "", true, "docs/README", "out/README.txt"},
        TNameCase{"DotFile", "", true, "docs/.notes.rtf", "out/.notes.txt"},
        TNameCase{"ColonIsOrdinary", "", true, "docs/a:b.rtf", "out/a:b.txt"},
        TNameCase{"WebAddressKeepsItsLastPart", "", false, "http://host/doc.rtf", "out/doc.txt"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TExtCase {
    const char* Name;
    const char* TargetExt;
    const char* Source;
    const char* MacroEnabled;
    bool HasMacros;
    const char* Expected;
};

class TargetExtTest : public testing::TestWithParam<TExtCase> {};

TEST_P(TargetExtTest, FollowsTheProfilesExtensions) {
    const TExtCase& c = GetParam();
    TProjectScope project;
    TScratch dir;
    project.Get().TargetExt = c.TargetExt;
    project.Get().AltTargetExt = ".alt";
    project.Get().MacroTargetExt = ".mac";
    project.Get().SetOption("MacroEnabled", c.MacroEnabled);
    TOneItem item(dir.Path(c.Source), "", dir.Dir());
    TNamingConvertor convertor;
    convertor.Macros = c.HasMacros;
    EXPECT_EQ(convertor.MakeTargetName(item.Batch, item.Node()), dir.Path(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetExtTest,
    testing::Values(TExtCase{"AltBecomesTarget", ".txt", "a.ALT", "", true, "a.txt"},
                    TExtCase{"MacroBecomesTarget", ".txt", "a.mac", "", true, "a.txt"},
                    TExtCase{"MacrosWhenEnabled", ".txt", "a.rtf", "True", true, "a.mac"},
                    TExtCase{"NoMacrosInTheItem", ".txt", "a.rtf", "True", false, "a.alt"},
                    TExtCase{"MacrosNotEnabled", ".txt", "a.rtf", "", true, "a.alt"},
                    TExtCase{"NoTargetExtension", "", "a.rtf", "", true, "a.rtf"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TExistingCase {
    const char* Name;
    const char* IsOverwrite;
    const char* Expected; // empty: skipped
};

class ExistingTargetTest : public testing::TestWithParam<TExistingCase> {};

TEST_P(ExistingTargetTest, FollowsIsOverwrite) {
    const TExistingCase& c = GetParam();
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("IsOverwrite", c.IsOverwrite);
    dir.Write("out/a.txt", "old");
    dir.Write("out/-korvane-a.txt", "older"); // the second name is not tested again
    TOneItem item(dir.Path("a.rtf"), "", dir.Path("out/"));
    TqmNode& node = item.Node();
    TNamingConvertor convertor;
    const std::string target = convertor.MakeTargetName(item.Batch, node);
    EXPECT_EQ(target, *c.Expected ? dir.Path(c.Expected) : "");
    EXPECT_EQ(node.Status, *c.Expected ? 0 : 1);
    EXPECT_EQ(node.Message, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ExistingTargetTest,
                         testing::Values(TExistingCase{"FalseWritesBeside", "false",
                                                       "out/-korvane-a.txt"},
                                         TExistingCase{"TrueReplaces", "true", "out/a.txt"},
                                         TExistingCase{"DefaultReplaces", "", "out/a.txt"},
                                         TExistingCase{"SkipInAnyCase", "SKIP", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TargetFolderTest, FolderThatCannotBeMadeCountsTwoErrors) {
    TProjectScope project;
    TScratch dir;
    dir.Write("blocked", "a file where a folder should go");
    TqmBatch batch;
    batch.AddSingleFile(dir.Write("a.rtf"));
    RunChain(batch, dir.Path("blocked/"));
    EXPECT_EQ(batch.ErrorCount(), 2);
    ASSERT_EQ(batch.Errors().size(), 2u);
    EXPECT_EQ(batch.Errors()[0], "CreateDir Failed: " + dir.Path("blocked/"));
    EXPECT_TRUE(batch.Errors()[1].starts_with("Cannot create file"));
    EXPECT_EQ(Items(batch)[0].Status, 2);
    EXPECT_TRUE(FileExists(dir.Path("a.rtf")));
}

struct TPostCase {
    const char* Name;
    const char* DeleteSource;
    const char* RenameSource;
    bool WriteTarget;
    bool SourceStays;
    bool RenamedExists;
};

class PostProcessTest : public testing::TestWithParam<TPostCase> {};

TEST_P(PostProcessTest, TidiesTheSourceInOrder) {
    const TPostCase& c = GetParam();
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("DeleteSource", c.DeleteSource);
    project.Get().SetOption("RenameSource", c.RenameSource);
    const TqmNode node(dir.Write("a.rtf"), 0);
    const std::string target = dir.Path("a.txt");
    if (c.WriteTarget)
        dir.Write("a.txt");
    TNamingConvertor().PostProcess(node, target);
    EXPECT_EQ(FileExists(node.FileName), c.SourceStays);
    EXPECT_EQ(FileExists(node.FileName + ".done"), c.RenamedExists);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostProcessTest,
    testing::Values(TPostCase{"NothingAsked", "", "", true, true, false},
                    TPostCase{"Delete", "True", "", true, false, false},
                    TPostCase{"Rename", "", ".done", true, false, true},
                    TPostCase{"DeleteThenRenameFindsNothing", "True", ".done", true, false, false},
                    TPostCase{"NoTargetNoDelete", "True", "", false, true, false},
                    TPostCase{"NoTargetNoRename", "", ".done", false, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SourceTidyTest, RenameNeverReplacesAFile) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("RenameSource", ".done");
    const TqmNode node(dir.Write("a.rtf", "source"), 0);
    dir.Write("a.rtf.done", "earlier");
    dir.Write("a.txt");
    TNamingConvertor().PostProcess(node, dir.Path("a.txt"));
    EXPECT_EQ(ReadAll(node.FileName), "source");
    EXPECT_EQ(ReadAll(node.FileName + ".done"), "earlier");
}

TEST(SourceTidyTest, SourceThatIsItsOwnTargetStays) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("DeleteSource", "True");
    const TqmNode node(dir.Write("a.txt"), 0);
    TNamingConvertor().PostProcess(node, node.FileName);
    EXPECT_TRUE(FileExists(node.FileName));
}

TEST(SourceTidyTest, KeepFileTimeCopiesTimesToTheNanosecond) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("KeepFileTime", "True");
    const TqmNode node(dir.Write("a.rtf"), 0);
    const timespec times[2] = {{1'000'000'000, 123'456'789}, {1'200'000'000, 987'654'321}};
    ASSERT_EQ(::utimensat(AT_FDCWD, node.FileName.c_str(), times, 0), 0);
    const std::string target = dir.Write("a.txt");
    TNamingConvertor().PostProcess(node, target);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, times[0].tv_sec);
    EXPECT_EQ(st.st_atim.tv_nsec, times[0].tv_nsec);
    EXPECT_EQ(st.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, times[1].tv_nsec);
}

TEST(CopyFileTimesTest, MissingFilesChangeNothing) {
    TScratch dir;
    const std::string file = dir.Write("a.txt");
    EXPECT_FALSE(CopyFileTimes(dir.Path("missing"), file));
    EXPECT_FALSE(CopyFileTimes(file, dir.Path("missing")));
}

} // namespace
} // namespace lc::test
