// The shared corpus through the reader, compared with the reference tools' outputs.
#include "rtf/qmFileTextSink.h"
#include "rtf/qmRtfConvert.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path SharedDir() {
    const char* env = std::getenv("LC_SHARED_DIR");
    // A variable that is set but empty counts as unset, so the compiled-in LC_SHARED_DIR path is
    // used then too.
    return env && *env ? fs::path(env) : fs::path(LC_SHARED_DIR);
}

bool IsRtfName(const fs::path& p) {
    std::string ext = p.extension().string();
    // Lowering the case lets "A.RTF" count as well. The cast to unsigned char is needed because
    // std::tolower is undefined for negative char values.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".rtf";
}

// Runs a program found on PATH with these arguments, no shell between, and gives what it
// printed on standard output; nothing when it could not be started.
std::optional<std::string> RunProgram(const std::vector<std::string>& args) {
    // The pointers borrow the strings in args, which must stay alive and unchanged until the spawn
    // call returns. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Close-on-exec keeps both ends out of any other child; dup2 clears it on the copy.
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (rc == 0) {
        std::array<char, 4096> buf{};
        ssize_t n = 0;
        // Reads until end of file, which arrives only once every write end is closed; that is why
        // the parent gives up its own copy first. A read interrupted by a signal is retried, and
        // any other error ends the loop with what was gathered so far.
        while ((n = ::read(fds[0], buf.data(), buf.size())) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                out.append(buf.data(), static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (rc != 0)
        return std::nullopt;
    // The child is reaped only after its output has been drained. Waiting first could deadlock,
    // with the child blocked on a full pipe. The exit status does not affect the result: a program
    // that started but failed still returns whatever it printed.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

// Zero doubles as "not found in the report", so an unreadable report fails the test's checks on
// file count and mean.
struct TqmAgreement {
    int Files = 0;
    int Exact = 0;
    double Mean = 0;
};

// Each figure is searched for on its own, so their order does not matter, but the label and its
// spacing must match the tool's output exactly. "files compared : 412" sets Files to 412; a
// missing label leaves its field at zero.
TqmAgreement Parse(const std::string& report) {
    TqmAgreement a;
    std::smatch m;
    if (std::regex_search(report, m, std::regex(R"(files compared : (\d+))")))
        a.Files = std::stoi(m[1]);
    if (std::regex_search(report, m, std::regex(R"(exact matches  : (\d+))")))
        a.Exact = std::stoi(m[1]);
    if (std::regex_search(report, m, std::regex(R"(similarity     : mean ([0-9.]+))")))
        a.Mean = std::stod(m[1]);
    return a;
}

class RtfFidelityTest : public testing::Test {
protected:
    void SetUp() override {
        FCorpus = SharedDir() / "corpus" / "public";
        if (!fs::is_directory(FCorpus))
            GTEST_SKIP() << "no corpus at " << FCorpus;
        // The process id keeps test processes running at the same time apart. Leftovers from an
        // earlier process with the same id are removed, since the comparison tool is handed this
        // whole directory.
        FOut = fs::temp_directory_path() / ("rtf_fidelity_" + std::to_string(::getpid()));
        fs::remove_all(FOut);
    }
    void TearDown() override {
        // TearDown also runs when SetUp skipped, and FOut is still empty in that case.
        if (!FOut.empty())
            fs::remove_all(FOut);
    }

    fs::path FCorpus;
    fs::path FOut;
};

TEST_F(RtfFidelityTest, CorpusConvertsAndAgreesWithReferences) {
    int converted = 0;
    for (const auto& e : fs::recursive_directory_iterator(FCorpus)) {
        if (!e.is_regular_file() || !IsRtfName(e.path()))
            continue;
        // The output mirrors the corpus tree and appends to the full name, so "a/b.rtf" becomes
        // "a/b.rtf.txt" and equal names in different folders do not collide.
        const fs::path target = FOut / (fs::relative(e.path(), FCorpus).string() + ".txt");
        fs::create_directories(target.parent_path());
        std::ifstream in(e.path(), std::ios::binary);
        lc::rtf::TqmFileTextSink sink(target.string(), "UTF-8");
        EXPECT_NO_THROW(lc::rtf::ConvertDocument(in, sink)) << e.path();
        sink.Close();
        ++converted;
    }
    // Without this floor, a corpus that is nearly empty would let the loop pass with hardly
    // anything converted.
    EXPECT_GT(converted, 300);

    const fs::path tool = SharedDir() / "tools" / "rtfcompare.py";
    if (!fs::exists(tool))
        GTEST_SKIP() << "no comparison tool at " << tool;
    // Floors measured on the public corpus and set below the figures reached, so that only a
    // real regression fails; the figures themselves are printed for the record.
    struct TqmOracle {
        const char* Name;
        int MinExact;
        double MinMean;
    };
    // Exact matches carry no weight for the second reference, whose floor is 0; there the mean
    // similarity of 0.93 is the real check.
    for (const TqmOracle& oracle :
         {TqmOracle{"richedit-wine", 150, 0.85}, TqmOracle{"libreoffice", 0, 0.93}}) {
        const fs::path reference = SharedDir() / "corpus" / "oracle" / oracle.Name;
        const std::optional<std::string> run = RunProgram(
            {"python3", tool.string(), FOut.string(), reference.string(), "--worst", "5"});
        if (!run)
            GTEST_SKIP() << "python3 cannot be started";
        const std::string& report = *run;
        std::cout << "[" << oracle.Name << "]\n" << report;
        const TqmAgreement a = Parse(report);
        EXPECT_GT(a.Files, 300) << oracle.Name;
        EXPECT_GE(a.Exact, oracle.MinExact) << oracle.Name;
        EXPECT_GE(a.Mean, oracle.MinMean) << oracle.Name;
    }
}

} // namespace
