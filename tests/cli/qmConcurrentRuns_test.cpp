// Two runs at once into one target folder, each replacing and deleting: no document is lost.
#include "support/qmProgramSandbox.h"

#include <gtest/gtest.h>
#include <set>

namespace lc::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;
// Documents only one run has, converted first (a folder is converted in name order), so that
// both runs have surely begun before either reaches the names they share.
constexpr int kOwnFiles = 600;

std::string Doc(const char* run, const std::string& name) {
    return std::string("{\\rtf1 ") + run + " " + name + "}";
}

// Both runs name the same targets; a text another run wrote meanwhile is never replaced, so
// each deleted document has its own text, under its name or beside it.
TEST(ConcurrentRunsTest, EveryDeletedSourceHasItsOwnText) {
    const TqmProgramSandbox box{EqmSandbox::Command};
    const fs::path out = box.Root / "out";
    for (const char* run : {"one", "two"}) {
        for (int i = 0; i < kOwnFiles; ++i) {
            const std::string name = std::string("a-") + run + std::to_string(i);
            WriteFile(box.Root / run / (name + ".rtf"), Doc(run, name));
        }
        for (int i = 0; i < kFiles; ++i)
            WriteFile(box.Root / run / ("d" + std::to_string(i) + ".rtf"),
                      Doc(run, "d" + std::to_string(i)));
    }
    std::vector<TqmProcess> runs;
    for (const char* run : {"one", "two"})
        runs.emplace_back(
            TqmLaunch{.Args = {LC_CLI_EXE, "-q", "--overwrite=replace", "--delete-source", "-j2",
                               "-o", out.string(), (box.Root / run).string()},
                      .Out = NullDevice(),
                      .Err = NullDevice()});
    for (TqmProcess& run : runs)
        EXPECT_EQ(run.Wait(), 0);
    std::set<std::string> texts;
    for (const auto& entry : fs::directory_iterator(out)) {
        std::string text = ReadFile(entry.path());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        texts.insert(text);
    }
    for (const char* run : {"one", "two"})
        for (int i = 0; i < kFiles; ++i) {
            const std::string text = std::string(run) + " d" + std::to_string(i);
            if (!fs::exists(box.Root / run / ("d" + std::to_string(i) + ".rtf"))) {
                EXPECT_TRUE(texts.contains(text)) << text << " was deleted without its text";
            }
        }
}

} // namespace
} // namespace lc::test
