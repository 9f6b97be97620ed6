// lumetra-convert --watch end to end: a real watcher on a scratch tree, files arriving the ways
// people and programs bring them, and the run's end on a signal.
#include "support/qmProgramSandbox.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace lc::test;
namespace fs = std::filesystem;

namespace {

std::string Doc(const std::string& text) {
    return "{\\rtf1\\ansi " + text + "}";
}

// The number of times `needle` occurs in `text`.
size_t Count(const std::string& text, const std::string& needle) {
    // Matches may overlap, as the search goes on one character past the start of the last hit:
    // "aa" occurs twice in "aaa". The needles used here are log texts that cannot overlap
    // themselves, so for them it is a plain count.
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// A watcher on {root}/in, logging to {root}/log, started and ready before a row acts. Given
// `why`, it runs without privileges (see RunUnprivileged) and, when it cannot, does not run
// and says why there.
class TqmWatcher {
public:
    TqmWatcher(const TqmProgramSandbox& box, std::vector<std::string> extra,
               std::string* why = nullptr)
        : FBox(box) {
        std::vector<std::string> args = {"--watch", "-r",           "-j",
                                         "2",       "--settle=300", "--log={root}/log"};
        args.insert(args.end(), extra.begin(), extra.end());
        // A row whose project names the source folder, with its own mask, gives no PATH.
        if (std::none_of(extra.begin(), extra.end(),
                         [](const std::string& arg) { return arg.starts_with("--project="); }))
            args.push_back("{root}/in");
        if (why)
            FRun = box.StartUnprivileged(args, *why);
        else
            FRun.emplace(box.Start(args));
        if (!FRun)
            return;
        EXPECT_TRUE(WaitUntil([&] { return Err().find("watching") != std::string::npos; }))
            << Err();
    }
    ~TqmWatcher() {
        if (FRun) {
            FRun->Kill();
            FBox.Finish(*FRun);
        }
    }
    TqmWatcher(const TqmWatcher&) = delete;
    bool Running() const { return FRun.has_value(); }
    TqmWatcher& operator=(const TqmWatcher&) = delete;

    std::string Log() const { return ReadFile(FBox.Root / "log"); }
    std::string Err() const { return ReadFile(FBox.Root / "stderr"); }
    // Waits until the log holds `count` lines that say `part` ("{root}" expanded).
    bool LogHas(const std::string& part, size_t count = 1) const {
        return WaitUntil([&] { return Count(Log(), FBox.Expand(part)) >= count; });
    }
    // Stops and goes on reading events: what comes meanwhile waits in the kernel's queue.
    void Pause() const { Signal(SIGSTOP); }
    void Resume() const { Signal(SIGCONT); }
    void Signal(int signal) const { ::kill(static_cast<pid_t>(FRun->Id()), signal); }
    TqmRunResult Stop(int signal = SIGTERM) {
        Signal(signal);
        const TqmRunResult r = FBox.Finish(*FRun);
        FRun.reset();
        return r;
    }

private:
    const TqmProgramSandbox& FBox;
    std::optional<TqmProcess> FRun;
};

struct WatchCase {
    const char* Name;
    std::vector<std::string> Args;
    // Made before the watcher starts, below the root.
    std::map<std::string, std::string> Before;
    std::function<void(const TqmProgramSandbox&, TqmWatcher&)> Act;
    // Texts expected once the watcher is stopped ("" absent), and lines counted in the log.
    std::map<std::string, std::string> Texts;
    std::map<std::string, size_t> LogLines;
    int ExitCode = 0;
};

// gtest prints a parameter with this operator, so a failing row shows its name instead of its raw
// bytes.
std::ostream& operator<<(std::ostream& os, const WatchCase& c) {
    return os << c.Name;
}

class LumetraWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(LumetraWatchTest, ConvertsEachArrivalOnce) {
    const WatchCase& c = GetParam();
    TqmProgramSandbox box{EqmSandbox::Command};
    for (const auto& [path, bytes] : c.Before)
        WriteFile(box.Root / path, box.Expand(bytes));
    TqmWatcher watcher(box, c.Args);
    c.Act(box, watcher);
    // Every expected text is there before the watcher is stopped; nothing more may come.
    for (const auto& expected : c.Texts) {
        const auto& [path, text] = expected;
        if (!text.empty()) {
            // clang 14 refuses a structured binding captured by a lambda.
            EXPECT_TRUE(WaitUntil([&] {
                return ReadFile(box.Root / expected.first) == expected.second;
            })) << path;
        }
    }
    const TqmRunResult r = c.ExitCode == 0 ? watcher.Stop() : watcher.Stop(0);
    EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
    for (const auto& [path, text] : c.Texts) {
        if (text.empty()) {
            EXPECT_FALSE(fs::exists(box.Root / path)) << path;
        }
    }
    const std::string log = ReadFile(box.Root / "log");
    for (const auto& [line, count] : c.LogLines)
        EXPECT_EQ(Count(log, box.Expand(line)), count) << line << "\n" << log;
    EXPECT_EQ(Count(log, "Failure"), 0u) << log;
}

// Each call is an open, a write and a close of its own, so three calls look like a program that
// saves in three steps. O_CREAT lets the first call make the file.
void Append(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    // A short write counts as a failure too, since the document would then lack bytes.
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

const auto kPause = std::chrono::milliseconds(60);        // well below the settle time
const auto kWriterPause = std::chrono::milliseconds(400); // well above a settle of 100

// More events than the kernel queues for a reader (fs.inotify.max_queued_events, 16384 by
// default), each unlike the one before so that none are merged, then a document whose own
// events are lost.
void OverflowTheQueue(const TqmProgramSandbox& box) {
    const int a = ::open((box.Root / "in" / "noise-a.dat").c_str(), O_WRONLY | O_CREAT, 0644);
    const int b = ::open((box.Root / "in" / "noise-b.dat").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
    int events = 16384;
    limit >> events;
    for (int i = 0; i <= events; ++i)
        ASSERT_EQ(::write(i % 2 ? a : b, "x", 1), 1);
    ::close(a);
    ::close(b);
    WriteFile(box.Root / "in" / "late.rtf", Doc("Late"));
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, LumetraWatchTest,
    ::testing::Values(
        // What is there at the start is converted unless its text is as new (done.txt is
        // written after done.rtf).
        WatchCase{
            "WrittenInOneGo",
            {},
            {{"in/old.rtf", Doc("Old")}, {"in/done.rtf", Doc("Done")}, {"in/done.txt", "kept"}},
            [](const TqmProgramSandbox& box, TqmWatcher&) {
                WriteFile(box.Root / "in" / "a.rtf", Doc("One"));
            },
            {{"in/a.txt", "One\n"}, {"in/old.txt", "Old\n"}, {"in/done.txt", "kept"}},
            {{"Success => {root}/in/a.rtf", 1},
             {"Success => {root}/in/old.rtf", 1},
             {"Success => {root}/in/done.rtf => {root}", 0},
             {"Skipped => {root}/in/done.rtf => its text is there already", 1}}},
        // Sources a killed watch left moved aside go back under their names and are finished;
        // one that does not tell its name, or whose name is taken again, is kept and said.
        WatchCase{"AsidesOfAKilledWatchPutBack",
                  {"--delete-source"},
                  {{"in/.lumetra-abcdefghijkl-a.rtf.src", Doc("A")},
                   {"in/.lumetra-abcdefghijkl-c.rtf.src", Doc("C")},
                   {"in/.lumetra-abcdefghijkl.src", Doc("Nameless")},
                   {"in/.lumetra-mnopqrstuvwx-b.rtf.src", Doc("Old B")},
                   {"in/a.txt", "A\n"},
                   {"in/b.rtf", Doc("B")}},
                  [](const TqmProgramSandbox& box, TqmWatcher&) {
                      EXPECT_TRUE(WaitUntil([&] {
                          return !fs::exists(box.Root / "in" / "a.rtf") &&
                                 !fs::exists(box.Root / "in" / "c.rtf") &&
                                 !fs::exists(box.Root / "in" / "b.rtf");
                      }));
                  },
                  {{"in/a.txt", "A\n"},
                   {"in/c.txt", "C\n"},
                   {"in/b.txt", "B\n"},
                   {"in/.lumetra-abcdefghijkl.src", Doc("Nameless")},
                   {"in/.lumetra-mnopqrstuvwx-b.rtf.src", Doc("Old B")},
                   {"in/.lumetra-abcdefghijkl-a.rtf.src", ""},
                   {"in/.lumetra-abcdefghijkl-c.rtf.src", ""}},
                  {{"Watch => {root}/in/.lumetra-abcdefghijkl-a.rtf.src => put back as", 1},
                   {"Watch => {root}/in/.lumetra-abcdefghijkl.src => it is kept", 1},
                   {"Success => {root}/in/a.rtf", 0},
                   {"Success => {root}/in/c.rtf", 1},
                   {"Kept", 0}}},
        // The settle time is fifty pauses, so that a slow machine cannot stretch a pause past
        // it; the one --settle given later wins.
        WatchCase{"WrittenInThreeOpens",
                  {"--settle=3000"},
                  {},
                  [](const TqmProgramSandbox& box, TqmWatcher&) {
                      const fs::path a = box.Root / "in" / "a.rtf";
                      Append(a, "{\\rtf1\\ansi Part one, ");
                      std::this_thread::sleep_for(kPause);
                      Append(a, "part two, ");
                      std::this_thread::sleep_for(kPause);
                      Append(a, "part three}");
                  },
                  {{"in/a.txt", "Part one, part two, part three\n"}},
                  {{"Success => {root}/in/a.rtf", 1}}},
        // Chunks further apart than the settle time: only the close tells that it is whole.
        WatchCase{"WriterPausingLongerThanTheSettleTime",
                  {"--delete-source", "--settle=100"},
                  {},
                  [](const TqmProgramSandbox& box, TqmWatcher&) {
                      const int fd = ::open((box.Root / "in" / "slow.rtf").c_str(),
                                            O_WRONLY | O_CREAT | O_EXCL, 0644);
                      ASSERT_GE(fd, 0);
                      for (const std::string chunk :
                           {"{\\rtf1\\ansi One, ", "two, ", "three, ", "four, ", "five}"}) {
                          ASSERT_EQ(::write(fd, chunk.data(), chunk.size()),
                                    static_cast<ssize_t>(chunk.size()));
                          std::this_thread::sleep_for(kWriterPause);
                      }
                      ::close(fd);
                  },
                  {{"in/slow.txt", "One, two, three, four, five\n"}, {"in/slow.rtf", ""}},
                  {{"Success => {root}/in/slow.rtf", 1}, {"Kept =>", 0}}},
        // Moved in by a writer that still holds it open: it waits for that writer's close.
        WatchCase{
            "MovedInWhileStillOpenForWriting",
            {"--delete-source", "-o", "{root}/out"},
            {},
            [](const TqmProgramSandbox& box, TqmWatcher&) {
                fs::create_directories(box.Root / "stage");
                const int fd = ::open((box.Root / "stage" / "m.rtf").c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL, 0644);
                ASSERT_GE(fd, 0);
                const std::string head = "{\\rtf1\\ansi Head ";
                ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
                fs::rename(box.Root / "stage" / "m.rtf", box.Root / "in" / "m.rtf");
                // Arrived after it: once its text is there, m.rtf had its turn.
                WriteFile(box.Root / "in" / "b.rtf", Doc("B"));
                EXPECT_TRUE(WaitUntil([&] { return fs::exists(box.Root / "out" / "b.txt"); }));
                EXPECT_TRUE(fs::exists(box.Root / "in" / "m.rtf"));
                ASSERT_EQ(::write(fd, "tail}", 5), 5);
                ::close(fd);
            },
            {{"out/m.txt", "Head tail\n"}, {"out/b.txt", "B\n"}, {"in/m.rtf", ""}},
            {{"Success => {root}/in/m.rtf", 1}, {"Kept =>", 0}}},
        WatchCase{"MovedInFromAnotherFolder",
                  {"-o", "{root}/out"},
                  {{"stage/m.rtf", Doc("Moved")}},
                  [](const TqmProgramSandbox& box, TqmWatcher&) {
                      fs::rename(box.Root / "stage" / "m.rtf", box.Root / "in" / "m.rtf");
                  },
                  {{"out/m.txt", "Moved\n"}},
                  {{"Success => {root}/in/m.rtf => {root}/out/m.txt", 1}}},
        WatchCase{"CopiedInWithCp",
                  {},
                  {{"stage/c.rtf", Doc("Copied{\\*\\junk " + std::string(400000, 'a') + "}")}},
                  [](const TqmProgramSandbox& box, TqmWatcher&) {
                      EXPECT_EQ(RunProgram({"cp", box.Expand("{root}/stage/c.rtf"),
                                            box.Expand("{root}/in/")}),
                                0);
                  },
                  {{"in/c.txt", "Copied\n"}},
                  {{"Success => {root}/in/c.rtf", 1}}},
        WatchCase{"NewSubfolderWithMkdirAndCpR",
                  {"-o", "{root}/out"},
                  {{"stage/tree/x.rtf", Doc("X")}, {"stage/tree/deeper/y.rtf", Doc("Y")}},
                  [](const TqmProgramSandbox& box, TqmWatcher&) {
                      EXPECT_EQ(RunProgram({"mkdir", "-p", box.Expand("{root}/in/new/deep")}), 0);
                      EXPECT_EQ(RunProgram({"cp", "-r", box.Expand("{root}/stage/tree"),
                                            box.Expand("{root}/in/new/deep/")}),
                                0);
                  },
                  {{"out/new/deep/tree/x.txt", "X\n"}, {"out/new/deep/tree/deeper/y.txt", "Y\n"}},
                  {{"Success =>", 2}}},
        WatchCase{"ChangedSourceConvertedAgain",
                  {},
                  {},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      WriteFile(box.Root / "in" / "a.rtf", Doc("First"));
                      ASSERT_TRUE(watcher.LogHas("Success => {root}/in/a.rtf"));
                      WriteFile(box.Root / "in" / "a.rtf", Doc("Second"));
                  },
                  {{"in/a.txt", "Second\n"}, {"in/-korvane-a.txt", ""}},
                  {{"Success => {root}/in/a.rtf => {root}/in/a.txt", 2}}},
        WatchCase{"DeleteSourceLeavesNoSourceWithAText",
                  {"--delete-source"},
                  {{"in/old.rtf", Doc("Old")}},
                  [](const TqmProgramSandbox& box, TqmWatcher&) {
                      for (const char* name : {"d1", "d2", "d3"})
                          WriteFile(box.Root / "in" / "sub" / (std::string(name) + ".rtf"),
                                    Doc(name));
                  },
                  {{"in/sub/d1.txt", "d1\n"},
                   {"in/sub/d2.txt", "d2\n"},
                   {"in/sub/d3.txt", "d3\n"},
                   {"in/old.txt", "Old\n"},
                   {"in/sub/d1.rtf", ""},
                   {"in/sub/d2.rtf", ""},
                   {"in/sub/d3.rtf", ""},
                   {"in/old.rtf", ""}},
                  {{"Success =>", 4}}},
        WatchCase{"SubfolderRemovedAndRecreated",
                  {},
                  {{"in/sub/s.rtf", Doc("S")}},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      ASSERT_TRUE(watcher.LogHas("Success => {root}/in/sub/s.rtf"));
                      fs::remove_all(box.Root / "in" / "sub");
                      ASSERT_TRUE(watcher.LogHas("Watch => {root}/in/sub/"));
                      fs::create_directory(box.Root / "in" / "sub");
                      WriteFile(box.Root / "in" / "sub" / "t.rtf", Doc("T"));
                  },
                  {{"in/sub/t.txt", "T\n"}},
                  {{"Success => {root}/in/sub/t.rtf", 1}, {"Watch => {root}/in/sub/", 1}}},
        // A folder moved within the tree stays watched under its new name, and what it held is
        // not converted again.
        WatchCase{"SubfolderMovedWithinTheTree",
                  {},
                  {{"in/a/deep/s.rtf", Doc("S")}},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      ASSERT_TRUE(watcher.LogHas("Success => {root}/in/a/deep/s.rtf"));
                      fs::rename(box.Root / "in" / "a", box.Root / "in" / "b");
                      WriteFile(box.Root / "in" / "b" / "deep" / "t.rtf", Doc("T"));
                  },
                  {{"in/b/deep/t.txt", "T\n"}, {"in/b/deep/s.txt", "S\n"}},
                  {{"Success => {root}/in/b/deep/t.rtf => {root}/in/b/deep/t.txt", 1},
                   {"Success => {root}/in/b/deep/s.rtf => {root}", 0},
                   {"Watch =>", 0}}},
        WatchCase{"ItsOwnTextsAreNoSourcesWhateverTheMask",
                  {"--project={root}/p.batch-korvane"},
                  {{"p.batch-korvane", "Source={root}/in/*.*\n"}},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      WriteFile(box.Root / "in" / "a.rtf", Doc("One"));
                      ASSERT_TRUE(watcher.LogHas("Success => {root}/in/a.rtf"));
                      WriteFile(box.Root / "in" / "b.doc", Doc("Two"));
                  },
                  {{"in/a.txt", "One\n"}, {"in/b.txt", "Two\n"}},
                  {{"Success =>", 2}}},
        // A source moved aside for its removal is the watch's own file, whatever the mask: the
        // next document finds it long gone, and no line tells of it.
        WatchCase{"ItsAsidesAreNoSourcesWhateverTheMask",
                  {"--project={root}/p.batch-korvane", "--delete-source", "--settle=50"},
                  {{"p.batch-korvane", "Source={root}/in/*.*\n"}},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      WriteFile(box.Root / "in" / "a.rtf", Doc("One"));
                      ASSERT_TRUE(
                          WaitUntil([&] { return !fs::exists(box.Root / "in" / "a.rtf"); }));
                      WriteFile(box.Root / "in" / "b.rtf", Doc("Two"));
                      ASSERT_TRUE(watcher.LogHas("Success => {root}/in/b.rtf"));
                  },
                  {{"in/a.txt", "One\n"}, {"in/b.txt", "Two\n"}, {"in/a.rtf", ""}},
                  {{"Success =>", 2}, {".lumetra-", 0}}},
        // A text that replaces an older one is moved into place: an arrival like any other,
        // were it not the run's own.
        WatchCase{"ItsOwnTextReplacingAnOlderOneIsNoSource",
                  {"--project={root}/p.batch-korvane"},
                  {{"p.batch-korvane", "Source={root}/in/*.*\n"}, {"in/a.txt", "Old\n"}},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      WriteFile(box.Root / "in" / "a.rtf", Doc("One"));
                      ASSERT_TRUE(watcher.LogHas("Success => {root}/in/a.rtf"));
                      WriteFile(box.Root / "in" / "b.doc", Doc("Two"));
                  },
                  {{"in/a.txt", "One\n"}, {"in/b.txt", "Two\n"}},
                  {{"Success =>", 2}}},
        // A source renamed after its conversion is the run's own as well.
        WatchCase{"ItsRenamedSourcesAreNoSourcesWhateverTheMask",
                  {"--project={root}/p.batch-korvane", "--rename-source=.done"},
                  {{"p.batch-korvane", "Source={root}/in/*.*\n"}},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      WriteFile(box.Root / "in" / "a.rtf", Doc("One"));
                      ASSERT_TRUE(watcher.LogHas("Success => {root}/in/a.rtf"));
                      ASSERT_TRUE(
                          WaitUntil([&] { return fs::exists(box.Root / "in" / "a.rtf.done"); }));
                      WriteFile(box.Root / "in" / "b.doc", Doc("Two"));
                  },
                  {{"in/a.txt", "One\n"}, {"in/b.txt", "Two\n"}, {"in/a.rtf.txt", ""}},
                  {{"Success =>", 2}}},
        WatchCase{
            "EventsLostToAnOverflowAreFoundAgain",
            {},
            {},
            [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                watcher.Pause();
                OverflowTheQueue(box);
                watcher.Resume();
            },
            {{"in/late.txt", "Late\n"}},
            {{"Watch => {root}/in/ => events were lost", 1}, {"Success => {root}/in/late.rtf", 1}}},
        // A subfolder made while events were lost is searched, and watched from then on.
        WatchCase{"SubfolderMadeDuringLostEventsIsWatched",
                  {},
                  {},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      watcher.Pause();
                      OverflowTheQueue(box);
                      fs::create_directories(box.Root / "in" / "made");
                      WriteFile(box.Root / "in" / "made" / "first.rtf", Doc("First"));
                      watcher.Resume();
                      ASSERT_TRUE(watcher.LogHas("Success => {root}/in/made/first.rtf"));
                      WriteFile(box.Root / "in" / "made" / "later.rtf", Doc("Later"));
                  },
                  {{"in/made/first.txt", "First\n"}, {"in/made/later.txt", "Later\n"}},
                  {{"Success => {root}/in/made/later.rtf", 1}}},
        WatchCase{"WatchedRootRemovedEndsWithOne",
                  {},
                  {},
                  [](const TqmProgramSandbox& box, TqmWatcher& watcher) {
                      fs::remove_all(box.Root / "in");
                      ASSERT_TRUE(watcher.LogHas("Watch => {root}/in/"));
                  },
                  {},
                  {{"Watch => {root}/in/ => the watched folder was deleted", 1}},
                  1}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.Name); });

// A subfolder the watcher may not read, there from the start or made later, is told once on
// standard error and once in the log, as any run's search tells it; the rest is watched.
TEST(LumetraWatchTreeTest, UnreadableSubfolderIsToldOnce) {
    TqmProgramSandbox box(EqmSandbox::Command);
    fs::create_directories(box.Root / "in" / "shut");
    WriteFile(box.Root / "in" / "shut" / "x.rtf", Doc("X"));
    fs::permissions(box.Root / "in" / "shut", fs::perms::none);
    std::string why;
    TqmWatcher watcher(box, {}, &why);
    if (!watcher.Running())
        GTEST_SKIP() << why;
    ASSERT_EQ(::mkdir((box.Root / "in" / "later").c_str(), 0), 0);
    ASSERT_TRUE(watcher.LogHas("{root}/in/later"));
    WriteFile(box.Root / "in" / "a.rtf", Doc("A"));
    ASSERT_TRUE(watcher.LogHas("Success => {root}/in/a.rtf"));
    const TqmRunResult r = watcher.Stop();
    fs::permissions(box.Root / "in" / "shut", fs::perms::owner_all);
    fs::permissions(box.Root / "in" / "later", fs::perms::owner_all);
    const std::string log = ReadFile(box.Root / "log");
    for (const char* folder : {"/in/shut", "/in/later"}) {
        size_t errLines = 0;
        size_t logLines = 0;
        std::istringstream errs(r.Err);
        std::istringstream logs(log);
        for (std::string line; std::getline(errs, line);)
            errLines += line.find(folder) != std::string::npos;
        for (std::string line; std::getline(logs, line);)
            logLines += line.find(folder) != std::string::npos;
        EXPECT_EQ(errLines, 1u) << folder << "\n" << r.Err;
        EXPECT_EQ(logLines, 1u) << folder << "\n" << log;
    }
    EXPECT_FALSE(fs::exists(box.Root / "in" / "shut" / "x.txt"));
}

// A log rotated by renaming, deleted, or reopened on SIGHUP goes on under its name; the watch
// goes on too.
TEST(LumetraWatchLogTest, RotatedDeletedOrSighupLogGoesOnUnderItsName) {
    TqmProgramSandbox box{EqmSandbox::Command};
    TqmWatcher watcher(box, {});
    const fs::path log = box.Root / "log";
    const auto converted = [&](const std::string& name) {
        WriteFile(box.Root / "in" / (name + ".rtf"), Doc(name));
        return watcher.LogHas("Success => {root}/in/" + name + ".rtf");
    };
    ASSERT_TRUE(converted("a"));
    fs::rename(log, box.Root / "log.1");
    ASSERT_TRUE(converted("b"));
    EXPECT_EQ(Count(ReadFile(box.Root / "log.1"), "in/b.rtf"), 0u);
    fs::remove(log);
    ASSERT_TRUE(converted("c"));
    fs::rename(log, box.Root / "log.2");
    watcher.Signal(SIGHUP);
    ASSERT_TRUE(watcher.LogHas("Watch => {root}/log => the log was opened anew"));
    ASSERT_TRUE(converted("d"));
    const TqmRunResult r = watcher.Stop();
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(Count(ReadFile(log), "Success =>"), 1u) << ReadFile(log);
}

// A stop in the middle of a burst: each document is either converted, with its text whole and
// its log line, or still there to be converted by the next start; no text is ever partial.
TEST(LumetraWatchStopTest, SigtermDuringABurstLosesNothing) {
    TqmProgramSandbox box{EqmSandbox::Command};
    constexpr int kFiles = 1000;
    for (int i = 0; i < kFiles; ++i)
        WriteFile(box.Root / "stage" / ("d" + std::to_string(i) + ".rtf"),
                  Doc("Text " + std::to_string(i)));
    TqmWatcher watcher(box, {"--delete-source", "--settle=50"});
    for (int i = 0; i < kFiles; ++i)
        fs::rename(box.Root / "stage" / ("d" + std::to_string(i) + ".rtf"),
                   box.Root / "in" / ("d" + std::to_string(i) + ".rtf"));
    ASSERT_TRUE(watcher.LogHas("Success =>"));
    const TqmRunResult r = watcher.Stop();
    EXPECT_EQ(r.ExitCode, 0) << r.Err;

    const std::string log = ReadFile(box.Root / "log");
    int converted = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "d" + std::to_string(i);
        const fs::path source = box.Root / "in" / (name + ".rtf");
        const fs::path text = box.Root / "in" / (name + ".txt");
        const bool logged =
            Count(log, box.Expand("Success => {root}/in/" + name + ".rtf => ")) == 1;
        if (fs::exists(source)) {
            EXPECT_FALSE(logged) << name;
        } else {
            ++converted;
            EXPECT_TRUE(logged) << name;
            EXPECT_EQ(ReadFile(text), "Text " + std::to_string(i) + "\n") << name;
        }
        if (fs::exists(text)) {
            EXPECT_EQ(ReadFile(text), "Text " + std::to_string(i) + "\n") << name;
        }
    }
    EXPECT_GT(converted, 0);
    // Nothing half-made is left behind: only sources and whole texts.
    for (const auto& entry : fs::directory_iterator(box.Root / "in"))
        EXPECT_TRUE(entry.path().extension() == ".rtf" || entry.path().extension() == ".txt")
            << entry.path();
}

// A watch killed mid-burst leaves texts whose sources had not gone yet; the next watch on the
// folder finishes them: once it has settled, no converted source is left and every document
// has one whole text and one Success line (the killed watch wrote it once the text was placed;
// a kill between the placing and the line leaves each converter's document then without).
TEST(LumetraWatchStopTest, RestartAfterSigkillFinishesWhatTheKilledWatchBegan) {
    TqmProgramSandbox box{EqmSandbox::Command};
    constexpr int kFiles = 1000;
    const auto name = [](int i) { return "d" + std::to_string(i); };
    for (int i = 0; i < kFiles; ++i)
        WriteFile(box.Root / "stage" / (name(i) + ".rtf"), Doc("Text " + std::to_string(i)));
    {
        TqmWatcher killed(box, {"--delete-source", "--settle=50"});
        for (int i = 0; i < kFiles; ++i)
            fs::rename(box.Root / "stage" / (name(i) + ".rtf"),
                       box.Root / "in" / (name(i) + ".rtf"));
        ASSERT_TRUE(killed.LogHas("Success =>"));
        killed.Stop(SIGKILL);
    }
    const auto sourcesLeft = [&] {
        int n = 0;
        for (int i = 0; i < kFiles; ++i)
            n += fs::exists(box.Root / "in" / (name(i) + ".rtf")) ? 1 : 0;
        return n;
    };
    const int left = sourcesLeft();
    TqmWatcher restarted(box, {"--delete-source", "--settle=50"});
    EXPECT_TRUE(WaitUntil([&] { return sourcesLeft() == 0; })) << sourcesLeft() << " of " << left;
    const TqmRunResult r = restarted.Stop();
    EXPECT_EQ(r.ExitCode, 0) << r.Err;

    const std::string log = ReadFile(box.Root / "log");
    int unlogged = 0;
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(ReadFile(box.Root / "in" / (name(i) + ".txt")),
                  "Text " + std::to_string(i) + "\n")
            << name(i);
        const size_t lines = Count(log, box.Expand("Success => {root}/in/" + name(i) + ".rtf => "));
        EXPECT_LE(lines, 1u) << name(i);
        unlogged += lines == 0 ? 1 : 0;
    }
    EXPECT_LE(unlogged, 2); // one per converter (-j 2) at most
    // One text each: none beside another; and no source the kill caught moved aside is left.
    size_t texts = 0;
    for (const auto& entry : fs::directory_iterator(box.Root / "in")) {
        texts += entry.path().extension() == ".txt" ? 1 : 0;
        EXPECT_FALSE(entry.path().filename().string().starts_with(".lumetra-")) << entry.path();
    }
    EXPECT_EQ(texts, static_cast<size_t>(kFiles));
    EXPECT_EQ(Count(log, "Failure"), 0u) << log;
    EXPECT_EQ(Count(log, "Kept"), 0u) << log;
}

// Two watches on one inbox, both deleting their sources: each document is converted by one of
// them into one text; the other says at most once that another run took it, never that it
// kept it and never that it failed.
TEST(LumetraWatchTwoRunsTest, TwoWatchesOnOneInboxGiveEachDocumentOneText) {
    TqmProgramSandbox box{EqmSandbox::Command};
    constexpr int kFiles = 400;
    const auto name = [](int i) { return "d" + std::to_string(i); };
    for (int i = 0; i < kFiles; ++i)
        WriteFile(box.Root / "stage" / (name(i) + ".rtf"), Doc("Text " + std::to_string(i)));
    fs::create_directories(box.Root / "in");
    std::vector<TqmProcess> watches;
    for (const char* log : {"--log={root}/log1", "--log={root}/log2"}) {
        watches.push_back(
            box.Start({"--watch", "-j", "2", "--settle=50", "--delete-source", log, "{root}/in"}));
        ASSERT_TRUE(WaitUntil(
            [&] { return ReadFile(box.Root / "stderr").find("watching") != std::string::npos; }));
    }
    for (int i = 0; i < kFiles; ++i)
        fs::rename(box.Root / "stage" / (name(i) + ".rtf"), box.Root / "in" / (name(i) + ".rtf"));
    const auto sourcesLeft = [&] {
        int n = 0;
        for (int i = 0; i < kFiles; ++i)
            n += fs::exists(box.Root / "in" / (name(i) + ".rtf")) ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return sourcesLeft() == 0; })) << sourcesLeft();
    for (TqmProcess& watch : watches) {
        ::kill(static_cast<pid_t>(watch.Id()), SIGTERM);
        EXPECT_EQ(box.Finish(watch).ExitCode, 0);
    }
    const std::string one = ReadFile(box.Root / "log1");
    const std::string two = ReadFile(box.Root / "log2");
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(ReadFile(box.Root / "in" / (name(i) + ".txt")),
                  "Text " + std::to_string(i) + "\n")
            << name(i);
        const std::string converted = box.Expand("Success => {root}/in/" + name(i) + ".rtf => ");
        EXPECT_EQ(Count(one, converted) + Count(two, converted), 1u) << name(i);
        const std::string taken =
            box.Expand("Skipped => {root}/in/" + name(i) + ".rtf => another run took it");
        EXPECT_LE(Count(one, taken), 1u) << name(i);
        EXPECT_LE(Count(two, taken), 1u) << name(i);
    }
    size_t texts = 0;
    for (const auto& entry : fs::directory_iterator(box.Root / "in"))
        texts += entry.path().extension() == ".txt" ? 1 : 0;
    EXPECT_EQ(texts, static_cast<size_t>(kFiles)); // none beside another
    for (const std::string* log : {&one, &two}) {
        EXPECT_EQ(Count(*log, "Failure"), 0u) << *log;
        EXPECT_EQ(Count(*log, "Kept"), 0u) << *log;
    }
}

} // namespace
