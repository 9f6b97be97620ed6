// The settler on its own: groups flushed once, sources gone or kept, every item told once and
// in queue order, a hold, a failed flush.
#include "BatchTestSupport.h"
#include "batch/qmSettler.h"
#include "platform/qmFaultFileOps.h"
#include "platform/qmFileOps.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace lc::test {
namespace {

// Runs the settler against real files in a scratch folder. A test builds items with Going or
// OnlyTold, queues them with Add under an owner, and then lets Drain, Hurry or the settler's end
// have them settled. Each item carries a callback from Recorder, which appends the outcome to a
// list that the test compares with the files left on disk. That list is filled from another
// thread, so it is reached only under the mutex, and a test reads it after Drain, WaitTold or the
// settler's end.
class SettlerTest : public testing::Test {
protected:
    // What the settling thread told, in its order.
    struct TTold {
        std::string Source;
        // Empty when nothing was kept back; otherwise the reason the source stayed, which the
        // tests compare as text.
        std::string Kept;
        std::string Failed;
        bool ClaimHeld = false; // its claim was still open when it was told
    };

    // A converted item whose source is to be deleted; `folder` ends with '/' or is empty.
    TqmSettling Going(const std::string& folder, const std::string& name) {
        const std::string source = FDir.Write(folder + name, "{\\rtf1 x}");
        TqmSettling item;
        item.Dispose = true;
        item.Source = source;
        item.SourceFolder = FDir.Path(folder);
        // The status is taken after the write, so it describes the file as converted. A test that
        // rewrites the source afterwards makes the two differ, and that is what keeps the source.
        EXPECT_EQ(FileOps().Stat(source, item.Converted), 0);
        item.Text = FDir.Write(folder + name + ".txt", "x");
        // Must follow the Stat above, which fills in the volume.
        item.Device = item.Converted.Id.Volume;
        item.Told = Recorder();
        return item;
    }
    // An item only to be told, in its turn.
    TqmSettling OnlyTold(const std::string& name) {
        // No file is written under this name and Dispose is not set, so such an item has no source
        // to lose.
        TqmSettling item;
        item.Source = FDir.Path(name);
        item.Told = Recorder();
        return item;
    }
    // The callback captures the fixture, so a settler must end before the fixture does; each test
    // keeps its settler local for that reason.
    std::function<void(const TqmSettling&)> Recorder() {
        return [this](const TqmSettling& settled) {
            TqmFileStatus st;
            // Fstat succeeds only on an open handle, so this shows whether the claim outlived the
            // telling. A negative claim means the item has none.
            const bool held = settled.Claim >= 0 && FileOps().Fstat(settled.Claim, st) == 0;
            const std::lock_guard guard(FLock);
            FTold.push_back({settled.Source, settled.Kept, settled.Failed, held});
            FChanged.notify_all();
        };
    }
    // Returns a copy, so that the checks run without the lock.
    std::vector<TTold> Told() {
        const std::lock_guard guard(FLock);
        return FTold;
    }
    // Waits until `count` items were told; false after 30 s.
    bool WaitTold(size_t count) {
        std::unique_lock lock(FLock);
        // The predicate is tested before waiting too, so items told before the call count and a
        // wakeup with too few items goes on waiting.
        return FChanged.wait_for(lock, std::chrono::seconds(30),
                                 [&] { return FTold.size() >= count; });
    }

    TScratch FDir;
    // Handed to each settler when it is built; a test may still change it afterwards and have the
    // settler see it.
    std::atomic<bool> FHold{false};
    // Guards FTold; FChanged waits on it.
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<TTold> FTold;
};

TEST_F(SettlerTest, DrainTellsEveryItemInQueueOrderOnceItsSourceWent) {
    TqmSettler settler(FHold);
    TqmSettlingOwner owner;
    // Enough sources in several folders that the standing disposers take them.
    std::vector<std::string> sources;
    for (int i = 0; i < 40; ++i) {
        TqmSettling item = Going("f" + std::to_string(i % 3) + "/", "s" + std::to_string(i));
        // Noted before the item is moved away on the next line.
        sources.push_back(item.Source);
        settler.Add(owner, std::move(item));
        // Puts an item without a source after s20, so it must be told at index 21, between s20 and
        // s21, although it has nothing to wait for. In all 41 items are told.
        if (i == 20) {
            settler.Add(owner, OnlyTold("between"));
            sources.push_back(FDir.Path("between"));
        }
    }
    settler.Drain(owner);
    EXPECT_TRUE(settler.Idle(owner));
    const std::vector<TTold> told = Told();
    ASSERT_EQ(told.size(), sources.size());
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].Source, sources[i]);
        EXPECT_EQ(told[i].Kept, "") << told[i].Source;
        EXPECT_EQ(told[i].Failed, "") << told[i].Source;
        EXPECT_FALSE(fs::exists(told[i].Source)) << told[i].Source;
    }
}

// A kept source stays claimed against other runs until it is told, and only until then; a
// deleted one leaves nothing to claim.
TEST_F(SettlerTest, KeptSourcesAreClaimedUntilToldAndThenFreeToClaim) {
    std::vector<TqmHandle> claims;
    std::vector<bool> kept;
    std::vector<std::string> keptSources;
    {
        TqmSettler settler(FHold);
        TqmSettlingOwner owner;
        for (int i = 0; i < 40; ++i) {
            TqmSettling item = Going("f" + std::to_string(i % 3) + "/", "s" + std::to_string(i));
            item.Claim = FileOps().OpenRead(item.Source, TqmOpenFlags::NonBlock);
            ASSERT_GE(item.Claim, 0);
            ASSERT_EQ(LockNow(item.Claim), 0);
            claims.push_back(item.Claim);
            // Every fifth source is rewritten after its status was taken: 0, 5 and so on up to 35,
            // eight of 40. For i = 5 that is f2/s5. The rewrite comes before Add, so the settler
            // cannot see the old content.
            kept.push_back(i % 5 == 0);
            if (kept.back())
                keptSources.push_back(FDir.Write(
                    "f" + std::to_string(i % 3) + "/s" + std::to_string(i), "{\\rtf1 changed}"));
            settler.Add(owner, std::move(item));
        }
        settler.Drain(owner);
        const std::vector<TTold> told = Told();
        ASSERT_EQ(told.size(), claims.size());
        for (size_t i = 0; i < told.size(); ++i) {
            // Index i serves both lists only because items are told in queue order.
            EXPECT_EQ(told[i].Kept.empty(), !kept[i]) << told[i].Source << ": " << told[i].Kept;
            EXPECT_EQ(fs::exists(told[i].Source), kept[i]) << told[i].Source;
            if (kept[i]) {
                EXPECT_TRUE(told[i].ClaimHeld) << told[i].Source;
            }
        }
    }
    // The test never closes the claims itself, so locking through a new handle shows that the
    // settler let them go.
    for (const std::string& source : keptSources) {
        const TqmHandle again = FileOps().OpenRead(source, TqmOpenFlags::NonBlock);
        ASSERT_GE(again, 0) << source;
        EXPECT_EQ(LockNow(again), 0) << source;
        FileOps().Close(again);
    }
}

TEST_F(SettlerTest, HurriedItemIsSettledAndAnOwnerWithNothingQueuedIsIdle) {
    TqmSettler settler(FHold);
    TqmSettlingOwner owner;
    TqmSettlingOwner other;
    settler.Hurry(); // nothing queued: no effect
    settler.Add(owner, Going("", "a"));
    EXPECT_TRUE(settler.Idle(other));
    settler.Hurry();
    // Without a Drain of this owner, the wait also ensures that the source is looked for only
    // after its item was told.
    ASSERT_TRUE(WaitTold(1));
    settler.Drain(other); // returns at once
    EXPECT_FALSE(fs::exists(FDir.Path("a")));
}

TEST_F(SettlerTest, HoldKeepsEverySourceNotGoneYetAndSaysSo) {
    TqmSettler settler(FHold);
    TqmSettlingOwner owner;
    // Set before the first Add, so neither item can be settled ahead of the hold.
    FHold = true;
    settler.Add(owner, Going("", "a"));
    settler.Add(owner, Going("", "b"));
    settler.Drain(owner);
    for (const TTold& item : Told()) {
        EXPECT_TRUE(fs::exists(item.Source)) << item.Source;
        EXPECT_EQ(item.Kept, "the run ended before it could be deleted or renamed");
    }
    // Without this count the loop above would pass on an empty list.
    EXPECT_EQ(Told().size(), 2u);
}

TEST_F(SettlerTest, FailedFlushKeepsTheGroupsSources) {
    TqmFaultFileOps ops;
    ops.Fail(TqmFsOp::SyncFs, EIO);
    // Declared outside the block, so the failing operations stay in place until the settler has
    // ended.
    const TqmFileOpsScope scope(ops);
    {
        TqmSettler settler(FHold);
        TqmSettlingOwner owner;
        TqmSettling a = Going("", "a");
        TqmSettling b = Going("", "b");
        settler.Add(owner, std::move(a));
        settler.Add(owner, std::move(b));
        settler.Add(owner, OnlyTold("c"));
        settler.Drain(owner);
    }
    const std::vector<TTold> told = Told();
    ASSERT_EQ(told.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(fs::exists(told[i].Source)) << told[i].Source;
        // Searching from position 0 tests for a prefix only; the system's reason that follows is
        // left open.
        EXPECT_EQ(told[i].Kept.rfind("its text could not be made durable: ", 0), 0u)
            << told[i].Kept;
    }
    // This item had no source to delete, so the failed flush gives it no reason.
    EXPECT_EQ(told[2].Kept, "");
}

TEST_F(SettlerTest, EndingSettlesWhatIsStillQueued) {
    std::string source;
    {
        TqmSettler settler(FHold);
        TqmSettlingOwner owner;
        TqmSettling item = Going("", "a");
        source = item.Source;
        // No Drain follows: leaving the block ends the settler, which must settle the item before
        // it is gone.
        settler.Add(owner, std::move(item));
    }
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_FALSE(fs::exists(source));
}

} // namespace
} // namespace lc::test
