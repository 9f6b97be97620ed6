// Target naming, existing targets, folder creation and the tidying up of sources.
#include "BatchTestSupport.h"
#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"
#include "support/qmTestSystem.h"

namespace lc::test {
namespace {

// Exposes the naming steps and lets a test say whether the item carries macros.
class TNamingConvertor : public TqmConvertor {
public:
    // Matters only where MacroEnabled is on; TargetExtTest sets it per case.
    bool Macros = true;

protected:
    bool HasMacros() override { return Macros; }
};

// A batch holding one item, with source and target folders set and no search.
struct TOneItem {
    // The item is added by hand, so the pattern given to SetSource only provides the source folder
    // that subfolders are measured from. The run start is marked last because the tests call the
    // naming steps without RunChain; files written before this point count as left by an earlier
    // run.
    TOneItem(const std::string& fileName, const std::string& sourceFolder,
             const std::string& targetFolder) {
        Batch.AddSingleFile(fileName);
        if (!sourceFolder.empty())
            Batch.SetSource(sourceFolder + "*.rtf", targetFolder, false);
        // Needed even after SetSource, which is not called when there is no source folder.
        Batch.SetTargetFolder(targetFolder);
        Batch.MarkRunStart();
    }
    // Asks the batch for its next item and dereferences the result unchecked. The batch holds one
    // item, so call this once per object and keep the reference if the node is needed again.
    TqmNode& Node() { return *Batch.NextNode(); }
    TqmBatch Batch;
};

struct TNameCase {
    const char* Name;
    // Empty leaves the option at its default, which keeps subfolders.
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
    // A listing of what the run would do names the same target first.
    TOneItem listed(file, c.Searched ? FDir.Path("docs/") : "", FDir.Path("out/"));
    EXPECT_EQ(convertor.PlanTarget(listed.Batch, listed.Node()), FDir.Path(c.Expected));
    EXPECT_EQ(convertor.MakeTargetName(item.Batch, item.Node()), FDir.Path(c.Expected));
    EXPECT_TRUE(DirectoryExists(ExtractFilePath(FDir.Path(c.Expected))));
    EXPECT_EQ(item.Batch.ErrorCount(), 0);
}

// On Windows a ':' would name a stream of the file "a" in the target folder.
#ifdef _WIN32
constexpr TNameCase kColonCase{"ColonBecomesUnderscore", "", true, "docs/a:b.rtf", "out/a_b.txt"};
#else
constexpr TNameCase kColonCase{"ColonIsOrdinary", "", true, "docs/a:b.rtf", "out/a:b.txt"};
#endif

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetNameTest,
    testing::Values(
        TNameCase{"KeepsSubfolders", "", true, "docs/sub/b.rtf", "out/sub/b.txt"},
        TNameCase{"FlatWhenNotKept", "False", true, "docs/sub/b.rtf", "out/b.txt"},
        TNameCase{"ByHandToAFreshBatch", "", false, "x/a.rtf", "out/a.txt"},
        TNameCase{"ByHandOutsideTheSourceFolder", "", true, "/elsewhere/a.rtf", "out/a.txt"},
        TNameCase{"LastDotOnly", "", true, "docs/a.b.rtf", "out/a.b.txt"},
        TNameCase{"NoExtension", "", true, "docs/README", "out/README.txt"},
        TNameCase{"DotFile", "", true, "docs/.notes.rtf", "out/.notes.txt"}, kColonCase,
        TNameCase{"WebAddressKeepsItsLastPart", "", false, "http://host/doc.rtf", "out/doc.txt"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TExtCase {
    const char* Name;
    // Empty means that the source keeps its own extension.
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
    // Invented extensions that differ from each other and from .txt, so the result shows which
    // rule chose it.
    project.Get().AltTargetExt = ".alt";
    project.Get().MacroTargetExt = ".mac";
    project.Get().SetOption("MacroEnabled", c.MacroEnabled);
    // Source and target share a folder, and the source is never written: only names are worked out
    // here.
    TOneItem item(dir.Path(c.Source), "", dir.Dir());
    TNamingConvertor convertor;
    convertor.Macros = c.HasMacros;
    TOneItem listed(dir.Path(c.Source), "", dir.Dir());
    EXPECT_EQ(convertor.PlanTarget(listed.Batch, listed.Node()), dir.Path(c.Expected));
    EXPECT_EQ(convertor.MakeTargetName(item.Batch, item.Node()), dir.Path(c.Expected));
}

// A source that already has the alternative or macro extension, in any letter case for the former,
// turns into .txt. Another source gets .mac only if MacroEnabled is on and the item has macros; if
// either is lacking it gets .alt. So a.rtf with the option on but no macros becomes a.alt. An
// empty target extension switches all this off.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetExtTest,
    testing::Values(TExtCase{"AltBecomesTarget", ".txt", "a.ALT", "", true, "a.txt"},
                    TExtCase{"MacroBecomesTarget", ".txt", "a.mac", "", true, "a.txt"},
                    TExtCase{"MacrosWhenEnabled", ".txt", "a.rtf", "True", true, "a.mac"},
                    TExtCase{"NoMacrosInTheItem", ".txt", "a.rtf", "True", false, "a.alt"},
                    TExtCase{"MacrosNotEnabled", ".txt", "a.rtf", "", true, "a.alt"},
                    TExtCase{"NoTargetExtension", "", "a.rtf", "", true, "a.rtf"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Writes `text` to a private file in the target's folder and puts it in place.
std::string Place(TNamingConvertor& convertor, TqmBatch& batch, const std::string& target,
                  const std::string& text) {
    TqmTempFile file(ExtractFilePath(target), target);
    file.Write(text);
    const TqmFileId written = file.Id();
    file.Close();
    return convertor.PlaceTarget(batch, file, written, target);
}

struct TExistingCase {
    const char* Name;
    const char* IsOverwrite;
    // Where the texts of two items with the same target go, in order; empty: skipped.
    const char* First;
    const char* Second;
};

class ExistingTargetTest : public testing::TestWithParam<TExistingCase> {};

// A file from an earlier run and the first beside-name exist; two items of this run share a
// target. No text is ever replaced but the earlier run's, and only when asked to.
TEST_P(ExistingTargetTest, NeverReplacesTextOfThisRunOrEarlierBesideNames) {
    const TExistingCase& c = GetParam();
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("IsOverwrite", c.IsOverwrite);
    dir.Write("out/a.txt", "old");
    // Takes the first beside-name, so the next free one is -korvane-2-a.txt. Both files must exist
    // before the items below mark their run start, or they would count as written during the run.
    dir.Write("out/-korvane-a.txt", "older");
    TOneItem item(dir.Path("a.rtf"), "", dir.Path("out/"));
    TNamingConvertor convertor;
    // A listing of what the run would do, item after item, names the same places first.
    TOneItem listed(dir.Path("a.rtf"), "", dir.Path("out/"));
    TqmNode& node = listed.Node();
    const std::string firstPlanned = convertor.PlanTarget(listed.Batch, node);
    // Nothing has been written since the first plan, yet the second gets another name: the batch
    // remembers names already planned. That is why the listing has a batch of its own, apart from
    // the one that really places texts.
    const std::string secondPlanned = convertor.PlanTarget(listed.Batch, node);
    EXPECT_EQ(firstPlanned, *c.First ? dir.Path(c.First) : "");
    EXPECT_EQ(secondPlanned, *c.Second ? dir.Path(c.Second) : "");
    const std::string target = convertor.MakeTargetName(item.Batch, item.Node());
    // In skip mode an existing target ends the item here, before there is any text to place.
    if (!*c.First) {
        EXPECT_EQ(target, "");
        return;
    }
    // The plain name is returned even when the text must go beside the old one; PlaceTarget
    // settles the final name.
    ASSERT_EQ(target, dir.Path("out/a.txt"));
    EXPECT_EQ(Place(convertor, item.Batch, target, "first"), dir.Path(c.First));
    // The same target again, as a second source with that name would ask for. In replacing mode
    // out/a.txt now holds this run's first text and may not be replaced any more.
    const std::string second = Place(convertor, item.Batch, target, "second");
    EXPECT_EQ(second, *c.Second ? dir.Path(c.Second) : "");
    EXPECT_EQ(ReadAll(dir.Path(c.First)), "first");
    if (*c.Second) {
        EXPECT_EQ(ReadAll(dir.Path(c.Second)), "second");
    }
    // Unless the first text was to replace it, the earlier run's text must be intact.
    if (std::string(c.First) != "out/a.txt") {
        EXPECT_EQ(ReadAll(dir.Path("out/a.txt")), "old");
    }
    EXPECT_EQ(ReadAll(dir.Path("out/-korvane-a.txt")), "older");
}

// With "false", a.txt and -korvane-a.txt are both taken, so the texts go to -korvane-2-a.txt and
// -korvane-3-a.txt. With "true" or by default, the first text replaces a.txt and the second takes
// -korvane-2-a.txt.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExistingTargetTest,
    testing::Values(TExistingCase{"FalseWritesBeside", "false", "out/-korvane-2-a.txt",
                                  "out/-korvane-3-a.txt"},
                    TExistingCase{"TrueReplacesOnce", "true", "out/a.txt", "out/-korvane-2-a.txt"},
                    TExistingCase{"DefaultReplacesOnce", "", "out/a.txt", "out/-korvane-2-a.txt"},
                    TExistingCase{"SkipInAnyCase", "SKIP", "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ExistingTargetTest, SkipTakesNoNameTakenMeanwhile) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("IsOverwrite", "skip");
    TOneItem item(dir.Path("a.rtf"), "", dir.Path("out/"));
    TNamingConvertor convertor;
    // The target is still free at this point, so skip mode returns its name and the item goes on.
    const std::string target = convertor.MakeTargetName(item.Batch, item.Node());
    ASSERT_EQ(target, dir.Path("out/a.txt"));
    dir.Write("out/a.txt", "meanwhile");
    // Placing has to look again: the name was taken after it was handed out, so the late text is
    // dropped and the result is empty.
    EXPECT_EQ(Place(convertor, item.Batch, target, "late"), "");
    EXPECT_EQ(ReadAll(target), "meanwhile");
    // Only the file written meanwhile: the private copy went with the skip.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path("out")), fs::directory_iterator()), 1);
}

// A link where the text goes is replaced itself; nothing is written where it points.
TEST(ExistingTargetTest, LinkAtTheTargetIsReplacedNotFollowed) {
    TProjectScope project;
    TScratch dir;
    const std::string outside = dir.Write("elsewhere/secret.txt", "keep me");
    dir.MakeDir("out");
    if (const std::optional<std::string> why = MakeLink(outside, dir.Path("out/a.txt")))
        GTEST_SKIP() << "no link here: " << *why;
    ASSERT_EQ(MakeLink(dir.Path("elsewhere/new.txt"), dir.Path("out/b.txt")), std::nullopt);
    TqmBatch batch;
    batch.MarkRunStart();
    TNamingConvertor convertor;
    EXPECT_EQ(Place(convertor, batch, dir.Path("out/a.txt"), "text"), dir.Path("out/a.txt"));
    EXPECT_EQ(Place(convertor, batch, dir.Path("out/b.txt"), "text"), dir.Path("out/b.txt"));
    EXPECT_EQ(ReadAll(outside), "keep me");
    EXPECT_FALSE(EntryExists(dir.Path("elsewhere/new.txt")));
    EXPECT_EQ(ReadAll(dir.Path("out/a.txt")), "text");
}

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
    // The reason is the folder's own, not the missing folder that writing into it meets.
    EXPECT_EQ(batch.Errors()[1],
              "Cannot create folder \"" + dir.Path("blocked") + "\". Not a directory");
    EXPECT_EQ(Items(batch)[0].Status, 2);
    EXPECT_TRUE(FileExists(dir.Path("a.rtf")));
}

struct TPostCase {
    const char* Name;
    const char* DeleteSource;
    const char* RenameSource;
    // Whether the text exists when the source is tidied; without it the source is the only copy.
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
    TqmBatch batch;
    // Called directly, without a run, so the target is whatever the case has put on disk.
    TNamingConvertor().PostProcess(batch, node, target);
    EXPECT_EQ(FileExists(node.FileName), c.SourceStays);
    // The suffix is added to the whole name, giving a.rtf.done, not a.done.
    EXPECT_EQ(FileExists(node.FileName + ".done"), c.RenamedExists);
}

// Deleting comes before renaming: with both asked for, the source is gone when the rename looks
// for it, and no a.rtf.done appears. Without a target neither step touches the source.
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
    // Occupies the name that the rename would use.
    dir.Write("a.rtf.done", "earlier");
    dir.Write("a.txt");
    TqmBatch batch;
    // The result is the reason why the source was kept; here it must not be empty, since the
    // rename was refused.
    EXPECT_NE(TNamingConvertor().PostProcess(batch, node, dir.Path("a.txt")), "");
    EXPECT_EQ(ReadAll(node.FileName), "source");
    EXPECT_EQ(ReadAll(node.FileName + ".done"), "earlier");
}

TEST(SourceTidyTest, SourceThatIsItsOwnTargetStays) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("DeleteSource", "True");
    const TqmNode node(dir.Write("a.txt"), 0);
    TqmBatch batch;
    // Source and target are the same path, so the target exists and deletion is asked for, but
    // carrying it out would destroy the text itself.
    TNamingConvertor().PostProcess(batch, node, node.FileName);
    EXPECT_TRUE(FileExists(node.FileName));
}

TEST(SourceTidyTest, KeepFileTimeCopiesTimesToTheNanosecond) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("KeepFileTime", "True");
    const TqmNode node(dir.Write("a.rtf"), 0);
    // Below the microsecond, in the 100 ns steps that Windows keeps.
    const TqmStamp accessed{1'000'000'000, 123'456'700};
    const TqmStamp modified{1'200'000'000, 987'654'300};
    ASSERT_TRUE(SetFileTimes(node.FileName, modified, accessed));
    const std::string target = dir.Write("a.txt");
    TqmBatch batch;
    TNamingConvertor().PostProcess(batch, node, target);
    const std::optional<TqmStamps> times = FileTimes(target);
    ASSERT_TRUE(times);
#ifdef _WIN32
    // Wine sets a file's access time to now when it is asked what kind of file a handle is
    // (GetFileType), as the look at the source's times does: what is copied is the time the
    // source has from then on.
    const std::optional<TqmStamps> source = FileTimes(node.FileName);
    ASSERT_TRUE(source);
    EXPECT_EQ(times->Accessed, source->Accessed);
#else
    EXPECT_EQ(times->Accessed, accessed);
#endif
    EXPECT_EQ(times->Modified, modified);
}

TEST(CopyFileTimesTest, MissingFilesChangeNothing) {
    TScratch dir;
    const std::string file = dir.Write("a.txt");
    // A missing file on either side gives false: first the one to copy from, then the one to copy
    // to.
    EXPECT_FALSE(CopyFileTimes(dir.Path("missing"), file));
    EXPECT_FALSE(CopyFileTimes(file, dir.Path("missing")));
}

} // namespace
} // namespace lc::test
