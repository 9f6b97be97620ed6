// A console run that deletes its sources, killed outright at several points: nothing is lost.
#include "support/qmProgramSandbox.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <thread>

using namespace lc::test;
namespace fs = std::filesystem;

namespace {

// Fills a fresh sandbox with numbered documents for each kill point, starts a deleting run over
// them, kills it once the log is long enough and then compares sources, texts and log. Name(i)
// goes into both the file name and the content, so each text can be checked against its source.
// The count lies above the last kill point, 1400, so that the run still has documents left when it
// is killed.
constexpr int kFiles = 2000;

std::string Name(int i) {
    return "doc" + std::to_string(i);
}

// A log that does not exist yet counts as 0, so polling may begin before the program has created
// it. An unfinished last line counts too.
size_t LogLineCount(const fs::path& log) {
    std::ifstream in(log, std::ios::binary);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

// Kills the run once its log holds `lines` lines (or it ended by itself).
void KillAfter(TqmProcess& run, const fs::path& log, size_t lines) {
    // Bounds the wait where the log never reaches `lines`; Kill is called then as well.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (LogLineCount(log) < lines && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    run.Kill();
}

} // namespace

TEST(KilledRunTest, EverySourceStaysOrHasItsWholeTextAndItsLogLine) {
    for (const size_t killAt : {1u, 150u, 700u, 1400u}) {
        TqmProgramSandbox box{EqmSandbox::Window};
        const fs::path in = box.Root / "in";
        const fs::path out = box.Root / "out";
        const fs::path log = box.Root / "run.log";
        for (int i = 0; i < kFiles; ++i)
            WriteFile(in / (Name(i) + ".rtf"), "{\\rtf1 text of " + Name(i) + "}");

        TqmProcess run = box.Start(
            {"-P:Source=" + (in / "*.rtf").string() + ";Target=" + (out / "").string() +
             ";PureConsole=True;DeleteSource=True;ThreadsCount=2;LogFile=" + log.string()});
        KillAfter(run, log, killAt);
        box.Finish(run);

        std::set<std::string> logged;
        for (const std::string& line : CrLfLines(ReadFile(log)))
            if (line.rfind("Success => ", 0) == 0)
                logged.insert(line.substr(11, line.find(" => ", 11) - 11));
        for (int i = 0; i < kFiles; ++i) {
            const fs::path source = in / (Name(i) + ".rtf");
            const fs::path text = out / (Name(i) + ".txt");
            // Checked even where the source remains: a text under its final name must be whole.
            if (fs::exists(text)) {
                EXPECT_EQ(ReadFile(text), "text of " + Name(i)) << "killed at " << killAt;
            }
            // A source still in place has lost nothing, so it needs neither text nor log line.
            if (fs::exists(source))
                continue;
            EXPECT_TRUE(fs::exists(text)) << source << " lost, killed at " << killAt;
            EXPECT_TRUE(logged.contains(source.string()))
                << source << " deleted without a log line, killed at " << killAt;
        }
    }
}
