// The batch queue: hand-out order, counts, error list, paths and the hand-added file.
#include "BatchTestSupport.h"
#include "platform/qmFileSystem.h"

#include <algorithm>
#include <atomic>
#include <set>

namespace lc::test {
namespace {

// Exercises the batch queue call by call: a table of address conversions first, then small tests
// that each use a batch of their own. Items enter through AddFile, AddSingleFile or a search, and
// NextNode hands them out in index order. On an empty list NextNode blocks until the search counts
// as done, which AddSingleFile also brings about, so the hand-out tests add their last item that
// way. Tests that call SetSource create a TProjectScope first.
struct TNormalizeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* Name;
    const char* Path;
    char Delimiter;
    const char* Expected;
};

class NormalizePathTest : public testing::TestWithParam<TNormalizeCase> {};

TEST_P(NormalizePathTest, GivesThePathOfTheAddress) {
    const TNormalizeCase& c = GetParam();
    // The delimiter is passed in, so the Windows and the POSIX forms are both tested on whatever
    // platform runs this.
    EXPECT_EQ(NormalizePathFor(c.Path, c.Delimiter), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizePathTest,
    testing::Values(
        TNormalizeCase{"PosixThreeSlashes", "file:///home/a.rtf", '/', "/home/a.rtf"},
        TNormalizeCase{"PosixHostForm", "file://server/share/a.rtf", '/', "/server/share/a.rtf"},
        TNormalizeCase{"PosixPrefixOnly", "file:", '/', "/"},
        TNormalizeCase{"PosixPlainPath", "/home/a.rtf", '/', "/home/a.rtf"},
        TNormalizeCase{"OtherCaseIsNoAddress", "File:///home/a.rtf", '/', "File:///home/a.rtf"},
        TNormalizeCase{"PrefixNotAtStart", "x file:///a", '/', "x file:///a"},
        TNormalizeCase{"WindowsDrive", "file:///C:/Docs/a.rtf", '\\', "C:\\Docs\\a.rtf"},
        TNormalizeCase{"WindowsServer", "file://server/share/a.rtf", '\\',
                       "\\\\server\\share\\a.rtf"},
        TNormalizeCase{"WindowsDigitFirst", "file://1.2.3.4:8/a", '\\', "\\\\1.2.3.4:8\\a"},
        TNormalizeCase{"WindowsPrefixOnly", "file:", '\\', "\\\\"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BatchTest, NormalizePathUsesThisPlatformsForm) {
#ifdef _WIN32
    EXPECT_EQ(TqmBatch::NormalizePath("file:///C:/x/"), "C:\\x\\");
#else
    EXPECT_EQ(TqmBatch::NormalizePath("file:///tmp/x/"), "/tmp/x/");
#endif
}

TEST(BatchTest, AddErrorCountsEveryCallAndKeepsEachMessageOnce) {
    TqmBatch batch;
    batch.AddError("Disk full");
    // Differs from the first message only in case, so it is counted but not stored again: three
    // calls, two messages, the first spelling kept.
    batch.AddError("DISK FULL");
    batch.AddError("Cannot open file");
    EXPECT_EQ(batch.ErrorCount(), 3);
    EXPECT_EQ(batch.Errors(), (std::vector<std::string>{"Disk full", "Cannot open file"}));

    batch.AddSuccess();
    batch.AddSingleFile("/x/a.rtf");
    // Resets the counts, the items and the end of the search, but the error messages stay.
    batch.Clear();
    EXPECT_EQ(batch.ErrorCount(), 0);
    EXPECT_EQ(batch.SuccessCount(), 0);
    EXPECT_EQ(batch.NodeCount(), 0);
    EXPECT_FALSE(batch.SearchDone());
    EXPECT_EQ(batch.Errors().size(), 2u);
}

TEST(BatchTest, ThreeConsumersTakeFiveItemsOnceEachInIndexOrder) {
    TqmBatch batch;
    for (int i = 0; i < 5; ++i)
        batch.AddFile("/x/" + std::to_string(i) + ".rtf");
    std::mutex lock;
    std::vector<int> taken;
    std::vector<std::jthread> consumers;
    // The search has not ended yet: each consumer drains the list, then waits until it does.
    for (int t = 0; t < 3; ++t)
        consumers.emplace_back([&] {
            while (TqmNode* node = batch.NextNode()) {
                // Taken only after NextNode has returned, so the order in `taken` can differ from
                // the hand-out order. The checks therefore look at how many and how many distinct,
                // not at the sequence.
                const std::lock_guard guard(lock);
                taken.push_back(node->Index);
            }
        });
    // Ends the search, which lets waiting consumers receive null. It has to come before clear(),
    // which joins the threads and would otherwise never return.
    batch.AddSingleFile("/x/5.rtf");
    consumers.clear();
    std::set<int> distinct(taken.begin(), taken.end());
    EXPECT_EQ(taken.size(), 6u);
    // A double hand-out such as 0, 1, 1, 2, 3, 4 would have six entries but only five distinct
    // ones.
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(batch.NextNode(), nullptr);
    EXPECT_TRUE(batch.Exhausted());
    // Requests answered with null do not advance the index.
    EXPECT_EQ(batch.NextIndex(), 6);
}

TEST(BatchTest, NextNodeHandsOutInListOrder) {
    TqmBatch batch;
    for (int i = 0; i < 3; ++i)
        batch.AddFile("/x/" + std::to_string(i) + ".rtf");
    batch.AddSingleFile("/x/3.rtf");
    for (int i = 0; i < 4; ++i) {
        TqmNode* node = batch.NextNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Index, i);
        EXPECT_EQ(node->FileName, "/x/" + std::to_string(i) + ".rtf");
    }
    // Handing out the last item is not enough: the batch counts as exhausted only after a request
    // has come back empty.
    EXPECT_FALSE(batch.Exhausted());
    EXPECT_EQ(batch.NextNode(), nullptr);
    EXPECT_TRUE(batch.Exhausted());
}

// Converters keep their place in the hand-out: each takes a run of one folder's items, a
// folder nobody works in while there is one, and a folder's items go in list order also
// when they came between other folders' items.
TEST(BatchTest, ConvertersTakeRunsOfOneFolderInListOrder) {
    TqmBatch batch;
    for (const char* path : {"/a/1.rtf", "/b/1.rtf", "/a/2.rtf", "/c/1.rtf", "/b/2.rtf", "/a/3.rtf",
                             "/c/2.rtf", "/b/3.rtf"})
        batch.AddFile(path);
    batch.AddSingleFile("/a/4.rtf");
    TqmBatch::TqmHandOut first, second, third;
    const auto take = [&](TqmBatch::TqmHandOut& place) {
        TqmNode* node = batch.NextNode(place);
        return node ? node->FileName : std::string("none");
    };
    EXPECT_EQ(take(first), "/a/1.rtf");
    EXPECT_EQ(take(second), "/b/1.rtf");
    EXPECT_EQ(take(first), "/a/2.rtf");
    EXPECT_EQ(take(third), "/c/1.rtf");
    EXPECT_EQ(take(third), "/c/2.rtf");
    // Its folder drained, the third shares the folder with the fewest converters, in order.
    EXPECT_EQ(take(third), "/a/3.rtf");
    EXPECT_EQ(take(first), "/a/4.rtf");
    EXPECT_EQ(take(first), "/b/2.rtf");
    EXPECT_EQ(take(second), "/b/3.rtf");
    EXPECT_EQ(take(second), "none");
    EXPECT_TRUE(batch.Exhausted());
    for (TqmBatch::TqmHandOut* place : {&first, &second, &third})
        batch.EndHandOut(*place);
    EXPECT_EQ(batch.NextIndex(), 9);
}

// A batch that nobody shows keeps only what is in hand: told items go, the search waits for
// the converters instead of listing the whole tree ahead of them, and claims of names whose
// texts are placed are given up.
TEST(ReleasingBatchTest, KeepsOnlyWhatIsInHand) {
    TScratch dir;
    const int files = TqmBatch::kAheadMost + 200;
    for (int i = 0; i < files; ++i)
        dir.Write("in/" + std::to_string(i) + ".rtf");
    TqmBatch batch;
    batch.SetReleasesItems(true);
    std::atomic<int> mostAhead{0};
    batch.OnNode = [&](TqmBatch& b, TqmNode&) {
        mostAhead = std::max(mostAhead.load(), b.NodeCount() - b.NextIndex());
    };
    batch.SetSource(dir.Path("in/*.rtf"), dir.Path("out/"), false);
    int taken = 0;
    while (TqmNode* node = batch.NextNode()) {
        ++taken;
        batch.ReleaseNode(*node);
    }
    EXPECT_EQ(taken, files);
    EXPECT_EQ(batch.NodeCount(), files);
    EXPECT_LE(mostAhead.load(), TqmBatch::kAheadMost);
    EXPECT_EQ(batch.LockList().Count(), 0);

    EXPECT_TRUE(batch.ClaimTarget("/out/a.txt"));
    EXPECT_FALSE(batch.ClaimTarget("/out/a.txt"));
    batch.ReleaseClaim("/out/a.txt");
    EXPECT_TRUE(batch.ClaimTarget("/out/a.txt"));
}

TEST(ReleasingBatchTest, KeepsTheFirstErrorsAndCountsTheRest) {
    TqmBatch batch;
    for (size_t i = 0; i < kKeptErrors + 5; ++i)
        batch.AddError("Cannot open file " + std::to_string(i));
    batch.AddError("cannot open file 0"); // the same as a kept one
    EXPECT_EQ(batch.ErrorCount(), static_cast<int>(kKeptErrors) + 6);
    EXPECT_EQ(batch.Errors().size(), kKeptErrors);
    EXPECT_EQ(batch.ErrorsLeftOut(), 5);
}

// A batch that is shown keeps every item and every claim.
TEST(ReleasingBatchTest, AShownBatchKeepsItsItems) {
    TqmBatch batch;
    batch.AddSingleFile("/x/a.rtf");
    TqmNode* node = batch.NextNode();
    ASSERT_NE(node, nullptr);
    batch.ReleaseNode(*node);
    EXPECT_EQ(batch.LockList().Count(), 1);
    EXPECT_TRUE(batch.ClaimTarget("/out/a.txt"));
    batch.ReleaseClaim("/out/a.txt");
    EXPECT_FALSE(batch.ClaimTarget("/out/a.txt"));
}

TEST(BatchTest, NextNodeGivesUpOnlyWhenAsked) {
    TqmBatch batch; // never searched: no item will ever come
    std::stop_source giveUp;
    std::jthread waiter([&] { EXPECT_EQ(batch.NextNode(giveUp.get_token()), nullptr); });
    // Gives the waiter time to block, so that the stop request has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    giveUp.request_stop();
    waiter.join();
    // A request that was given up says nothing about the list, so another consumer could still go
    // on.
    EXPECT_FALSE(batch.Exhausted());
}

TEST(BatchTest, FileAddedByHandEndsTheSearchAndLaterSourceStartsNone) {
    TProjectScope project;
    TScratch dir;
    dir.Write("in/a.rtf");
    TqmBatch batch;
    int events = 0;
    batch.OnNode = [&](TqmBatch& b, TqmNode& node) {
        // Outside the lock: the batch's own locked calls work here.
        EXPECT_EQ(b.NodeCount(), node.Index + 1);
        ++events;
    };
    batch.AddSingleFile("/elsewhere/b.rtf");
    EXPECT_TRUE(batch.SearchDone());
    // The search already counts as done, so this call splits the path and creates the target
    // folder but does not add a.rtf.
    batch.SetSource(dir.Path("in/*.rtf"), dir.Path("out/"), false);
    batch.WaitFor();
    EXPECT_EQ(batch.SourceFolder(), dir.Path("in/"));
    EXPECT_EQ(batch.FileMask(), "*.rtf");
    EXPECT_EQ(batch.NodeCount(), 1);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(DirectoryExists(dir.Path("out/")));
}

TEST(BatchTest, FileAddedByHandThatTheFilterRejectsStillEndsTheSearch) {
    TProjectScope project;
    TScratch dir;
    TqmBatch batch;
    // Leaves the *.rtf mask in the batch. Clear() then reopens the search but keeps the mask,
    // which is what rejects a.doc below.
    batch.SetSource(dir.Path("*.rtf"), dir.Dir(), false);
    batch.WaitFor();
    batch.Clear();
    // Without this the last check would prove nothing, since the finished search could have left
    // the flag set.
    ASSERT_FALSE(batch.SearchDone());
    batch.AddSingleFile("/x/a.doc");
    EXPECT_EQ(batch.NodeCount(), 0);
    EXPECT_TRUE(batch.SearchDone());
}

// A filter that cannot decide on a path (here: catastrophic backtracking hits the engine's
// match limit) must not let the file through; the file is told as a failure instead.
TEST(BatchTest, PathTheFilterCannotTestIsLeftOutAndReported) {
    TProjectScope project;
    TScratch dir;
    // A run of a's can be split into "a" and "aa" in very many ways (five a's already give 8), and
    // the "!" behind them makes each way fail. Sixty are enough to reach the match limit.
    project.Get().SetOption("RegExt", "(a|aa)+$");
    const std::string hard = dir.Write(std::string(60, 'a') + "!.rtf");
    dir.Write("b.rtf"); // simply not matched
    TqmBatch strict;
    strict.SetSource(dir.Path("*.rtf"), dir.Path("out/"), false);
    strict.WaitFor();
    RunChain(strict, dir.Path("out/"));
    const auto items = Items(strict);
    // b.rtf was tested and rejected, so it leaves no item; the undecided path stays in the list as
    // a failed one.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].FileName, hard);
    EXPECT_EQ(items[0].Status, 2);
    EXPECT_TRUE(
        items[0].Message.starts_with("Left out: the RegExt filter could not test this path."))
        << items[0].Message;
    EXPECT_EQ(strict.ErrorCount(), 1);
    EXPECT_EQ(project.Log.TimesConverted.size(), 0u) << "never converted";
}

TEST(BatchTest, SetSourceWithAnEmptyTargetFails) {
    TProjectScope project;
    TqmBatch batch;
    try {
        batch.SetSource("/nowhere/*.rtf", "", false);
        // Returns from the test if nothing was thrown.
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "Unable to create directory");
    }
    EXPECT_FALSE(batch.SearchDone());
    EXPECT_EQ(batch.SourceFolder(), "/nowhere/*.rtf"); // not yet split
}

TEST(BatchTest, EmptySearchEndsEveryRequest) {
    TProjectScope project;
    TScratch dir;
    TqmBatch batch;
    batch.SetSource(dir.Path("*.rtf"), dir.Dir(), true);
    // Called without WaitFor(): the request itself waits for the search to end and then gives
    // null.
    EXPECT_EQ(batch.NextNode(), nullptr);
    EXPECT_TRUE(batch.SearchDone());
    EXPECT_TRUE(batch.Exhausted());
    EXPECT_EQ(batch.NextNode(), nullptr);
}

TEST(BatchTest, LockListGivesTheItemsWhileHeld) {
    TqmBatch batch;
    batch.AddFile("/x/a.rtf");
    batch.AddFile("/x/b.rtf");
    // Holds the list until the test ends, so the checks read through it and not through the batch.
    const TqmLockedList list = batch.LockList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1].FileName, "/x/b.rtf");
    EXPECT_EQ(list[1].Index, 1);
    EXPECT_EQ(list[1].Status, 0);
}

} // namespace
} // namespace lc::test
