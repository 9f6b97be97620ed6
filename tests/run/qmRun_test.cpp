// The run core on its own: its figures, a stop while its chain starts, a pause and a second
// run on the same batch, its one end on the main thread, and a log that fails while converted
// sources wait for their group.
#include "../batch/BatchTestSupport.h"
#include "batch/qmKorvane.h"
#include "platform/qmDispatcher.h"
#include "platform/qmFaultFileOps.h"
#include "platform/qmFileOps.h"
#include "platform/qmText.h"
#include "run/qmRun.h"
#include "run/qmRunLog.h"
#include "support/qmTestSystem.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace lc::test {
namespace {

using namespace std::chrono_literals;

// Counts what the front end is told, and runs `Then` on each item's thread.
class TObserver : public IRunObserver {
public:
    void ItemDone(const TqmNode&, int) override {
        const int told = ++Told;
        if (Then)
            Then(told);
    }
    std::atomic<int> Told{0};
    std::function<void(int told)> Then;
};

class RunTest : public testing::Test {
protected:
    // A plan converting sources of those names into the target folder.
    TqmRunPlan Files(const std::vector<std::string>& names) {
        TqmRunPlan plan;
        for (const std::string& name : names)
            plan.Files.push_back(FIn.Write(name));
        plan.Target = FOut.Dir();
        return plan;
    }
    static std::vector<std::string> Numbered(int count) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("s" + std::to_string(i) + ".rtf");
        return names;
    }

    TProjectScope FProject;
    TScratch FIn;
    TScratch FOut;
};

TEST_F(RunTest, FiguresCountEachWayAnItemEndedOverEveryPlan) {
    FProject.Get().SetOption("ThreadsCount", "2");
    // A text newer than its source makes an update skip it.
    TqmRunPlan first = Files({"a.rtf", "b-fail.rtf", "c.rtf"});
    const std::string newer = FOut.Write("c.txt", "old text");
    fs::last_write_time(newer, fs::last_write_time(first.Files.back()) + 1h);
    first.Update = true;
    TqmRunPlan second = Files({"d.rtf"});
    TObserver observer;
    TqmRun run(nullptr, &observer);
    {
        EndsWithin([&] {
            run.Convert(first);
            run.Convert(second);
        });
    }
    const TqmRunCounts counts = run.Counts();
    EXPECT_EQ(counts.Converted, 2);
    EXPECT_EQ(counts.Skipped, 1);
    EXPECT_EQ(counts.Failed, 1);
    EXPECT_EQ(counts.Kept, 0);
    EXPECT_EQ(observer.Told.load(), 4);
    EXPECT_EQ(run.ReportMessages(), std::vector<std::string>{"Failed to Load Stream"});
    EXPECT_EQ(ReadAll(FOut.Path("c.txt")), "old text");
}

TEST_F(RunTest, StopWhileTheChainStartsEndsTheRunAndEveryPlanAfterIt) {
    FProject.Get().SetOption("ThreadsCount", "16");
    TObserver observer;
    TqmRun run(nullptr, &observer);
    // The first item's end comes while later converters may still be starting.
    observer.Then = [&run](int) { run.Stop(); };
    const TqmRunPlan plan = Files(Numbered(200));
    {
        EndsWithin([&] {
            run.Convert(plan);
            run.Convert(plan);
        });
    }
    EXPECT_TRUE(run.Stopped());
    // Nothing twice: the second plan, the same files, converted nothing.
    EXPECT_GE(observer.Told.load(), 1);
    for (const int times : FProject.Log.TimesConverted)
        EXPECT_LE(times, 1);
}

TEST_F(RunTest, PausedRunLeavesTheRestForTheNextRunOnTheSameBatch) {
    FProject.Get().SetOption("ThreadsCount", "4");
    constexpr int kFiles = 200;
    constexpr int kBeforePause = 10;
    // Conversions past the first ones wait until the run is paused and Begin has returned, so
    // that the pause lands while most items wait, however fast the converters are and also
    // while later converters are still being started.
    std::mutex gateLock;
    std::condition_variable gateChanged;
    int started = 0;
    bool paused = false;
    bool begun = false;
    FProject.Log.OnStart = [&] {
        std::unique_lock gate(gateLock);
        if (++started > kBeforePause)
            gateChanged.wait(gate, [&] { return paused && begun; });
    };
    const auto open = [&](bool& what) {
        const std::lock_guard gate(gateLock);
        what = true;
        gateChanged.notify_all();
    };
    const TqmRunPlan plan = Files(Numbered(kFiles));
    TqmBatch batch;
    for (const std::string& file : plan.Files)
        batch.AddSingleFile(file);
    const auto runOnce = [&](bool pause) {
        std::mutex lock;
        std::condition_variable changed;
        int ended = 0; // times the run said it ended
        TObserver observer;
        {
            TqmRun run(nullptr, &observer);
            if (pause)
                observer.Then = [&](int told) {
                    if (told != kBeforePause)
                        return;
                    run.Pause();
                    open(paused);
                };
            run.Begin(
                batch, plan.Target,
                [&] {
                    const std::lock_guard guard(lock);
                    ++ended;
                    changed.notify_all();
                },
                nullptr);
            open(begun);
            std::unique_lock wait(lock);
            EXPECT_TRUE(changed.wait_for(wait, 60s, [&] { return ended > 0; }));
            EXPECT_TRUE(run.Ended());
        }
        // Every converter has been joined: said once, however many there were.
        EXPECT_EQ(ended, 1);
        return observer.Told.load();
    };
    const int done = runOnce(true);
    FProject.Log.OnStart = nullptr;
    // The ten told and at most one item a converter held when the pause came.
    EXPECT_GE(done, kBeforePause);
    EXPECT_LE(done, kBeforePause + 4);
    EXPECT_EQ(batch.NextIndex(), done);
    EXPECT_EQ(runOnce(false), kFiles - done);
    EXPECT_EQ(batch.SuccessCount(), kFiles);
    for (const int times : FProject.Log.TimesConverted)
        EXPECT_EQ(times, 1);
}

// The main thread of a front end: calls posted from the converters wait for Pump.
class TQueueDispatcher : public IMainThreadDispatcher {
public:
    bool Post(std::function<void()> call) override {
        const std::lock_guard guard(FLock);
        FCalls.push_back(std::move(call));
        FPosted.notify_all();
        return true;
    }
    // Runs the calls posted so far, waiting up to a minute for the first; false when none came.
    bool Pump() {
        std::deque<std::function<void()>> calls;
        {
            std::unique_lock wait(FLock);
            if (!FPosted.wait_for(wait, 60s, [this] { return !FCalls.empty(); }))
                return false;
            calls.swap(FCalls);
        }
        for (const std::function<void()>& call : calls)
            call();
        return true;
    }

private:
    std::mutex FLock;
    std::condition_variable FPosted;
    std::deque<std::function<void()>> FCalls;
};

// As the window does: the run's one end comes on the main thread, with the options as they are
// now, and the run may go there.
TEST_F(RunTest, EndOnTheMainThreadComesOnceUnpinnedAndMayDestroyTheRun) {
    FProject.Get().SetOption("ThreadsCount", "4");
    constexpr int kFiles = 40;
    const TqmRunPlan plan = Files(Numbered(kFiles));
    TqmBatch batch;
    for (const std::string& file : plan.Files)
        batch.AddSingleFile(file);
    TQueueDispatcher dispatcher;
    TObserver observer;
    // Options changed during the run (the options editor stays open) reach only its end.
    TqmProject& project = FProject.Get();
    project.SetOption("Daemon", "0");
    observer.Then = [&project](int told) {
        if (told == 1)
            project.SetOption("Daemon", "5000");
        EXPECT_EQ(project.GetOption("Daemon"), "0");
    };
    int ended = 0;
    {
        auto run = std::make_unique<TqmRun>(nullptr, &observer);
        run->Begin(
            batch, plan.Target,
            [&] {
                ++ended;
                // Only the last converter's end is the run's: every item has ended by then.
                EXPECT_TRUE(run->Ended());
                EXPECT_EQ(run->Counts().Converted, kFiles);
                EXPECT_EQ(project.GetOption("Daemon"), "5000");
                run.reset();
            },
            &dispatcher);
        while (run && dispatcher.Pump()) {
        }
        EXPECT_EQ(run, nullptr) << "the run did not end";
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(observer.Told.load(), kFiles);
    EXPECT_EQ(batch.SuccessCount(), kFiles);
}

TEST_F(RunTest, FailedLogKeepsTheSourcesWaitingForTheirGroup) {
    // The converter whose sources go with their group, once their texts are flushed.
    FProject.Get().ConverterClass = [] { return std::make_unique<TqmKorvane>(); };
    FProject.Get().SetOption("ThreadsCount", "1");
    FProject.Get().SetOption("DeleteSource", "True");
    TqmRunPlan plan = Files({});
    for (const char* name : {"a.rtf", "b.rtf", "c.rtf"})
        plan.Files.push_back(FIn.Write(name, "{\\rtf1 text}"));
    const std::string logPath = FOut.Path("run.log");
    TqmRunLog log(logPath, TqmLogStyle::Console);
    TqmRun run(&log, nullptr);
    TqmFaultFileOps ops;
    // The log may grow to a's line and no more. a's line is written and its source waits for
    // its group, whose flush waits until the log has failed; b, read only once that flush
    // began, has the first line the log cannot take.
    const std::string aLine =
        RunLogLine(TqmLogStyle::Console, 1, plan.Files[0], FOut.Path("a.txt")) + "\r\n";
    std::promise<void> flushing;
    std::shared_future<void> flushBegan = flushing.get_future().share();
    ops.Before(
        TqmFsOp::OpenRead, 1, [&](const std::string&) { flushBegan.wait_for(30s); }, "b.rtf");
    ops.Before(TqmFsOp::SyncFs, 1, [&](const std::string&) {
        flushing.set_value();
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (run.LogFailure().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    });
    {
        const TqmFileOpsScope scope(ops);
        if (const auto why =
                WithFileSizeLimit(aLine.size(), [&] { EndsWithin([&] { run.Convert(plan); }); }))
            GTEST_SKIP() << *why;
    }
    EXPECT_FALSE(run.LogFailure().empty());
    EXPECT_TRUE(run.Stopped());
    for (const std::string& source : plan.Files)
        EXPECT_TRUE(fs::exists(source)) << source << " went although its run's log failed";
    EXPECT_EQ(ReadAll(logPath), aLine);
}

} // namespace
} // namespace lc::test
