// The folder watch on its own: a folder removed ends its watch, a queue run over is told as
// an overflow, a wake-up ends a wait (whether it comes before the wait or during it).
#include "platform/qmFolderWatch.h"
#include "support/qmTestSystem.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace lc {
namespace {

namespace fs = std::filesystem;
using TKind = TqmWatchEvent::TKind;

class FolderWatchTest : public testing::Test {
protected:
    void SetUp() override { FDir = FFolder.Path(); }
    // Waits (30 s at most) until an event of `kind` from `watch` has come, or had come.
    bool WaitFor(TqmFolderWatch& watch, TKind kind, int from) {
        const auto seen = [&] {
            for (const TqmWatchEvent& e : FSeen)
                if (e.Kind == kind && e.Watch == from)
                    return true;
            return false;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!seen() && std::chrono::steady_clock::now() < deadline)
            watch.Wait(1000, FSeen);
        return seen();
    }

    test::TqmTempFolder FFolder{"lc-watch"};
    fs::path FDir;
    std::vector<TqmWatchEvent> FSeen;
};

TEST_F(FolderWatchTest, RemovedFolderIsGoneAndItsWatchEnds) {
    TqmFolderWatch watch;
    const fs::path folder = FDir / "in";
    fs::create_directory(folder);
    const int id = watch.Add(folder.string());
    ASSERT_GE(id, 0);
    fs::remove(folder);
    if (fs::exists(folder))
        GTEST_SKIP() << "the folder stays while its watch holds it, its deletion not told (Wine)";
    EXPECT_TRUE(WaitFor(watch, TKind::FolderGone, id));
    EXPECT_TRUE(WaitFor(watch, TKind::WatchEnded, id));
}

// The settler takes a file once its writer is done: a file still open is told as changing
// only, and its close comes once the writer lets go (Windows tells no close; the watch finds
// it by looking again).
TEST_F(FolderWatchTest, WrittenFileIsToldClosedOnlyOnceItsWriterLetsGo) {
    TqmFolderWatch watch;
    const int id = watch.Add(FDir.string());
    ASSERT_GE(id, 0);
    std::ofstream writer(FDir / "a.rtf", std::ios::binary);
    writer << "{\\rtf1 part" << std::flush;
    ASSERT_TRUE(WaitFor(watch, TKind::FileChanging, id) || WaitFor(watch, TKind::FileMade, id));
    std::vector<TqmWatchEvent> more;
    watch.Wait(300, more);
    FSeen.insert(FSeen.end(), more.begin(), more.end());
    for (const TqmWatchEvent& e : FSeen)
        EXPECT_NE(e.Kind, TKind::FileClosed) << "told closed while its writer holds it";
    writer << " rest}";
    writer.close();
    EXPECT_TRUE(WaitFor(watch, TKind::FileClosed, id));
    for (const TqmWatchEvent& e : FSeen)
        EXPECT_TRUE(e.Name == "a.rtf") << e.Name;
}

TEST_F(FolderWatchTest, QueueRunOverIsToldAsOverflow) {
#ifdef _WIN32
    // The watch's own buffer holds the changes: a small one runs over after a few files
    // (each change takes 16 bytes at least), rather than after the 64 KiB of a real one.
    constexpr std::size_t kBytes = 1024;
    const int limit = kBytes / 16;
    TqmFolderWatch watch(kBytes);
#else
    std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
    int limit = 0;
    if (!(limitFile >> limit) || limit <= 0 || limit > 200000)
        GTEST_SKIP() << "the kernel's event queue limit is unknown or too large to fill";
    TqmFolderWatch watch;
#endif
    const int id = watch.Add(FDir.string());
    ASSERT_GE(id, 0);
    // Each file written gives at least one event; none is read until the queue has run over.
    for (int i = 0; i <= limit; ++i)
        std::ofstream(FDir / std::to_string(i)) << 'x';
    EXPECT_TRUE(WaitFor(watch, TKind::Overflow, -1));
}

TEST_F(FolderWatchTest, WakeEndsAWaitInAnotherThread) {
    TqmFolderWatch watch;
    std::thread waker([&watch] { watch.Wake(); });
    std::vector<TqmWatchEvent> events;
    const TqmWaitResult result = watch.Wait(30000, events);
    waker.join();
    EXPECT_TRUE(result.Woken);
    EXPECT_EQ(result.Asked, TqmWaitResult::TAsk::Nothing);
}

} // namespace
} // namespace lc
