// The process helper hands a program its arguments, environment and input as given: on
// Windows they travel through one command line that the program's runtime splits again.
#include "support/qmTestSystem.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace lc::test {
namespace {

TEST(ProcessTest, ArgumentsEnvironmentAndInputArriveAsGiven) {
    const TqmTempFolder dir("lc-process");
    const std::filesystem::path in = dir / "in.txt";
    std::ofstream(in, std::ios::binary) << "input\n";
    std::vector<std::string> env = Environment();
    env.emplace_back("LC_ECHO_VALUE=a b \"c\"");
    const std::vector<std::string> args = {"LC_ECHO_VALUE", "two words",  "",
                                           "quote\"inside", "trailing\\", "back\\\\\"slash",
                                           "tab\there"};
    std::vector<std::string> argv = {LC_ECHO_ARGS};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::filesystem::path out = dir / "out.txt";
    TqmProcess echo(TqmLaunch{.Args = argv, .Env = env, .In = in.string(), .Out = out.string()});
    EXPECT_EQ(echo.Wait(), static_cast<int>(argv.size()));
    std::ifstream got(out, std::ios::binary);
    std::string expected;
    for (const std::string& arg : args)
        expected += "[" + arg + "]\n";
    expected += "env=a b \"c\"\ninput\n";
    std::string seen(std::istreambuf_iterator<char>(got), {});
    // Windows' C runtime writes its standard output in text mode, with CR LF.
    std::erase(seen, '\r');
    EXPECT_EQ(seen, expected);
}

TEST(ProcessTest, MissingProgramCannotBeStarted) {
    const TqmTempFolder dir("lc-process");
    EXPECT_EQ(RunProgram({(dir / "no-such-program").string()}), -1);
    EXPECT_THROW(TqmProcess(TqmLaunch{.Args = {(dir / "no-such-program").string()}}),
                 std::runtime_error);
}

} // namespace
} // namespace lc::test
