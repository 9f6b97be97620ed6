// Two runs at once into one target folder, each replacing and deleting: no document is lost.
#include "CliRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace lc::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;
// Documents only one run has, converted first (a folder is converted in name order), so that
// both runs have surely begun before either reaches the names they share.
constexpr int kOwnFiles = 600;

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = ::posix_spawn(&pid, LC_CLI_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int ExitCode(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Doc(const char* run, const std::string& name) {
    return std::string("{\\rtf1 ") + run + " " + name + "}";
}

// Both runs name the same targets; a text another run wrote meanwhile is never replaced, so
// each deleted document has its own text, under its name or beside it.
TEST(ConcurrentRunsTest, EveryDeletedSourceHasItsOwnText) {
    const TqmCliSandbox box;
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
    std::vector<pid_t> runs;
    for (const char* run : {"one", "two"})
        runs.push_back(Spawn({LC_CLI_EXE, "-q", "--overwrite=replace", "--delete-source", "-j2",
                              "-o", out.string(), (box.Root / run).string()}));
    for (const pid_t pid : runs) {
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ExitCode(pid), 0);
    }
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
