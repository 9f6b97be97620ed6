// The desktop opener: the link reaches the opener intact, and nothing of ours waits for it.
#include "platform/qmOpener.h"

#include <cerrno>
#include <cstdlib>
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
        std::string pattern = (fs::temp_directory_path() / "lc-opener-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
        fs::create_directories(Dir / "bin");
        const fs::path opener = Dir / "bin" / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (Dir / "link.tmp").string()
                              << "'\nmv '" << (Dir / "link.tmp").string() << "' '"
                              << Links().string() << "'\nsleep 1\n";
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        OldPath = path ? path : "";
        ::setenv("PATH", ((Dir / "bin").string() + ":" + OldPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", OldPath.c_str(), 1);
        std::error_code ec;
        fs::remove_all(Dir, ec);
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

    fs::path Dir;
    std::string OldPath;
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
    ::setenv("PATH", (Dir / "nowhere").string().c_str(), 1);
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
