// The shared corpus through the reader, compared with the reference tools' outputs.
#include "rtf/qmFileTextSink.h"
#include "rtf/qmRtfConvert.h"
#include "support/qmTestSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <regex>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path SharedDir() {
    const char* env = std::getenv("LC_SHARED_DIR");
    // An unset variable and an empty one both fall back to the path compiled in through the
    // LC_SHARED_DIR macro.
    return env && *env ? fs::path(env) : fs::path(LC_SHARED_DIR);
}

bool IsRtfName(const fs::path& p) {
    std::string ext = p.extension().string();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a non-ASCII byte can give where char is signed.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".rtf";
}

struct TqmAgreement {
    int Files = 0;
    int Exact = 0;
    double Mean = 0;
};

// Searches the report for three labelled figures; the spaces before each colon are part of the
// patterns, so they must match the tool's layout exactly. "files compared : 312" gives Files =
// 312, while a line that isn't found leaves its field at 0, which the floors on Files and Mean
// then reject.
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
        // The process id keeps test runs going on at the same time out of each other's output.
        FOut =
            fs::temp_directory_path() / ("rtf_fidelity_" + std::to_string(lc::test::ProcessId()));
        // Process ids get reused, so a leftover directory could otherwise add stale texts to the
        // comparison.
        fs::remove_all(FOut);
    }
    void TearDown() override {
        // TearDown runs even when SetUp skips, and FOut is still empty if the corpus was not
        // found.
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
        // Keeping the relative path stops files of the same name in different folders from
        // overwriting each other: "a/x.rtf" becomes "a/x.rtf.txt" under FOut.
        const fs::path target = FOut / (fs::relative(e.path(), FCorpus).string() + ".txt");
        fs::create_directories(target.parent_path());
        std::ifstream in(e.path(), std::ios::binary);
        lc::rtf::TqmFileTextSink sink(target.string(), "UTF-8");
        // A throw is recorded as a failure with the file's path, and the loop goes on to the rest
        // of the corpus.
        EXPECT_NO_THROW(lc::rtf::ConvertDocument(in, sink)) << e.path();
        sink.Close();
        ++converted;
    }
    EXPECT_GT(converted, 300);

    const fs::path tool = SharedDir() / "tools" / "rtfcompare.py";
    // Skipping only here means the conversions above are checked even without the tool.
    if (!fs::exists(tool))
        GTEST_SKIP() << "no comparison tool at " << tool;
    // Floors measured on the public corpus and set below the figures reached, so that only a
    // real regression fails; the figures themselves are printed for the record.
    struct TqmOracle {
        const char* Name;
        int MinExact;
        double MinMean;
    };
    // A MinExact of 0 always holds, so libreoffice is judged on the mean and the file count alone.
    for (const TqmOracle& oracle :
         {TqmOracle{"richedit-wine", 150, 0.85}, TqmOracle{"libreoffice", 0, 0.93}}) {
        const fs::path reference = SharedDir() / "corpus" / "oracle" / oracle.Name;
        const auto run = lc::test::ProgramOutput(
            {"python3", tool.string(), FOut.string(), reference.string(), "--worst", "5"});
        if (!run)
            GTEST_SKIP() << "python3 cannot be started";
        const std::string& report = run->Out;
        std::cout << "[" << oracle.Name << "]\n" << report;
        const TqmAgreement a = Parse(report);
        EXPECT_GT(a.Files, 300) << oracle.Name;
        EXPECT_GE(a.Exact, oracle.MinExact) << oracle.Name;
        EXPECT_GE(a.Mean, oracle.MinMean) << oracle.Name;
    }
}

} // namespace
