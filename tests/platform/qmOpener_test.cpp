// The desktop opener: the link reaches the opener intact, and nothing of ours waits for it.
#include "platform/qmOpener.h"
#include "support/qmTestSystem.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace lc;
namespace fs = std::filesystem;

namespace {

// A scratch folder whose bin/xdg-open records its argument and then stays alive a while, as a
// browser would; PATH points there for the life of the fixture.
class OpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = FFolder.Path();
        fs::create_directories(Dir / "bin");
        const fs::path opener = Dir / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (Dir / "link.tmp").string()
                              << "'\nmv '" << (Dir / "link.tmp").string() << "' '"
                              << Links().string() << "'\nsleep 1\n";
        fs::permissions(opener, fs::perms::owner_all);
        const std::string path = test::GetEnv("PATH").value_or("");
        FPath.emplace("PATH", (Dir / "bin").string() + test::PathListSeparator() + path);
    }
    fs::path Links() const { return Dir / "link.txt"; }
    // What the opener recorded, once it has (or empty after a few seconds).
    std::string RecordedLink() const {
        for (int attempt = 0; attempt < 500 && !fs::exists(Links()); ++attempt)
            ::usleep(10000);
        std::ifstream in(Links(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    test::TqmTempFolder FFolder{"lc-opener"};
    fs::path Dir;
    std::optional<test::TqmEnvScope> FPath;
};

bool HasChildren() {
    int status = 0;
    return !(::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
}

} // namespace

TEST_F(OpenerTest, OpenerGetsTheLinkAsOneArgumentAndIsNoChildOfOurs) {
    const std::string link = "http://x/?a=err&e=it's \"bad\"; $(touch no) `x` *";
    OpenWithShell(link);
    // The opener is still running (it sleeps), yet neither it nor an intermediate process is
    // left for this process to reap, and no thread of ours waits for it.
    EXPECT_FALSE(HasChildren());
    EXPECT_EQ(RecordedLink(), link);
    EXPECT_FALSE(fs::exists(fs::current_path() / "no"));
}

TEST_F(OpenerTest, MissingOpenerIsIgnored) {
    test::SetEnv("PATH", (Dir / "nowhere").string());
    OpenWithShell("http://x/");
    EXPECT_FALSE(HasChildren());
}

TEST_F(OpenerTest, HookRecordsInsteadOfOpening) {
    std::vector<std::string> seen;
    SetShellOpenHook([&](const std::string& link) { seen.push_back(link); });
    OpenWithShell("http://x/");
    SetShellOpenHook(nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"http://x/"});
}
