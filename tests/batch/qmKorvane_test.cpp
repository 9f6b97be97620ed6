// The product's converter: target files, failure messages, and sources that stay safe.
#include "BatchTestSupport.h"
#include "batch/qmKorvane.h"
#include "batch/qmSourceFile.h"
#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "support/qmTestSystem.h"

#include <fstream>

namespace lc::test {
namespace {

// Swaps the project's converter factory for one that makes TqmKorvane, so the tests run real
// conversions on files in a scratch folder. Members are destroyed in reverse order: the batch goes
// before the folder and the project.
class KorvaneTest : public testing::Test {
protected:
    void SetUp() override {
        FProject.Get().ConverterClass = [] { return std::make_unique<TqmKorvane>(); };
    }

    // Converts the hand-added files into out/ and returns the items.
    std::vector<TItem> Convert(const std::vector<std::string>& files) {
        for (const std::string& file : files)
            FBatch.AddFile(file);
        // Ends the search, without which the chain would wait for more items. It also adds one
        // item after the given files, so indexes from 0 match `files` and success counts include
        // one more.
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
    // Line ends come out as CR LF, from \par as well as from a bare LF in plain text.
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

TEST_F(KorvaneTest, SourceThatIsAFolderFails) {
    const auto items = Convert({FDir.MakeDir("folder.rtf")});
    EXPECT_EQ(items[0].Message,
              "Cannot open file \"" + FDir.Path("folder.rtf") + "\". " + SystemReason(EISDIR));
    EXPECT_EQ(FBatch.ErrorCount(), 1);
}

TEST_F(KorvaneTest, PosixSourceThatIsAPipeFailsWithoutWaiting) {
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does here, so such an open would hang the run. The expected message names the kind of file
    // instead of a system error.
    if (const std::optional<std::string> why = MakeFifo(FDir.Path("pipe.rtf")))
        GTEST_SKIP() << *why;
    const auto items = Convert({FDir.Path("pipe.rtf")});
    EXPECT_EQ(items[0].Message,
              "Cannot open file \"" + FDir.Path("pipe.rtf") + "\". Not a regular file");
    EXPECT_EQ(FBatch.ErrorCount(), 1);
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
    // The source already bears the name its text will get, so the text replaces it and
    // DeleteSource must not remove it afterwards. The .txt name does not decide how it is read:
    // the content is taken as RTF.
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
    // A skip is no failure, hence status 1, but its message names no target and it does not count
    // as a success.
    EXPECT_EQ(items[0].Status, 1);
    EXPECT_EQ(items[0].Message, "");
    EXPECT_EQ(ReadAll(FDir.Path("out/a.txt")), "old");
    EXPECT_EQ(FBatch.SuccessCount(), 1); // only the last file
}

struct TEndCase {
    const char* Name;
    // A view keeps its length, so the cases written with sv can hold NULs; without the suffix the
    // content would end at the first one.
    std::string_view Content;
    const char* Text;
    const char* Kept; // why the source stays although DeleteSource asks otherwise; "" goes
};

class DocumentEndTest : public KorvaneTest, public testing::WithParamInterface<TEndCase> {};

// A text that does not hold everything its file had cannot stand in for the file.
TEST_P(DocumentEndTest, SourceWhoseTextLacksPartOfItIsConvertedButKept) {
    const TEndCase& c = GetParam();
    FProject.Get().SetOption("DeleteSource", "True");
    const auto items = Convert({FDir.Write("a.rtf", std::string(c.Content))});
    ASSERT_EQ(items[0].Status, 1) << items[0].Message;
    EXPECT_EQ(ReadAll(FDir.Path("out/a.txt")), c.Text);
    // The file must exist exactly when a reason is given; an empty Kept means the source was
    // deleted.
    EXPECT_EQ(FileExists(FDir.Path("a.rtf")), *c.Kept != 0);
    EXPECT_EQ(items[0].Kept, c.Kept);
}

using namespace std::string_view_literals;
// Blanks, line ends and NULs may follow the closing brace. A second document or loose text there
// is missing from the output, so the source must stay.
const char* const kAfterEnd = "content after the end of the document was not converted";
// Tab, form feed and line ends count as plain text. A NUL, a control character such as BEL or a
// byte that is not valid UTF-8 does not: a lone E9 becomes U+FFFD in the text, and NULs are left
// out.
const char* const kNoText = "not an RTF document and not plain text";

// Some writers pad documents with NULs.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentEndTest,
    testing::Values(
        TEndCase{"SecondDocument", "{\\rtf1 first}{\\rtf1 second}\0\0"sv, "first", kAfterEnd},
        TEndCase{"TextAfterStrayBrace", "{\\rtf1 first}} more\0\0"sv, "first", kAfterEnd},
        TEndCase{"BlanksOnly", "{\\rtf1 first}\r\n \t\0\0"sv, "first", ""},
        TEndCase{"CutBeforeItsClosingBrace", "{\\rtf1 first\\par sec", "first\r\nsec",
                 "the document ends before its last closing brace"},
        TEndCase{"PlainText", "first\tand\fsecond\n", "first\tand\fsecond\r\n", ""},
        TEndCase{"PlainTextWithNuls", "first\0\0"sv, "first", kNoText},
        TEndCase{"ZipArchive", "PK\x03\x04\x14\0\0\0\x08\0"sv, "PK\x03\x04\x14\b", kNoText},
        TEndCase{"InvalidUtf8", "caf\xE9 au lait", "caf\xEF\xBF\xBD au lait", kNoText},
        TEndCase{"ControlCharacter", "bell\x07", "bell\x07", kNoText}),
    [](const auto& info) { return std::string(info.param.Name); });

// Two sources of one run that name the same target both keep their text, under two names.
TEST_F(KorvaneTest, SourcesWithOneTargetKeepBothTexts) {
    // With deletion on, a second text written over the first would lose a document for good. The
    // single member takes the items in list order, so dup.rtf gets the plain name and dup.RTF the
    // prefixed one.
    FProject.Get().SetOption("DeleteSource", "True");
    // Two folders, as a file system that folds names takes the second for the first.
    const auto items =
        Convert({FDir.Write("dup.rtf", "{\\rtf1 one}"), FDir.Write("up/dup.RTF", "{\\rtf1 two}")});
    ASSERT_EQ(items[0].Message, FDir.Path("out/dup.txt"));
    ASSERT_EQ(items[1].Message, FDir.Path("out/-korvane-dup.txt"));
    EXPECT_EQ(ReadAll(items[0].Message), "one");
    EXPECT_EQ(ReadAll(items[1].Message), "two");
}

TEST_F(KorvaneTest, PosixTextIsNoMoreReadableThanItsDocument) {
    const unsigned mask = CreationMask();
    const std::string secret = FDir.Write("secret.rtf", "{\\rtf1 s}");
    const std::string shared = FDir.Write("shared.rtf", "{\\rtf1 s}");
    if (const std::optional<std::string> why = SetPermissions(secret, 0600))
        GTEST_SKIP() << *why;
    ASSERT_EQ(SetPermissions(shared, 0664), std::nullopt);
    Convert({secret, shared});
    // The text gets its document's permissions less the bits of the creation mask: with a mask of
    // 022, 0600 stays 0600 and 0664 becomes 0644.
    EXPECT_EQ(Permissions(FDir.Path("out/secret.txt")), 0600 & ~mask);
    EXPECT_EQ(Permissions(FDir.Path("out/shared.txt")), 0664 & ~mask);
}

// A full disk (here: a file-size limit) names the target and the reason, and leaves no
// partial text, under the final name or any other.
TEST_F(KorvaneTest, PosixWriteFailureNamesTargetAndReasonAndLeavesNothing) {
    FProject.Get().SetOption("DeleteSource", "True");
    // Its text of 200000 characters passes the limit of 100000 bytes, while the four bytes of
    // zz-last.txt fit.
    const std::string big = FDir.Write("big.rtf", "{\\rtf1 " + std::string(200000, 'x') + "}");
    FDir.MakeDir("out");
    std::vector<TItem> items;
    if (const std::optional<std::string> why =
            WithFileSizeLimit(100000, [&] { items = Convert({big}); }))
        GTEST_SKIP() << *why;
    EXPECT_EQ(items[0].Status, 2);
    EXPECT_EQ(items[0].Message,
              "Failed to Save Stream \"" + FDir.Path("out/big.txt") + "\". " + SystemReason(EFBIG));
    EXPECT_TRUE(FileExists(big));
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir.Path("out")), fs::directory_iterator()),
              1); // zz-last.txt alone
}

// Deleting through a linked folder would remove a document that lives elsewhere.
TEST_F(KorvaneTest, SourceReachedThroughALinkIsConvertedButKept) {
    FProject.Get().SetOption("DeleteSource", "True");
    const std::string outside = FDir.Write("elsewhere/far.rtf", "{\\rtf1 far}");
    const std::string near = FDir.Write("in/near.rtf", "{\\rtf1 near}");
    if (const std::optional<std::string> why =
            MakeLink(FDir.Path("elsewhere"), FDir.Path("in/linked")))
        GTEST_SKIP() << "no link here: " << *why;
    TqmBatch batch;
    batch.SetSource(FDir.Path("in/*.rtf"), FDir.Path("out/"), true);
    RunChain(batch, FDir.Path("out/"));
    EXPECT_EQ(ReadAll(FDir.Path("out/linked/far.txt")), "far");
    EXPECT_EQ(ReadAll(FDir.Path("out/near.txt")), "near");
    // The linked document stays, and the removal of near.rtf shows that deletion was on in the
    // same run.
    EXPECT_TRUE(FileExists(outside));
    EXPECT_FALSE(FileExists(near));
}

struct TChangeCase {
    const char* Name;
    void (*Change)(const std::string& path);
};

class SourceChangeTest : public testing::TestWithParam<TChangeCase> {};

// A source still being written, or replaced, while it is converted is told apart from one
// that stayed as it was opened.
TEST_P(SourceChangeTest, TellsWhetherTheSourceChanged) {
    TScratch dir;
    const std::string path = dir.Write("a.rtf", "{\\rtf1 first}");
    // Must be opened before the change: Unchanged compares with the file as it was at this point.
    const TqmSourceFile source(path);
    GetParam().Change(path);
    EXPECT_FALSE(source.Unchanged());
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceChangeTest,
                         testing::Values(TChangeCase{"Appended",
                                                     [](const std::string& p) {
                                                         std::ofstream(p, std::ios::app) << "more";
                                                     }},
                                         TChangeCase{"SameSizeNewTime",
                                                     [](const std::string& p) {
                                                         // Size and content stay the same, so the check
                                                         // cannot rest on them alone.
                                                         SetFileTimes(p, {1, 0});
                                                     }},
                                         TChangeCase{"ReplacedByRename",
                                                     [](const std::string& p) {
                                                         // Same size and bytes as the original, and closed
                                                         // before the rename, so comparing size or content
                                                         // would not tell the two files apart.
                                                         std::ofstream(p + ".new")
                                                             << "{\\rtf1 first}";
                                                         fs::rename(p + ".new", p);
                                                     }},
                                         TChangeCase{"Removed",
                                                     [](const std::string& p) { fs::remove(p); }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The counterpart to the cases above, which an Unchanged that returned false throughout would
// pass.
TEST(SourceChangeTest, UntouchedSourceIsUnchanged) {
    TScratch dir;
    const TqmSourceFile source(dir.Write("a.rtf", "{\\rtf1 first}"));
    EXPECT_TRUE(source.Unchanged());
}

// Reads of any size give the file's bytes in order: a large read goes past the stream's own
// block (also after taking what that block still held), a small one through it.
TEST(SourceFileTest, ReadsOfAnySizeGiveTheWholeFileInOrder) {
    TScratch dir;
    // 327757 bytes: five blocks of 65536 and a rest, so the last read comes up short.
    std::string content(5 * 65536 + 77, '\0');
    // The letters repeat every 26 bytes, since 7 and 26 share no factor. 65536 is 16 more than a
    // multiple of 26, so a block put in the wrong place breaks the pattern and the comparison
    // fails.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>('a' + i * 7 % 26);
    TqmSourceFile source(dir.Write("big.rtf", content));
    std::istream& in = source.Stream();
    std::string read;
    std::vector<char> block(140000);
    // Together 310004 bytes, leaving 17753 for the loop below. The small reads in between can
    // leave data in the stream's block, which the next large read must take first.
    for (const std::streamsize size : {100000, 1, 140000, 3, 70000}) {
        in.read(block.data(), size);
        read.append(block.data(), static_cast<size_t>(in.gcount()));
    }
    // A short read sets the fail state but still delivers bytes, so gcount is asked too: the last
    // 17753 are appended, then the next read gives 0 and ends the loop.
    while (in.read(block.data(), 65536) || in.gcount() > 0)
        read.append(block.data(), static_cast<size_t>(in.gcount()));
    EXPECT_EQ(read, content);
}

} // namespace
} // namespace lc::test
