// The engine under load: thousands of files in nested folders, searched and converted at once.
#include "BatchTestSupport.h"
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"

namespace lc::test {
namespace {

constexpr int kTopFolders = 12;
constexpr int kSubfolders = 5;
constexpr int kFilesPerFolder = 50;
constexpr int kRootFiles = 20;
// 20 + 12 * 5 * 50 = 3020 files that fit the mask.
constexpr int kFiles = kRootFiles + kTopFolders * kSubfolders * kFilesPerFolder;

class StressTest : public testing::Test {
protected:
    // The tree is written once for each suite because its tests only read it: all targets go to
    // FOut.
    static void SetUpTestSuite() {
        FTree = new TScratch;
        for (int i = 0; i < kRootFiles; ++i)
            FTree->Write("in/r" + std::to_string(i) + ".rtf");
        for (int t = 0; t < kTopFolders; ++t)
            for (int s = 0; s < kSubfolders; ++s) {
                const std::string folder =
                    "in/t" + std::to_string(t) + "/s" + std::to_string(s) + "/";
                for (int f = 0; f < kFilesPerFolder; ++f)
                    FTree->Write(folder + "f" + std::to_string(f) + ".rtf");
                // Does not fit the mask. If the search took these files, the count would be 60 too
                // high.
                FTree->Write(folder + "skip.txt");
            }
    }
    static void TearDownTestSuite() {
        delete FTree;
        // The pointer is shared with the derived suite, which sets it up anew.
        FTree = nullptr;
    }

    // A batch searching the tree, its targets going to a folder of this test's own.
    void StartSearch(TqmBatch& batch) {
        batch.SetSource(FTree->Path("in/*.rtf"), FOut.Dir(), true);
    }

    // Every item was handed out and converted exactly once, and the counts agree.
    void ExpectEachItemConvertedOnce(TqmBatch& batch, int items) {
        EXPECT_EQ(batch.NodeCount(), items);
        // Comparing whole vectors covers an item left out (0), one converted twice (2) and an
        // index beyond the list.
        EXPECT_EQ(FProject.Log.TimesConverted, std::vector<int>(static_cast<size_t>(items), 1));
        EXPECT_EQ(batch.SuccessCount(), items);
        EXPECT_EQ(batch.ErrorCount(), 0);
        const std::string source = FTree->Path("in/");
        int position = 0;
        for (const TItem& item : Items(batch)) {
            EXPECT_EQ(item.Index, position++);
            EXPECT_EQ(item.Status, 1);
            const std::string relative = item.FileName.substr(source.size());
            // The target keeps the path below the source: in/t3/s1/f7.rtf becomes t3/s1/f7.txt in
            // FOut.
            EXPECT_EQ(item.Message, FOut.Path(ChangeFileExt(relative, ".txt")));
            EXPECT_TRUE(FileExists(item.Message)) << item.Message;
        }
    }

    static TScratch* FTree;
    TProjectScope FProject;
    TScratch FOut;
};

TScratch* StressTest::FTree = nullptr;

class StressThreadsTest : public StressTest, public testing::WithParamInterface<int> {};

TEST_P(StressThreadsTest, SearchesAndConvertsEveryFileOnce) {
    FProject.Get().SetOption("ThreadsCount", std::to_string(GetParam()));
    TqmBatch batch;
    // Atomic because the search and several converters may count at the same time.
    std::atomic<int> added{0};
    std::atomic<int> results{0};
    batch.OnNode = [&](TqmBatch&, TqmNode&) { ++added; };
    StartSearch(batch);
    RunChain(batch, FOut.Dir(), [&](TqmBatch&, TqmNode&) { ++results; });
    EXPECT_EQ(added.load(), kFiles);
    EXPECT_EQ(results.load(), kFiles);
    // Nothing is left to take, and the search that could add more has ended.
    EXPECT_TRUE(batch.Exhausted());
    ExpectEachItemConvertedOnce(batch, kFiles);
}

INSTANTIATE_TEST_SUITE_P(Threads, StressThreadsTest, testing::Values(1, 2, 8),
                         [](const auto& info) { return std::to_string(info.param); });

// Both chains work on one batch and one log, so an item converted by both would show up as 2 in
// the final check.
TEST_F(StressTest, PausedRunContinuesOnASecondChain) {
    FProject.Get().SetOption("ThreadsCount", "8");
    // Slow enough that the pause lands before eight threads have converted everything.
    FProject.Log.DelayMs = 1;
    TqmBatch batch;
    StartSearch(batch);
    {
        TqmConvertorChain chain = CreateConvertors(batch, FOut.Dir(), {});
        chain->ResumeChain();
        // A third is 1006 items. The other 2014, at 1 ms or more each on eight threads, need about
        // 250 ms, which is the time the stop has to take effect.
        EXPECT_TRUE(WaitUntil([&] { return batch.NextIndex() >= kFiles / 3; }));
        chain->StopChain();
        EndsWithin([&] { chain->WaitChain(); });
    }
    const int firstRun = batch.SuccessCount();
    // Items already handed out are finished before WaitChain returns, so the number converted
    // equals the number taken.
    EXPECT_EQ(firstRun, batch.NextIndex());
    EXPECT_LT(firstRun, kFiles);
    // The pause has been shown, so the rest can run at full speed.
    FProject.Log.DelayMs = 0;
    RunChain(batch, FOut.Dir());
    ExpectEachItemConvertedOnce(batch, kFiles);
}

TEST_F(StressTest, StoppedSearchEndsTheRunOnceItsItemsAreConverted) {
    FProject.Get().SetOption("ThreadsCount", "4");
    constexpr int kStopAt = kFiles / 2;
    TqmBatch batch;
    // Index 1509 is the last item added, which leaves a list of 1510. Terminate ends only the
    // search here, and the chain still converts everything found before it.
    batch.OnNode = [](TqmBatch& b, TqmNode& node) {
        if (node.Index == kStopAt - 1)
            b.Terminate();
    };
    StartSearch(batch);
    RunChain(batch, FOut.Dir());
    ExpectEachItemConvertedOnce(batch, kStopAt);
}

TEST_F(StressTest, StopConvertsNothingTwiceAndLeavesNothingTakenBehind) {
    FProject.Get().SetOption("ThreadsCount", "8");
    TqmBatch batch;
    StartSearch(batch);
    TqmConvertorChain chain = CreateConvertors(batch, FOut.Dir(), {});
    chain->ResumeChain();
    // Waits until at least 755 items are taken, so the stop meets converters at work.
    EXPECT_TRUE(WaitUntil([&] { return batch.NextIndex() >= kFiles / 4; }));
    batch.Terminate();
    chain->StopChain();
    EndsWithin([&] { chain->WaitChain(); });
    chain.reset();
    // The search has to be over before the list is read, or items could still be added.
    batch.WaitFor();
    const int handedOut = batch.NextIndex();
    EXPECT_EQ(batch.SuccessCount(), handedOut);
    // The log may be shorter than the list and holds 0 for items never taken, so only an upper
    // limit can be checked here.
    for (const int times : FProject.Log.TimesConverted)
        EXPECT_LE(times, 1);
    // Folders are handed out a run at a time, so what was taken is no prefix of the list: every
    // item taken was converted, every other one still waits.
    int converted = 0;
    for (const TItem& item : Items(batch)) {
        EXPECT_TRUE(item.Status == 0 || item.Status == 1) << item.Index;
        // Status is 0 for waiting and 1 for converted, so the sum is the number converted; a
        // failed item, with 2, is caught by the line above.
        converted += item.Status;
    }
    EXPECT_EQ(converted, handedOut);
}

} // namespace
} // namespace lc::test
