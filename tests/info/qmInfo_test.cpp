// Usage counters in their store, the links built for every caller, and the end-of-run report.
#include "info/qmInfo.h"
#include "platform/qmFileSystem.h"
#include "platform/qmOpener.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "support/qmTestSystem.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace lc;
namespace fs = std::filesystem;

namespace {

// The tests run TqmInfo against a temporary program folder and look at what it leaves: the bytes
// of the store, the links it builds and the links it opens. The fixture sets the global project,
// which supplies the product code, version and title seen in the links, and a hook that records
// links instead of opening them. Creating a TqmInfo counts one start under R, and the store is
// written by the end of its life at the latest, so many tests put it in a block of its own and
// read the file afterwards. Parameterized suites reuse the fixture for store places and links.
class InfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run side by side apart. A
        // parameterized test's name holds a slash, so its folder is nested and create_directories
        // makes the parents too.
        Dir = fs::temp_directory_path() /
              ("lc-info-" + std::to_string(test::ProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        test::RemoveTree(Dir);
        fs::create_directories(Dir / "prog");
        // No program is ever made at this path. It only serves to derive the names of the store
        // and the manuals beside it.
        Exe = (Dir / "prog" / "lumetra-converter").string();
        Proj = std::make_unique<TqmProject>(Exe);
        Proj->ProductCode = "korvane";
        Proj->Version = "2020.12.1025.1642";
        Proj->Title = "Lumetra Converter";
        Project = Proj.get();
        SetShellOpenHook([this](const std::string& link) { Opened.push_back(link); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture does.
        SetShellOpenHook(nullptr);
        // The global pointer is cleared before its project is destroyed, so it never points at a
        // dead object.
        Project = nullptr;
        Proj.reset();
        test::RemoveTree(Dir);
    }
    TqmInfoSettings Settings() const { return {"http://www.example.com", "help@example.com"}; }
    std::string Store() const { return (Dir / "prog" / "lumetra-converter.ext").string(); }

    fs::path Dir;
    std::string Exe;
    std::unique_ptr<TqmProject> Proj;
    std::vector<std::string> Opened;
};

// Right for ASCII only: each character becomes its own byte and a zero byte, with no byte order
// mark in front. "R" gives 52 00.
std::string Utf16Le(const std::string& ascii) {
    std::string r;
    for (char c : ascii) {
        r += c;
        r += '\0';
    }
    return r;
}

// Gives one item more than there are commas, so an empty text gives one empty item. For "a,b" the
// loop adds "a" and moves the start to 2, and the line after it adds "b".
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        items.push_back(text.substr(start, comma - start));
    items.push_back(text.substr(start));
    return items;
}

} // namespace

TEST_F(InfoTest, CountsStartsInRawUtf16Store) {
    { TqmInfo info(Exe, Settings()); }
    EXPECT_EQ(ReadFileBytes(Store()), Utf16Le("R=1\r\n"));
    {
        // The second instance reads R=1 from the store and counts its own start, which makes R=2.
        TqmInfo info(Exe, Settings());
        info.AddCounter("C", 0, 1);
    }
    EXPECT_EQ(ReadFileBytes(Store()), Utf16Le("R=2\r\nC=1\r\n"));
}

// A console run counts its start, the run and its figures, and writes the store only at its
// end: each write is a temporary file and a rename, so the store's file shows how many there were.
TEST_F(InfoTest, RunWritesTheStoreOnceAtItsEnd) {
    std::optional<TqmFileId> written;
    {
        TqmInfo info(Exe, Settings());
        info.SetCounter("C", 0, 1);
        // SetCounter changes the counter in memory only. Neither it nor the start has written the
        // store so far.
        EXPECT_FALSE(fs::exists(Store()));
        info.ReportRun(3, 3, 0, {});
        written = FileIdentity(Store());
        ASSERT_TRUE(written);
    }
    // The instance is gone by now. An unchanged identity shows that its end did not write the
    // store a second time.
    EXPECT_EQ(FileIdentity(Store()), written);
    EXPECT_EQ(ReadFileBytes(Store()), Utf16Le("R=1\r\nC=1\r\nA=3\r\nS=3\r\nF=0\r\n"));
}

// A second argument other than zero sets the counter to it and ignores the third. With zero there,
// the third argument is added to the present value.
TEST_F(InfoTest, AddCounterRules) {
    TqmInfo info(Exe, Settings());
    info.AddCounter("F", 0, 0);
    EXPECT_EQ(info.Counters().Get("F"), "0");
    // Removing the file makes a write visible: had the next call written, the store would be back.
    fs::remove(Store());
    info.AddCounter("F", 0, 0); // unchanged text: the store is not written
    EXPECT_FALSE(fs::exists(Store()));
    // X takes the values 5, then 1, then 1 - 3 = -2, so a counter may go below zero.
    info.AddCounter("X", 5, 99);
    EXPECT_EQ(info.Counters().Get("X"), "5");
    info.AddCounter("X", 1, 0);
    info.AddCounter("X", 0, -3);
    EXPECT_EQ(info.Counters().Get("X"), "-2");
    info.AddCounter("Y", 0, 0);
    // A value that is no number counts as zero, so adding 1 gives 1. A new instance is made so
    // that this text is read from the file, and the lower-case "y" shows that names are found in
    // either case.
    WriteFileBytes(Store(), Utf16Le("Y=abc\r\n"));
    TqmInfo again(Exe, Settings());
    again.AddCounter("Y", 0, 1);
    EXPECT_EQ(again.Counters().Get("y"), "1");
}

// Runs that end at the same moment each count: the store is read again and written under a
// lock, never written from what one run read at its start.
TEST_F(InfoTest, PosixRunsEndingAtOnceLoseNoCount) {
    LC_POSIX_ONLY("copy of a process to run the store in");
    constexpr int kRuns = 50;
    std::vector<test::TqmProcess> children;
    for (int process = 0; process < 2; ++process) {
        std::optional<test::TqmProcess> child = test::TqmProcess::Fork([&] {
            for (int run = 0; run < kRuns; ++run) {
                TqmInfo info(Exe, Settings());
                // Each round adds one to R by its start and one to C here, and its changes reach
                // the store when the instance ends.
                info.SetCounter("C", 0, 1);
            }
            return 0;
        });
        ASSERT_TRUE(child) << "no copy of the test process";
        children.push_back(std::move(*child));
    }
    for (test::TqmProcess& child : children)
        EXPECT_EQ(child.Wait(), 0);
    TqmInfo after(Exe, Settings());
    // Two processes of 50 runs make 100 starts, and the instance that reads them here is number
    // 101. C has no such extra one.
    EXPECT_EQ(after.Counters().Get("R"), std::to_string(2 * kRuns + 1));
    EXPECT_EQ(after.Counters().Get("C"), std::to_string(2 * kRuns));
}

TEST_F(InfoTest, UnwritableStoreKeepsCountersInMemory) {
    // A folder where the store should be makes every write fail, even for root.
    fs::create_directories(Store());
    TqmInfo info(Exe, Settings());
    info.AddCounter("C", 0, 1);
    EXPECT_EQ(info.Counters().Get("R"), "1");
    EXPECT_EQ(info.Counters().Get("C"), "1");
}

// A link at the store's path is neither read nor written through: the store replaces it, and the
// file it pointed to is left alone.
TEST_F(InfoTest, StoreIsNeverReadOrWrittenThroughALink) {
    const fs::path victim = Dir / "victim";
    // Had the link been followed for reading, R would go on from 41 to 42. R=1 below shows a fresh
    // start.
    const std::string secret = Utf16Le("R=41\r\nSecret=1\r\n");
    WriteFileBytes(victim.string(), secret);
    fs::permissions(victim, fs::perms::owner_read);
    // The mode is read back and not assumed, since a system may report other bits than those that
    // were set.
    const fs::perms mode = fs::status(victim).permissions();
    if (const auto why = test::MakeLink(victim, Store()))
        GTEST_SKIP() << "no link can be made here: " << *why;
    { TqmInfo info(Exe, Settings()); }
    EXPECT_FALSE(fs::is_symlink(Store()));
    EXPECT_EQ(ReadFileBytes(Store()), Utf16Le("R=1\r\n"));
    EXPECT_EQ(ReadFileBytes(victim.string()), secret);
    EXPECT_EQ(fs::status(victim).permissions(), mode);
}

// A start that counted would have made R=6. The store's read-only state is respected even though
// its folder can be written.
TEST_F(InfoTest, ReadOnlyStoreStaysAsItIs) {
    { std::ofstream(Store(), std::ios::binary) << Utf16Le("R=5\r\n"); }
    fs::permissions(Store(), fs::perms::owner_read);
    // Windows tells a read-only file as readable by all: what counts is that nothing changed.
    const fs::perms mode = fs::status(Store()).permissions();
    { TqmInfo info(Exe, Settings()); }
    std::ifstream in(Store(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Utf16Le("R=5\r\n"));
    EXPECT_EQ(fs::status(Store()).permissions(), mode);
}

// Make is a plain function pointer, so its lambdas capture nothing and get the folder and the
// store's path as arguments. Its result is empty when the place was made.
struct TStoreCase {
    const char* Name;
    // Why the case cannot be made on this system, if it cannot.
    std::optional<std::string> (*Make)(const fs::path& dir, const std::string& store);
    bool Written; // the store holds R=1 afterwards (a pipe stays a pipe, unwritten)
};

// InfoTest already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StorePlaceTest : public InfoTest, public ::testing::WithParamInterface<TStoreCase> {};

// Counters start afresh from nothing but a regular, small store in a folder of the user's own.
TEST_P(StorePlaceTest, UsesOnlyAFolderOfItsOwnAndASmallRegularStore) {
    // The place is prepared after SetUp has made the folder and before a TqmInfo first looks at
    // it.
    if (const auto why = GetParam().Make(Dir, Store()))
        GTEST_SKIP() << *why;
    { TqmInfo info(Exe, Settings()); }
    // A pipe is neither read nor replaced by a file (and reading it here would wait forever).
    if (fs::is_fifo(Store())) {
        EXPECT_FALSE(GetParam().Written);
        return;
    }
    // A store that was never made reads as an empty text, which differs from R=1 and so agrees
    // with Written being false.
    std::ifstream in(Store(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}) == Utf16Le("R=1\r\n"),
              GetParam().Written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorePlaceTest,
    ::testing::Values(
        TStoreCase{"PosixFolderOthersMayWrite",
                   [](const fs::path& dir, const std::string&) -> std::optional<std::string> {
                       if (test::kOnWindows)
                           return "Windows has no permission bit for others";
                       fs::permissions(dir / "prog", fs::perms::others_write,
                                       fs::perm_options::add);
                       return std::nullopt;
                   },
                   false},
        TStoreCase{"FolderIsALink",
                   [](const fs::path& dir, const std::string&) {
                       // The folder moves aside and a link takes its name, so the unchanged
                       // program path now leads through a link.
                       fs::rename(dir / "prog", dir / "real");
                       return test::MakeLink(dir / "real", dir / "prog");
                   },
                   false},
        TStoreCase{"HugeStoreIsIgnored",
                   [](const fs::path&, const std::string& store) -> std::optional<std::string> {
                       // The file starts with a valid counter. Had it been read, R would be 8,
                       // while the expected R=1 shows that it was ignored and replaced.
                       std::ofstream(store, std::ios::binary)
                           << Utf16Le("R=7\r\n") << std::string(100 * 1024, 'x');
                       return std::nullopt;
                   },
                   true},
        TStoreCase{"PosixPipeIsIgnored",
                   [](const fs::path&, const std::string& store) { return test::MakeFifo(store); },
                   false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct LinkCase {
    const char* name;
    std::string key, query, extra;
    std::string expected; // {v} stands for the version, {i} for the stamp
};

class LinkTest : public InfoTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, BuildsTheLinkOfEachCaller) {
    TqmInfo info(Exe, Settings());
    // Gives C a value, so that the link's c parameter shows both counters, as r1c1.
    info.AddCounter("C", 0, 1); // counters R=1, C=1
    std::string expected = GetParam().expected;
    expected = ReplaceAll(expected, "{v}", "2020.12.1025.1642");
    // The stamp is not known beforehand, so it is taken from the instance under test.
    expected = ReplaceAll(expected, "{i}", std::to_string(info.InstallStamp));
    EXPECT_EQ(info.BuildWebLink(GetParam().key, GetParam().query, GetParam().extra), expected);
}

// With key and query empty the link is the bare site, a key names a page in the product's folder,
// and a query goes to the net address as its a parameter. The exact key "supports" gives a mail
// link that leaves out query and extra, while "Supports" is a page like any other. The extra text
// is encoded as one piece, so its "&" and "=" cannot start a parameter.
INSTANTIATE_TEST_SUITE_P(
    Callers, LinkTest,
    ::testing::Values(
        LinkCase{"Home", "", "", "", "http://www.example.com?p=korvane&v={v}&c=r1c1&i={i}"},
        LinkCase{"Download", "download", "", "",
                 "http://www.example.com/en/korvane/download.htm?p=korvane&v={v}&c=r1c1&i={i}"},
        LinkCase{"KeyIsCaseSensitive", "Supports", "", "",
                 "http://www.example.com/en/korvane/Supports.htm?p=korvane&v={v}&c=r1c1&i={i}"},
        LinkCase{"Install", "", "ins", "abc",
                 "http://www.example.com/net/?a=ins&p=korvane&v={v}&c=r1c1&i={i}&abc"},
        LinkCase{"InstallWithoutExtra", "", "ins", "",
                 "http://www.example.com/net/?a=ins&p=korvane&v={v}&c=r1c1&i={i}"},
        LinkCase{"Uninstall", "", "uni", "",
                 "http://www.example.com/net/?a=uni&p=korvane&v={v}&c=r1c1&i={i}"},
        LinkCase{"QuotesDroppedFromQuery", "", "i\"n\"s", "",
                 "http://www.example.com/net/?a=ins&p=korvane&v={v}&c=r1c1&i={i}"},
        LinkCase{"ExtraCannotAddParameters", "", "ins", "x=1&y#z",
                 "http://www.example.com/net/?a=ins&p=korvane&v={v}&c=r1c1&i={i}&x%3D1%26y%23z"},
        LinkCase{"Support", "supports", "q", "e",
                 "mailto:help@example.com?subject=Support required for Lumetra Converter {v} - "
                 "{i}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfoTest, HelpPrefersChmBesideTheProgram) {
    TqmInfo info(Exe, Settings());
    // Neither manual exists yet, and the name beside the program is still the answer.
    EXPECT_EQ(info.BuildWebLink("h", "", ""), Exe + ".pdf");
    WriteFileBytes(Exe + ".chm", "x");
    EXPECT_EQ(info.BuildWebLink("h", "", ""), Exe + ".chm");
}

TEST_F(InfoTest, HelpFindsTheInstalledManual) {
    // The program in prog/ of an installation whose documentation is in share/doc/.
    TqmInfo info(Exe, Settings());
    // The path keeps its ".." step because the manual is looked for relative to the program's
    // folder. The comparison below normalizes both sides.
    const std::string installed =
        (Dir / "prog" / ".." / "share" / "doc" / "lumetra-converter" / "lumetra-converter.pdf")
            .string();
    fs::create_directories(Dir / "share" / "doc" / "lumetra-converter");
    WriteFileBytes(installed, "%PDF-");
    // Windows takes either slash; the path has to name the manual, whichever it uses.
    EXPECT_EQ(fs::path(info.BuildWebLink("h", "", "")).lexically_normal(),
              fs::path(installed).lexically_normal());
    // Beside the program (a build folder) wins.
    WriteFileBytes(Exe + ".pdf", "%PDF-");
    EXPECT_EQ(info.BuildWebLink("h", "", ""), Exe + ".pdf");
}

TEST_F(InfoTest, SupportSubjectSpellsOutTheFirstAmpersand) {
    Proj->Title = "A & B & C";
    TqmInfo info(Exe, Settings());
    // The 2020 is the start of the version, which follows the title in the subject.
    EXPECT_NE(info.BuildWebLink("supports", "", "").find("for A And B & C 2020"),
              std::string::npos);
}

TEST_F(InfoTest, ErrorReportEncodesWhatWouldChangeTheLink) {
    TqmInfo info(Exe, Settings());
    info.ReportRun(3, 2, 2, {"bad file", "what?", "a&b=c#d%e+f", "\xC3\xA9"});
    EXPECT_EQ(info.Counters().Get("A"), "3");
    EXPECT_EQ(info.Counters().Get("S"), "2");
    EXPECT_EQ(info.Counters().Get("F"), "2");
    ASSERT_EQ(Opened.size(), 1u);
    const std::string& link = Opened[0];
    // rfind from position 0 tests the start of the link only. Spaces stay and the commas between
    // errors stay bare, while characters with a meaning in a link are encoded, and the last error
    // becomes its two UTF-8 bytes.
    EXPECT_EQ(link.rfind("http://www.example.com/net/?a=err&e=bad file,what%3F,"
                         "a%26b%3Dc%23d%25e%2Bf,%C3%A9&p=korvane&v=",
                         0),
              0u)
        << link;
}

TEST_F(InfoTest, LongErrorReportIsCutToTheBoundWithACount) {
    TqmInfo info(Exe, Settings());
    std::vector<std::string> errors;
    for (int i = 0; i < 5000; ++i)
        errors.push_back("Cannot create file \"/out/" + std::to_string(i) + ".txt\". Denied");
    info.ReportRun(5000, 0, 5000, errors);
    ASSERT_EQ(Opened.size(), 1u);
    const std::string& link = Opened[0];
    EXPECT_LE(link.size(), kMaxReportLink);
    const size_t from = link.find("&e=") + 3;
    // Takes the text between "&e=" and "&p=". The messages hold no commas of their own, so each
    // item is one error, and the last is the note on the rest.
    const std::vector<std::string> items = SplitCommas(link.substr(from, link.find("&p=") - from));
    ASSERT_GE(items.size(), 2u);
    const size_t kept = items.size() - 1;
    // The encoded bytes are an ellipsis. Kept and counted errors have to add up to all 5000.
    EXPECT_EQ(items.back(), "%E2%80%A6 and " + std::to_string(5000 - kept) + " more");
    for (size_t i = 0; i < kept; ++i)
        ASSERT_EQ(items[i], "Cannot create file /out/" + std::to_string(i) + ".txt. Denied");
    // The cut fills the link, not just some of it.
    EXPECT_GT(link.size() + items[0].size(), kMaxReportLink);
}

struct ListCase {
    const char* name;
    std::vector<std::string> errors;
    // The limit in characters for the finished list, after encoding and with the note included.
    size_t room;
    std::string list;
};

class ReportListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ReportListTest, KeepsWhatFitsAndCountsTheRest) {
    const ListCase& c = GetParam();
    const std::string list = ReportErrorList(c.errors, c.room);
    EXPECT_EQ(list, c.list);
    EXPECT_LE(list.size(), c.room);
}

// An error with others after it is kept only if the note still fits behind it. In CutWithCount the
// note takes 20 characters: "aaaa", a comma and the note make 25 of 26, but with "bbbb" it would
// be 30. In EncodedLengthCounts the six percent signs grow to 18 characters, so "a", that item and
// the note would need 41 of 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportListTest,
    ::testing::Values(
        ListCase{"AllFit", {"a\"b", "c&d"}, 30, "ab,c%26d"},
        ListCase{"LastNeedsNoRoomForTheNote", {"aaaa"}, 4, "aaaa"},
        ListCase{"CutWithCount", {"aaaa", "bbbb", "cccc"}, 26, "aaaa,%E2%80%A6 and 2 more"},
        ListCase{"EncodedLengthCounts", {"a", "%%%%%%", "b"}, 30, "a,%E2%80%A6 and 2 more"},
        ListCase{"FirstTooLong", {std::string(100, 'x')}, 50, "%E2%80%A6 and 1 more"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfoTest, RepeatingRunReportsOnlyChangedErrors) {
    TqmInfo info(Exe, Settings());
    // Reports a run of two documents with the given failures and returns how many links have been
    // opened so far, so an unchanged number means no new report.
    const auto report = [&](const std::vector<std::string>& errors, bool repeating) {
        info.ReportRun(2, 2 - static_cast<int>(errors.size()), static_cast<int>(errors.size()),
                       errors, repeating);
        return Opened.size();
    };
    EXPECT_EQ(report({"a"}, true), 1u);
    EXPECT_EQ(report({"a"}, true), 1u);
    EXPECT_EQ(report({"a", "b"}, true), 2u);
    EXPECT_EQ(report({"b", "a"}, true), 2u); // the same failures, finished in another order
    EXPECT_EQ(report({}, true), 2u);
    EXPECT_EQ(report({"b", "a"}, true), 3u); // back after a clean round: news again
    // Runs that do not repeat report every time, as before.
    EXPECT_EQ(report({"b", "a"}, false), 4u);
    // Failures are counted even when no report is opened: 1 + 1 + 2 + 2 + 0 + 2 + 2 = 10.
    EXPECT_EQ(info.Counters().Get("F"), "10");
}

TEST_F(InfoTest, CleanRunOpensNothing) {
    TqmInfo info(Exe, Settings());
    info.ReportRun(4, 4, 0, {});
    EXPECT_TRUE(Opened.empty());
}

TEST_F(InfoTest, HandleExceptionCountsAndReports) {
    TqmInfo info(Exe, Settings());
    info.HandleException("Disk \"full\" & more");
    EXPECT_EQ(info.Counters().Get("E"), "1");
    ASSERT_EQ(Opened.size(), 1u);
    // The quotes are dropped and the "&" is encoded, as in the report of a run. The message is the
    // only item.
    EXPECT_EQ(Opened[0].rfind("http://www.example.com/net/?a=err&e=Disk full %26 more&p=", 0), 0u)
        << Opened[0];
}

// An empty item is written as two quotes, which tells a list of one empty item from an empty list.
// Items with a space, comma or quote are quoted, and a quote inside is doubled.
TEST(CommaTextTest, QuotesItemsLikeTheListFormat) {
    EXPECT_EQ(CommaText({}), "");
    EXPECT_EQ(CommaText({""}), "\"\"");
    EXPECT_EQ(CommaText({"a", "b c", "d,e", "f\"g"}), "a,\"b c\",\"d,e\",\"f\"\"g\"");
}
