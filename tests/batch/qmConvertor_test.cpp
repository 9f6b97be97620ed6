// The converter chain: members, per-result and end events, errors, pause, release.
#include "BatchTestSupport.h"
#include "platform/qmDispatcher.h"
#include "platform/qmFileSystem.h"

#include <condition_variable>
#include <deque>

namespace lc::test {
namespace {

// Hand-added items named 0.rtf, 1.rtf, ...; the search counts as done unless `open`.
void AddItems(TqmBatch& batch, const TScratch& dir, int count, bool open = false) {
    for (int i = 0; i < count; ++i)
        batch.AddFile(dir.Write("in/" + std::to_string(i) + ".rtf"));
    // AddSingleFile also ends the search, so a closed list holds one item more than `count`: 9
    // gives ten items, 0.rtf to 9.rtf. An open list holds exactly `count`, and consumers wait for
    // more.
    if (!open)
        batch.AddSingleFile(dir.Write("in/" + std::to_string(count) + ".rtf"));
}

// Stands in for the window's event loop: calls handed over are carried out when the test's
// thread runs them.
class TMainLoop : public IMainThreadDispatcher {
public:
    // Called on the members' threads: it only queues the call and wakes RunUntil, without waiting
    // for the call to be carried out.
    bool Post(std::function<void()> call) override {
        const std::lock_guard guard(FLock);
        FCalls.push_back(std::move(call));
        FWake.notify_one();
        return true;
    }

    // Carries out handed-over calls on this thread until `enough` holds.
    void RunUntil(const std::function<bool()>& enough) {
        // `enough` is asked between calls and without the lock, so it must depend on state that
        // the calls themselves change on this thread. With an empty queue the wait below lasts
        // until the next Post.
        while (!enough()) {
            std::function<void()> call;
            {
                std::unique_lock guard(FLock);
                FWake.wait(guard, [&] { return !FCalls.empty(); });
                call = std::move(FCalls.front());
                FCalls.pop_front();
            }
            // Run after the lock is let go, so members can post meanwhile and a call that posts
            // again does not lock FLock twice. Being moved out, the function also outlives the
            // chain it may release.
            call();
        }
    }

private:
    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::function<void()>> FCalls;
};

struct TChainCase {
    const char* Name;
    const char* ThreadsCount;
    std::vector<int> Lengths;
    int MostMembers = 0; // the items of a complete batch; 0: not known
};

class ChainShapeTest : public testing::TestWithParam<TChainCase> {};

TEST_P(ChainShapeTest, HasAtLeastOneMember) {
    TProjectScope project;
    project.Get().SetOption("ThreadsCount", GetParam().ThreadsCount);
    TqmBatch batch;
    const TqmConvertorChain chain =
        CreateConvertors(batch, "file:///out/", {}, GetParam().MostMembers);
    std::vector<int> lengths;
    // ChainLength counts a member and those after it, so three members read 3, 2, 1.
    for (TqmConvertor* member = chain.get(); member; member = member->NextConvertor) {
        lengths.push_back(member->ChainLength);
        EXPECT_EQ(member->Batch, &batch);
    }
    EXPECT_EQ(lengths, GetParam().Lengths);
    EXPECT_EQ(batch.TargetFolder(), "/out/");
}

// A ThreadsCount of 0 or less still gives one member, which keeps the number asked for as its
// ChainLength. MostMembers only lowers the count: 8 threads for 2 items make two members, while 2
// threads for 5 items stay two.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainShapeTest,
    testing::Values(TChainCase{"Three", "3", {3, 2, 1}}, TChainCase{"Default", "", {1}},
                    TChainCase{"Zero", "0", {0}}, TChainCase{"Negative", "-2", {-2}},
                    TChainCase{"FewerItems", "8", {2, 1}, 2},
                    TChainCase{"MoreItems", "2", {2, 1}, 5}, TChainCase{"OneItem", "0", {0}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ChainTest, ThreeThreadsConvertTenItemsOnceAndFinishLast) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("ThreadsCount", "3");
    TqmBatch batch;
    AddItems(batch, dir, 9);
    // Events can come from several member threads at once. The checks below read `events` without
    // this lock because by then the chain has been waited for and released.
    std::mutex lock;
    std::vector<std::string> events;
    const auto note = [&](std::string what) {
        const std::lock_guard guard(lock);
        events.push_back(std::move(what));
    };
    TqmConvertorChain chain = CreateConvertors(
        batch, dir.Path("out/"), [&](TqmBatch&, TqmNode& node) { note(node.Message); });
    chain->SetOnFinish([&] { note("finish"); });
    chain->ResumeChain();
    EndsWithin([&] { chain->WaitChain(); });
    chain.reset();

    // Ten results and one end for each of the three members. The last entry must be an end, since
    // a member reports its own results before it ends; earlier ends may fall between other
    // members' results.
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events.back(), "finish");
    EXPECT_EQ(std::count(events.begin(), events.end(), "finish"), 3);
    EXPECT_EQ(project.Log.TimesConverted, std::vector<int>(10, 1));
    EXPECT_EQ(batch.SuccessCount(), 10);
    for (const TItem& item : Items(batch)) {
        EXPECT_EQ(item.Status, 1);
        EXPECT_EQ(item.Message, dir.Path("out/" + std::to_string(item.Index) + ".txt"));
        EXPECT_EQ(ReadAll(item.Message), "text of " + std::to_string(item.Index) + ".rtf");
    }
}

TEST(ChainTest, NoThreadsAskedForStillConvertsEveryItemOnOne) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("ThreadsCount", "0");
    TqmBatch batch;
    AddItems(batch, dir, 4);
    RunChain(batch, dir.Path("out/"));
    EXPECT_EQ(project.Log.TimesConverted, std::vector<int>(5, 1));
    EXPECT_EQ(batch.SuccessCount(), 5);
}

TEST(ChainTest, EmptyBatchEndsEveryMemberWithoutResults) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("ThreadsCount", "4");
    TqmBatch batch;
    batch.SetSource(dir.Path("*.rtf"), dir.Dir(), true);
    std::atomic<int> results{0};
    std::atomic<int> finishes{0};
    TqmConvertorChain chain =
        CreateConvertors(batch, dir.Dir(), [&](TqmBatch&, TqmNode&) { ++results; });
    chain->SetOnFinish([&] { ++finishes; });
    chain->ResumeChain();
    EndsWithin([&] { chain->WaitChain(); });
    chain.reset();
    EXPECT_EQ(finishes.load(), 4);
    EXPECT_EQ(results.load(), 0);
    EXPECT_TRUE(batch.Exhausted());
}

TEST(ChainTest, ErrorsStayWithTheirItemAndTheWorkGoesOn) {
    TProjectScope project;
    TScratch dir;
    TqmBatch batch;
    batch.AddFile(dir.Write("in/throw.rtf"));
    batch.AddFile(dir.Write("in/fail.rtf"));
    batch.AddSingleFile(dir.Write("in/good.rtf"));
    // No ThreadsCount is set, which gives a single member, so the callback needs no lock and
    // results come in list order.
    std::vector<int> reported;
    RunChain(batch, dir.Path("out/"),
             [&](TqmBatch&, TqmNode& node) { reported.push_back(node.Index); });
    const std::vector<TItem> items = Items(batch);
    // An exception that escapes the converter and a failure it reports both become status 2 with a
    // message on their own item, and the member goes on to the next.
    EXPECT_EQ(items[0].Status, 2);
    EXPECT_EQ(items[0].Message, "Unexpected: throw.rtf");
    EXPECT_EQ(items[1].Status, 2);
    EXPECT_EQ(items[1].Message, "Failed to Load Stream");
    EXPECT_EQ(items[2].Status, 1);
    EXPECT_EQ(reported, (std::vector<int>{0, 1, 2})); // the escaped error is told too
    EXPECT_EQ(batch.ErrorCount(), 2);
    EXPECT_EQ(batch.SuccessCount(), 1);
}

TEST(ChainTest, FailedConversionKeepsItsSource) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("DeleteSource", "True");
    TqmBatch batch;
    batch.AddFile(dir.Write("in/fail.rtf"));
    batch.AddSingleFile(dir.Write("in/good.rtf"));
    RunChain(batch, dir.Path("out/"));
    // A failed item leaves no text to replace its source. The good file's removal shows that
    // DeleteSource was in force.
    EXPECT_TRUE(FileExists(dir.Path("in/fail.rtf")));
    EXPECT_FALSE(FileExists(dir.Path("in/good.rtf")));
}

TEST(ChainTest, PauseFinishesItemsAtHandAndASecondChainConvertsTheRest) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("ThreadsCount", "2");
    // Slows the conversions so that StopChain, called once four items are out, comes while many of
    // the twenty still wait.
    project.Log.DelayMs = 5;
    TqmBatch batch;
    AddItems(batch, dir, 19);
    {
        TqmConvertorChain chain = CreateConvertors(batch, dir.Path("out/"), {});
        chain->ResumeChain();
        EXPECT_TRUE(WaitUntil([&] { return batch.NextIndex() >= 4; }));
        chain->StopChain();
        EndsWithin([&] { chain->WaitChain(); });
    }
    const int handedOut = batch.NextIndex();
    EXPECT_LT(handedOut, 20);
    EXPECT_EQ(batch.SuccessCount(), handedOut); // nothing taken was left unconverted
    EXPECT_FALSE(batch.Exhausted());

    project.Log.DelayMs = 0;
    RunChain(batch, dir.Path("out/"));
    // One conversion for each of the twenty across both chains: the second neither repeats
    // finished items nor skips any.
    EXPECT_EQ(project.Log.TimesConverted, std::vector<int>(20, 1));
    EXPECT_EQ(batch.SuccessCount(), 20);
    EXPECT_TRUE(batch.Exhausted());
}

TEST(ChainTest, OnFinishRunsOnTheMainThreadWhichMayReleaseEverythingInTheLast) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("ThreadsCount", "3");
    auto batch = std::make_unique<TqmBatch>();
    AddItems(*batch, dir, 29);
    TMainLoop loop;
    const std::thread::id mainThread = std::this_thread::get_id();
    // A plain int will do, as `loop` carries out the ends on this thread alone.
    int left = 3;
    TqmConvertorChain chain = CreateConvertors(*batch, dir.Path("out/"), {});
    chain->SetOnFinish(
        [&] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            if (--left > 0)
                return;
            EXPECT_EQ(batch->SuccessCount(), 30);
            // The chain goes first because its members point at the batch. RunUntil touches
            // neither afterwards: it asks `left`, finds 0 and returns.
            chain.reset();
            batch.reset();
        },
        &loop);
    chain->ResumeChain();
    loop.RunUntil([&] { return left == 0; });
    EXPECT_EQ(project.Log.TimesConverted, std::vector<int>(30, 1));
}

TEST(ChainTest, ReleasingWhileMembersWaitForItemsDoesNotHang) {
    TProjectScope project;
    TScratch dir;
    project.Get().SetOption("ThreadsCount", "3");
    TqmBatch batch;
    AddItems(batch, dir, 5, true); // the list stays open: no more items, no end either
    std::atomic<int> finishes{0};
    TqmConvertorChain chain = CreateConvertors(batch, dir.Path("out/"), {});
    chain->SetOnFinish([&] { ++finishes; });
    chain->ResumeChain();
    // All five items are out, so members that finish theirs wait for a sixth that never comes.
    // Releasing the chain must wake them, yet it lets conversions at hand end, hence the five
    // successes.
    ASSERT_TRUE(WaitUntil([&] { return batch.NextIndex() >= 5; }));
    EndsWithin([&] { chain.reset(); });
    EXPECT_EQ(finishes.load(), 0); // released chains raise no OnFinish
    EXPECT_EQ(batch.SuccessCount(), 5);
}

} // namespace
} // namespace lc::test
