// The console run end to end: the real program over generated folders and the shared corpus.
#include "app/qmVersion.h"
#include "support/qmProgramSandbox.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace lc::test;
namespace fs = std::filesystem;

namespace {

// Starts the real program in a sandbox and judges it from outside, by its exit code, its output,
// the log, the converted texts and the side files. The fixture derives the folders and the usual
// options from the sandbox; a test writes its documents below In(), runs the program and compares
// what is left on disk. GoogleTest builds the fixture anew for each test, so no files carry over.
// Logs with several lines are sorted before they are compared line by line, so the tests do not
// depend on the order of conversion.
const std::string kDoc = "{\\rtf1\\ansi Hello\\par World\\par}";

class ConsoleRunTest : public ::testing::Test {
protected:
    fs::path In() const { return Box.Root / "in"; }
    fs::path Out() const { return Box.Root / "out"; }
    fs::path LogPath() const { return Box.Root / "run.log"; }
    // The source mask and target folder as a user of the system writes them: the log names
    // each file as the program found it there.
    std::string Mask() const { return (In() / "*.rtf").string(); }
    std::string Target() const { return (Out() / "").string(); }
    // Inline options for a console run over In()/*.rtf into Out()/ plus `extra` lines.
    std::string Options(const std::string& extra = "") const {
        return "-P:Source=" + Mask() + ";Target=" + Target() +
               ";PureConsole=True;LogFile=" + LogPath().string() + (extra.empty() ? "" : ";") +
               extra;
    }
    std::vector<std::string> LogLines() const { return CrLfLines(ReadFile(LogPath())); }

    TqmProgramSandbox Box{EqmSandbox::Window};
};

} // namespace

TEST_F(ConsoleRunTest, ConvertsLogsCountsAndReportsTheFailure) {
    WriteFile(In() / "a.rtf", kDoc);
    WriteFile(In() / "b.rtf", kDoc);
    WriteFile(In() / "c.rtf", kDoc);
    fs::create_directories(Out() / "c.txt"); // a folder where c's text should go: cannot be created

    const TqmRunResult r = Box.Run({Options()});
    // A document that fails does not fail the run: the exit code stays 0 and the log tells of it.
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "");
    // The document ends with a paragraph mark, yet no CR LF follows the last word.
    EXPECT_EQ(ReadFile(Out() / "a.txt"), "Hello\r\nWorld");

    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    // After sorting, "Failure" comes before "Success" and a.rtf before b.rtf, which fixes the
    // indexes below.
    std::sort(lines.begin(), lines.end());
    // Only the start is compared, because the rest of the line is the system's own reason.
    EXPECT_EQ(lines[0].rfind("Failure => " + (In() / "c.rtf").string() +
                                 " => Cannot create file \"" + (Out() / "c.txt").string() + "\". ",
                             0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1],
              "Success => " + (In() / "a.rtf").string() + " => " + (Out() / "a.txt").string());
    EXPECT_EQ(lines[2],
              "Success => " + (In() / "b.rtf").string() + " => " + (Out() / "b.txt").string());

    // The same figures return in the link below as "c=r1c1a3s2f1", so the two checks belong
    // together.
    EXPECT_EQ(Box.SideFile(".ext"), Utf16Le("R=1\r\nC=1\r\nA=3\r\nS=2\r\nF=1\r\n"));
    const auto links = Box.OpenedLinks(1);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].rfind("http://www.example.com/net/?a=err&e=Cannot create file ", 0), 0u)
        << links[0];
    EXPECT_NE(links[0].find(std::string("&p=korvane&v=") + lc::kLcVersion + "&c=r1c1a3s2f1&i="),
              std::string::npos)
        << links[0];
}

// A name holding a line break cannot forge log lines, and a source kept against DeleteSource
// gets a line of its own after its Success line. Windows' file names hold no line break, so
// there only the kept source is looked at.
TEST_F(ConsoleRunTest, LogHasOneLinePerItemAndSaysWhichSourceWasKept) {
    const fs::path odd = In() / "a\r\nSuccess => forged.rtf";
    if (!kOnWindows)
        WriteFile(odd, kDoc);
    WriteFile(In() / "b.rtf", "{\\rtf1 first}{\\rtf1 second}");
    const TqmRunResult r = Box.Run({Options("DeleteSource=True")});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    std::vector<std::string> lines = LogLines();
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected{
        "Kept => " + (In() / "b.rtf").string() +
            " => content after the end of the document was not converted",
        "Success => " + (In() / "b.rtf").string() + " => " + (Out() / "b.txt").string()};
    if (!kOnWindows)
        expected.insert(expected.begin() + 1,
                        "Success => " + (In() / "a\\x0D\\x0ASuccess => forged.rtf").string() +
                            " => " + (Out() / "a\\x0D\\x0ASuccess => forged.txt").string());
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(fs::exists(odd));
    EXPECT_TRUE(fs::exists(In() / "b.rtf"));
    const auto links = Box.OpenedLinks(1);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_NE(links[0].find("Source kept: "), std::string::npos) << links[0];
}

struct OverwriteCase {
    const char* name;
    const char* value;
    const char* aText;     // what out/a.txt holds afterwards
    bool besideWritten;    // out/-korvane-a.txt written
    const char* logSuffix; // the log line after "Success => <source> => "; none: a skip
};

class OverwriteTest : public ConsoleRunTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, ExistingTargetFollowsIsOverwrite) {
    WriteFile(In() / "a.rtf", kDoc);
    WriteFile(Out() / "a.txt", "old");
    const TqmRunResult r = Box.Run({Options(std::string("IsOverwrite=") + GetParam().value)});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(Out() / "a.txt"), GetParam().aText);
    EXPECT_EQ(fs::exists(Out() / "-korvane-a.txt"), GetParam().besideWritten);
    const std::string suffix = GetParam().logSuffix;
    const std::string source = (In() / "a.rtf").string();
    // A skip is no conversion: no Success line, which scripts count as a text written.
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{
                  suffix.empty()
                      ? "Skipped => " + source + " => its text is there already and stays"
                      : "Success => " + source + " => " + (Out() / suffix).string()});
}

// SKIP still logs a success but writes nothing, False leaves the old text and writes a second
// file, and True replaces the old text.
INSTANTIATE_TEST_SUITE_P(
    Modes, OverwriteTest,
    ::testing::Values(OverwriteCase{"Skip", "SKIP", "old", false, ""},
                      OverwriteCase{"WriteBeside", "False", "old", true, "-korvane-a.txt"},
                      OverwriteCase{"Replace", "True", "Hello\r\nWorld", false, "a.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

class ThreadsTest : public ConsoleRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ThreadsTest, EveryFileHasExactlyOneLine) {
    constexpr int kFiles = 60;
    // The remainder spreads the documents over three subfolders, 20 in each; d1 lands in sub1,
    // where its text is looked for below.
    for (int i = 0; i < kFiles; ++i)
        WriteFile(In() / ("sub" + std::to_string(i % 3)) / ("d" + std::to_string(i) + ".rtf"),
                  kDoc);
    const TqmRunResult r = Box.Run({Options(std::string("Subdir=1;ThreadsCount=") + GetParam())});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kFiles));
    std::sort(lines.begin(), lines.end());
    // Equal lines are neighbours once sorted. With 60 lines, none of them twice and all of them
    // successes, no document can be missing or logged again.
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
    for (const auto& line : lines)
        EXPECT_EQ(line.rfind("Success => ", 0), 0u) << line;
    EXPECT_EQ(ReadFile(Out() / "sub1" / "d1.txt"), "Hello\r\nWorld");
}

INSTANTIATE_TEST_SUITE_P(Counts, ThreadsTest, ::testing::Values("0", "1", "4"),
                         [](const auto& info) { return std::string("Threads") + info.param; });

TEST_F(ConsoleRunTest, EmptySearchWritesAnEmptyLogAndNoReport) {
    // The folder exists but is empty, so the search itself works and merely finds nothing.
    fs::create_directories(In());
    const TqmRunResult r = Box.Run({Options()});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_TRUE(fs::exists(LogPath()));
    // The log is created even without a line to write, so its being there does not mean that
    // something was converted.
    EXPECT_EQ(ReadFile(LogPath()), "");
    EXPECT_EQ(Box.SideFile(".ext"), Utf16Le("R=1\r\nC=1\r\nA=0\r\nS=0\r\nF=0\r\n"));
    EXPECT_TRUE(Box.OpenedLinks(0).empty());
}

// A log that cannot be written is found before any source is touched, not after the run
// deleted them all.
TEST_F(ConsoleRunTest, UnwritableLogEndsTheRunBeforeAnythingIsConverted) {
    WriteFile(In() / "a.rtf", kDoc);
    fs::create_directories(LogPath()); // a folder cannot be written as the log file
    for (const fs::path& log : {LogPath(), Box.Root / "missing" / "run.log"}) {
        const TqmRunResult r =
            Box.Run({"-P:Source=" + Mask() + ";Target=" + Target() +
                     ";PureConsole=True;DeleteSource=True;LogFile=" + log.string()});
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_NE(r.Err.find(log.string()), std::string::npos) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_FALSE(fs::exists(Out() / "a.txt"));
        EXPECT_EQ(ReadFile(In() / "a.rtf"), kDoc);
    }
}

// A log that is one of the documents (or would be found as one) ends the run before it is
// emptied, converted and deleted; one that fails during the run ends it with every source
// kept, since none may go without its record.
TEST_F(ConsoleRunTest, LogThatIsADocumentOrFailsKeepsEverySource) {
    WriteFile(In() / "a.rtf", kDoc);
    for (const std::string& log :
         {(In() / "a.rtf").string(), (In() / "new.rtf").string(), std::string("/dev/full")}) {
        const TqmRunResult r = Box.Run({"-P:Source=" + Mask() + ";Target=" + Target() +
                                        ";PureConsole=True;DeleteSource=True;LogFile=" + log});
        EXPECT_EQ(r.ExitCode, 1) << log;
        EXPECT_NE(r.Err.find(log == "/dev/full" ? "No space left" : "The log file"),
                  std::string::npos)
            << r.Err;
        EXPECT_EQ(ReadFile(In() / "a.rtf"), kDoc) << log;
        EXPECT_FALSE(fs::exists(In() / "new.rtf"));
    }
}

TEST_F(ConsoleRunTest, InvalidRegExtEndsTheRunBeforeAnythingIsConverted) {
    WriteFile(In() / "a.rtf", kDoc);
    // A lone opening parenthesis is no valid pattern. DeleteSource is set so that a late check
    // would cost the source.
    const TqmRunResult r = Box.Run({Options("RegExt=(;DeleteSource=True")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("The RegExt pattern \"(\" is not valid: "), std::string::npos) << r.Err;
    EXPECT_TRUE(fs::exists(In() / "a.rtf"));
    EXPECT_FALSE(fs::exists(Out() / "a.txt"));
}

TEST_F(ConsoleRunTest, WithoutLogFileOnlyTextsAndCountersRemain) {
    WriteFile(In() / "a.rtf", kDoc);
    const TqmRunResult r =
        Box.Run({"-P:Source=" + Mask() + ";Target=" + Out().string() + ";PureConsole=1"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(Out() / "a.txt"), "Hello\r\nWorld");
    EXPECT_FALSE(fs::exists(LogPath()));
}

// A folder as the Source stands for its RTF files, and its texts go beside them when there
// is no Target.
TEST_F(ConsoleRunTest, FolderSourceConvertsItsRtfFiles) {
    WriteFile(In() / "a.rtf", kDoc);
    WriteFile(In() / "notes.txt", "not a document");
    const TqmRunResult r = Box.Run({"-P:Source=" + In().string() + ";PureConsole=True"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(In() / "a.txt"), "Hello\r\nWorld");
    EXPECT_EQ(ReadFile(In() / "notes.txt"), "not a document");
}

TEST_F(ConsoleRunTest, EmptyTargetPutsEachTextBesideItsSource) {
    WriteFile(In() / "a.rtf", kDoc);
    WriteFile(In() / "deep" / "b.rtf", kDoc);
    const TqmRunResult r = Box.Run({"-P:Source=" + Mask() + ";Subdir=True;PureConsole=True"});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(In() / "a.txt"), "Hello\r\nWorld");
    EXPECT_EQ(ReadFile(In() / "deep" / "b.txt"), "Hello\r\nWorld");
}

TEST_F(ConsoleRunTest, ConvertsTheSharedCorpus) {
    const fs::path corpus = fs::path(LC_SHARED_DIR) / "corpus" / "public";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no shared corpus at " << corpus;
    size_t documents = 0;
    for (const auto& e : fs::recursive_directory_iterator(corpus)) {
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower); // the mask ignores case
        documents += e.is_regular_file() && ext == ".rtf";
    }
    const TqmRunResult r =
        Box.Run({"-P:Source=" + (corpus / "*.rtf").string() + ";Subdir=True;Target=" + Target() +
                 ";PureConsole=True;ThreadsCount=2;LogFile=" + LogPath().string()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const auto lines = LogLines();
    EXPECT_EQ(lines.size(), documents);
    for (const auto& line : lines)
        EXPECT_EQ(line.rfind("Success => ", 0), 0u) << line;
}

TEST_F(ConsoleRunTest, PosixMapsNoGuiLibrary) {
    LC_POSIX_ONLY("LD_DEBUG (the Windows programs' imports are checked by windows_programs)");
    WriteFile(In() / "a.rtf", kDoc);
    // The dynamic loader names every library it maps; the window's Qt must not be among them.
    const TqmRunResult r = Box.Run({Options()}, {.Env = {"LD_DEBUG=files"}});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(ReadFile(Out() / "a.txt"), "Hello\r\nWorld");
    EXPECT_NE(r.Err.find("libc.so"), std::string::npos) << "no loader trace: " << r.Err;
    EXPECT_EQ(r.Err.find("libQt"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("lumetra-converter-window"), std::string::npos) << r.Err;
}
