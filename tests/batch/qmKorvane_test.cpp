// The product's converter: target files, failure messages, and sources that stay safe.
#include "BatchTestSupport.h"
#include "batch/qmKorvane.h"
#include "platform/qmFileSystem.h"

#include <sys/stat.h>

namespace lc::test {
namespace {

class KorvaneTest : public testing::Test {
protected:
    void SetUp() override {
        FProject.Get().ConverterClass = [] { return std::make_unique<TqmKorvane>(); };
    }

    // Converts the hand-added files into out/ and returns the items.
    std::vector<TItem> Convert(const std::vector<std::string>& files) {
        for (const std::string& file : files)
            FBatch.AddFile(file);
        FBatch.AddSingleFile(FDir.Write("zz-last.rtf", "{\\rtf1 last}"));
        RunChain(FBatch, FDir.Path("out/"));
        return Items(FBatch);
    }

    TProjectScope FProject;
    TScratch FDir;
    TqmBatch FBatch;
};

TEST_F(KorvaneTest, WritesTheTextOfRtfAndOfPlainText) {
    const auto items = Convert({FDir.Write("a.rtf", "{\\rtf1\\ansi Hello\\par World}"),
                                FDir.Write("plain.rtf", "one\ntwo\n")});
    ASSERT_EQ(items[0].Status, 1);
    EXPECT_EQ(items[0].Message, FDir.Path("out/a.txt"));
    EXPECT_EQ(ReadAll(FDir.Path("out/a.txt")), "Hello\r\nWorld");
    EXPECT_EQ(ReadAll(FDir.Path("out/plain.txt")), "one\r\ntwo\r\n");
    EXPECT_EQ(FBatch.SuccessCount(), 3);
}

TEST_F(KorvaneTest, MissingSourceFailsOnceAndCreatesNoTarget) {
    const auto items = Convert({FDir.Path("gone.rtf")});
    const std::string message =
        "Cannot open file \"" + FDir.Path("gone.rtf") + "\". " + SystemReason(ENOENT);
    EXPECT_EQ(items[0].Status, 2);
    EXPECT_EQ(items[0].Message, message);
    EXPECT_EQ(FBatch.ErrorCount(), 1);
    EXPECT_EQ(FBatch.Errors(), std::vector<std::string>{message});
    EXPECT_FALSE(EntryExists(FDir.Path("out/gone.txt")));
}

TEST_F(KorvaneTest, SourcesThatAreNoFilesFailWithoutWaiting) {
    ASSERT_EQ(::mkfifo(FDir.Path("pipe.rtf").c_str(), 0600), 0);
    const auto items = Convert({FDir.MakeDir("folder.rtf"), FDir.Path("pipe.rtf")});
    EXPECT_EQ(items[0].Message,
              "Cannot open file \"" + FDir.Path("folder.rtf") + "\". " + SystemReason(EISDIR));
    EXPECT_EQ(items[1].Message,
              "Cannot open file \"" + FDir.Path("pipe.rtf") + "\". Not a regular file");
    EXPECT_EQ(FBatch.ErrorCount(), 2);
}

TEST_F(KorvaneTest, TargetThatCannotBeCreatedKeepsTheSource) {
    FProject.Get().SetOption("DeleteSource", "True");
    // A folder where the target file should go cannot be written, even by root.
    const std::string target = FDir.MakeDir("out/a.txt");
    const auto items = Convert({FDir.Write("a.rtf", "{\\rtf1 new}")});
    EXPECT_EQ(items[0].Status, 2);
    EXPECT_EQ(items[0].Message, "Cannot create file \"" + target + "\". " + SystemReason(EISDIR));
    EXPECT_EQ(ReadAll(FDir.Path("a.rtf")), "{\\rtf1 new}");
}

TEST_F(KorvaneTest, SourceThatIsItsOwnTargetGetsItsTextAndIsNotDeleted) {
    FProject.Get().SetOption("DeleteSource", "True");
    const std::string source = FDir.Write("out/a.txt", "{\\rtf1 Hi}");
    const auto items = Convert({source});
    EXPECT_EQ(items[0].Status, 1);
    EXPECT_EQ(items[0].Message, source);
    EXPECT_EQ(ReadAll(source), "Hi");
}

TEST_F(KorvaneTest, SkippedItemIsLeftAlone) {
    FProject.Get().SetOption("IsOverwrite", "skip");
    FDir.Write("out/a.txt", "old");
    const auto items = Convert({FDir.Write("a.rtf", "{\\rtf1 new}")});
    EXPECT_EQ(items[0].Status, 1);
    EXPECT_EQ(items[0].Message, "");
    EXPECT_EQ(ReadAll(FDir.Path("out/a.txt")), "old");
    EXPECT_EQ(FBatch.SuccessCount(), 1); // only the last file
}

} // namespace
} // namespace lc::test
