// The folder search: which files become items, in which order, and how it ends.
#include "BatchTestSupport.h"
#include "platform/qmFileSystem.h"
#include "support/qmTestSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace lc::test {
namespace {

// Keeps the order of the batch. `root` has to be a true prefix of every name, trailing delimiter
// included, because it is cut off by length alone.
std::vector<std::string> RelativeNames(TqmBatch& batch, const std::string& root) {
    std::vector<std::string> names;
    for (const TItem& item : Items(batch))
        names.push_back(Portable(item.FileName.substr(root.size())));
    return names;
}

// Only searches, without any converter. The target "out/" lies below the scratch folder, so files
// written there by a test would be left out of the results.
std::vector<std::string> Search(const TScratch& dir, const std::string& source, bool subdirs) {
    TqmBatch batch;
    batch.SetSource(dir.Path(source), dir.Path("out/"), subdirs);
    batch.WaitFor();
    EXPECT_TRUE(batch.SearchDone());
    return RelativeNames(batch, dir.Dir());
}

// Every folder's own files come together and before those of its subfolders, and a subtree
// once left is not entered again.
void ExpectFilesFirstThenSubfoldersDepthFirst(const std::vector<std::string>& names) {
    // `seen` holds each folder that has given files, and `closed` those whose subtree has been
    // left. For a.rtf, m/doc.rtf, m/data/report.rtf, sub/c.rtf, the step to "sub/" closes "m/" and
    // "m/data/", so a later name below "m/" fails.
    std::set<std::string> seen;
    std::set<std::string> closed;
    // No folder has this value. An empty string would not do, since it is the folder of the files
    // at the top.
    std::string current = "\n";
    for (const std::string& name : names) {
        // Keeps the trailing slash, so "m/" is no prefix of "mx/". A name without a slash gives
        // npos + 1, which is 0, and so the empty folder.
        const std::string folder = name.substr(0, name.rfind('/') + 1);
        if (folder == current)
            continue;
        for (const std::string& left : closed)
            EXPECT_FALSE(folder.starts_with(left)) << name << " after leaving " << left;
        for (const std::string& earlier : seen) {
            // Catches a folder whose own files come only after files from below it, such as
            // m/doc.rtf after m/data/report.rtf.
            EXPECT_FALSE(earlier.starts_with(folder) && earlier != folder)
                << name << " after files of its subfolder " << earlier;
            // The top folder is never closed, as every name starts with the empty string.
            if (!folder.starts_with(earlier))
                closed.insert(earlier);
        }
        seen.insert(folder);
        current = folder;
    }
}

struct TSearchCase {
    const char* Name;
    const char* Source;
    bool Subdirs;
    const char* SkipHidden;
    const char* RegExt;
    std::set<std::string> Expected;
};

class SearchTest : public testing::TestWithParam<TSearchCase> {
protected:
    void SetUp() override {
        // The near misses matter here: "~$report.rtf" starts with the tilde mark but "a~$b.rtf"
        // only contains it, and ".hidden.rtf" is a hidden file while ".secret/e.rtf" is an
        // ordinary file in a hidden folder.
        for (const char* name :
             {"a.rtf", "B.RTF", "a.rtf.bak", ".hidden.rtf", "~$report.rtf", "a~$b.rtf", "notes.txt",
              ".lumetra-abcdefghijkl-x.rtf", // a run's private file: never a document
              "sub/c.rtf", "sub/deep/d.rtf", ".secret/e.rtf", "m/doc.rtf", "m/docs.rtf",
              "m/docs1.rtf", "m/data/report.rtf"})
            FDir.Write(name);
        // A folder whose name fits the mask must not become an item.
        FDir.MakeDir("folder.rtf");
    }
    TProjectScope FProject;
    TScratch FDir;
};

TEST_P(SearchTest, AppendsTheFilesThatPass) {
    const TSearchCase& c = GetParam();
    FProject.Get().SetOption("SkipHidden", c.SkipHidden);
    FProject.Get().SetOption("RegExt", c.RegExt);
    const std::vector<std::string> names = Search(FDir, c.Source, c.Subdirs);
    // The set ignores order and would hide a file listed twice, so the count is compared
    // separately and the order is checked last.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.Expected);
    EXPECT_EQ(names.size(), c.Expected.size());
    ExpectFilesFirstThenSubfoldersDepthFirst(names);
}

// What "*.rtf" finds with subfolders and no further options. ".hidden.rtf" is in it but
// ".secret/e.rtf" is not, so a hidden folder is passed over even when SkipHidden is empty.
const std::set<std::string> kAllRtf = {
    "a.rtf",     "B.RTF",      ".hidden.rtf", "a~$b.rtf",       "sub/c.rtf",
    "m/doc.rtf", "m/docs.rtf", "m/docs1.rtf", "sub/deep/d.rtf", "m/data/report.rtf"};

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTest,
    testing::Values(
        TSearchCase{"MaskAnyCaseTildeAndHiddenRules", "*.rtf", true, "", "", kAllRtf},
        TSearchCase{"SkipHiddenLeavesDotFiles", "*.rtf", true, "True", "",
                    [] {
                        auto s = kAllRtf;
                        s.erase(".hidden.rtf");
                        return s;
                    }()},
        TSearchCase{
            "NoSubfolders", "*.rtf", false, "", "", {"a.rtf", "B.RTF", ".hidden.rtf", "a~$b.rtf"}},
        TSearchCase{"ExtraPatternMatchingNothing", "*.rtf", true, "", "^nothing$", {}},
        TSearchCase{"ExtraPatternOnTheFullPath", "*.rtf", true, "", "/deep/", {"sub/deep/d.rtf"}},
        TSearchCase{"BadExtraPatternAcceptsAll", "*.rtf", true, "", "(", kAllRtf},
        TSearchCase{"EmptyMaskFindsNothing", "", true, "", "", {}},
        TSearchCase{"StarMaskOnNamesOnly",
                    "m/d*.rtf",
                    true,
                    "",
                    "",
                    {"m/doc.rtf", "m/docs.rtf", "m/docs1.rtf"}},
        TSearchCase{
            "QuestionMarkIsZeroOrOne", "m/doc?.rtf", false, "", "", {"m/doc.rtf", "m/docs.rtf"}},
        TSearchCase{"MissingFolder", "none/*.rtf", true, "", "", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Names are ordered without regard to case. Plain byte order would put C.rtf before a.rtf and M/
// before k/. The files of the top folder still come before all subfolders, so b.rtf precedes
// k/w.rtf.
TEST(SearchOrderTest, EachFolderIsTakenByName) {
    TProjectScope project;
    TScratch dir;
    for (const char* name : {"b.rtf", "C.rtf", "a.rtf", "z/x.rtf", "M/y.rtf", "k/w.rtf"})
        dir.Write(name);
    EXPECT_EQ(
        Search(dir, "*.rtf", true),
        (std::vector<std::string>{"a.rtf", "b.rtf", "C.rtf", "k/w.rtf", "M/y.rtf", "z/x.rtf"}));
}

TEST(SearchLinksTest, FolderCyclesEndAndEachFileComesOnce) {
    TProjectScope project;
    TScratch dir;
    dir.Write("in/a.rtf");
    dir.Write("in/sub/b.rtf");
    dir.Write("elsewhere/c.rtf");
    // "up" is relative to in/sub and so leads back to in, as "again" does by its full path; both
    // would make an endless walk. "linked" leads to a folder outside the source and is entered. Of
    // the two file links, the one with an existing target is taken and the dangling one is not.
    for (const auto& [target, link] : std::vector<std::pair<std::string, std::string>>{
             {"..", "in/sub/up"},
             {dir.Path("in"), "in/sub/again"},
             {dir.Path("elsewhere"), "in/linked"},
             {dir.Path("elsewhere/c.rtf"), "in/link.rtf"},
             {dir.Path("gone.rtf"), "in/dangling.rtf"}})
        if (const std::optional<std::string> why = MakeLink(target, dir.Path(link)))
            GTEST_SKIP() << "no link here: " << *why;
    // Passed over where there is one; Windows has none.
    MakeFifo(dir.Path("in/pipe.rtf"));

    const std::vector<std::string> names = Search(dir, "in/*.rtf", true);
    EXPECT_EQ(
        std::set<std::string>(names.begin(), names.end()),
        (std::set<std::string>{"in/a.rtf", "in/link.rtf", "in/sub/b.rtf", "in/linked/c.rtf"}));
    // A folder entered again through a link would repeat names, which the set above cannot show.
    EXPECT_EQ(names.size(), 4u);
}

TEST(SearchStopTest, StopIsSeenAfterTheEntryAtHand) {
    TProjectScope project;
    TScratch dir;
    for (int i = 0; i < 50; ++i)
        dir.Write("f" + std::to_string(i) + ".rtf");
    dir.Write("sub/x.rtf");
    TqmBatch batch;
    // The handler is set before SetSource, which starts the search. Index 9 is the tenth item, and
    // Terminate is called while that item is being announced, so the list ends at exactly 10 of
    // the 51 files.
    batch.OnNode = [](TqmBatch& b, TqmNode& node) {
        if (node.Index == 9)
            b.Terminate();
    };
    batch.SetSource(dir.Path("*.rtf"), dir.Dir(), true);
    batch.WaitFor();
    EXPECT_TRUE(batch.SearchDone());
    EXPECT_EQ(batch.NodeCount(), 10);
}

// The item is in the list before OnNode is called, so the throw for a.rtf leaves one item that can
// still be taken. After it NextNode gives null instead of waiting for more, and b.rtf is never
// added.
TEST(SearchStopTest, AnErrorWhileSearchingEndsTheSearch) {
    TProjectScope project;
    TScratch dir;
    dir.Write("a.rtf");
    dir.Write("b.rtf");
    TqmBatch batch;
    batch.OnNode = [](TqmBatch&, TqmNode&) { throw std::runtime_error("receiver failed"); };
    batch.SetSource(dir.Path("*.rtf"), dir.Dir(), true);
    EXPECT_EQ(batch.NextNode()->Index, 0);
    EXPECT_EQ(batch.NextNode(), nullptr);
    EXPECT_TRUE(batch.SearchDone());
    EXPECT_EQ(batch.NodeCount(), 1);
}

TEST(SearchStopTest, DestroyingTheBatchStopsItsSearch) {
    TProjectScope project;
    TScratch dir;
    for (int i = 0; i < 200; ++i)
        dir.Write("d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".rtf");
    // Declared before the batch, so that it outlives the search that counts in it.
    std::atomic<int> seen{0};
    {
        TqmBatch batch;
        // With at least 1 ms for each of the 200 files, a full search needs 200 ms or more, which
        // leaves time to destroy the batch in the middle of it.
        batch.OnNode = [&](TqmBatch&, TqmNode&) {
            ++seen;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        batch.SetSource(dir.Path("*.rtf"), dir.Dir(), true);
        // Makes sure the search is really under way before the end of the block destroys the
        // batch.
        ASSERT_TRUE(WaitUntil([&] { return seen.load() > 0; }));
    }
    EXPECT_LT(seen.load(), 200);
}

// Runs `body` where a folder of mode 000 cannot be opened: here when this is not root, else
// in a child process that has become nobody (the scratch folder opened to it). Gives what
// `body` returned, or nullopt with `why` when neither can be had.
std::optional<std::string>
WithoutPrivileges(const TScratch& dir, const std::function<std::string()>& body, std::string& why) {
    // `body` hands its findings back as text because it may run in another process, where a failed
    // expectation or a changed variable would not reach this one.
    if (!IsPrivileged())
        return body();
    SetPermissions(dir.Dir(), 0755);
    // Opened before the copy gives up its privileges, so that it can still write there.
    const std::string out = dir.Path("seen");
    std::optional<TqmProcess> child = TqmProcess::Fork(
        [&] {
            // The exit codes 3 (still privileged) and 4 (text not written) only need to differ
            // from 0; the parent treats both as no result.
            if (!BecomeNobody())
                return 3;
            const std::string seen = body();
            // The text is buffered, so only a successful flush shows that it reached the file.
            const bool written = std::fwrite(seen.data(), 1, seen.size(), stdout) == seen.size();
            return written && std::fflush(stdout) == 0 ? 0 : 4;
        },
        out);
    if (!child || child->Wait() != 0) {
        why = "cannot become nobody to run without privileges";
        return std::nullopt;
    }
    return ReadAll(out);
}

// Each item as "relative name|status|message".
std::string Described(TqmBatch& batch, const std::string& root) {
    std::string text;
    for (const TItem& item : Items(batch))
        text += Portable(item.FileName.substr(root.size())) + "|" + std::to_string(item.Status) +
                "|" + item.Message + "\n";
    return text + "errors " + std::to_string(batch.ErrorCount());
}

// The folder itself becomes an item with status 2 and is counted as an error, while the search
// goes on to in/sub. The text is built from SystemReason(EACCES), so it does not depend on the
// wording of the system.
TEST(SearchFailureTest, PosixAFolderThatCannotBeOpenedIsAFailedItem) {
    TProjectScope project;
    TScratch dir;
    dir.Write("in/a.rtf");
    dir.Write("in/locked/b.rtf");
    dir.Write("in/sub/c.rtf");
    if (const std::optional<std::string> why = SetPermissions(dir.Path("in/locked"), 0))
        GTEST_SKIP() << *why;
    std::string why;
    const std::optional<std::string> seen = WithoutPrivileges(
        dir,
        [&] {
            // The batch is made inside the body because a forked child keeps only the thread that
            // forked; a search started earlier would not be running there.
            TqmBatch batch;
            batch.SetSource(dir.Path("in/*.rtf"), dir.Path("in/"), true);
            batch.WaitFor();
            return Described(batch, dir.Dir());
        },
        why);
    if (!seen)
        GTEST_SKIP() << why;
    EXPECT_EQ(*seen, "in/a.rtf|0|\n"
                     "in/locked|2|Cannot open folder \"" +
                         dir.Path("in/locked") + "\". " + SystemReason(EACCES) +
                         "\n"
                         "in/sub/c.rtf|0|\n"
                         "errors 1");
}

TEST(SearchFailureTest, AFolderRemovedDuringTheSearchIsNoFailure) {
    TProjectScope project;
    TScratch dir;
    dir.Write("in/a.rtf");
    dir.Write("in/gone/b.rtf");
    dir.Write("in/sub/c.rtf");
    TqmBatch batch;
    // A folder's files are appended before its subfolders are entered.
    batch.OnNode = [&](TqmBatch&, TqmNode& node) {
        // Index 0 is in/a.rtf, announced before any subfolder is entered, so in/gone has been
        // removed by the time its turn comes. It leaves neither an item nor an error.
        if (node.Index == 0)
            fs::remove_all(dir.Path("in/gone"));
    };
    batch.SetSource(dir.Path("in/*.rtf"), dir.Path("in/"), true);
    batch.WaitFor();
    EXPECT_EQ(Described(batch, dir.Dir()), "in/a.rtf|0|\nin/sub/c.rtf|0|\nerrors 0");
}

// A target folder inside the source would otherwise have this run convert its own texts,
// and the next run theirs; the source folder itself as target stays searched.
TEST(SearchTest, NeverEntersItsOwnTargetFolder) {
    TProjectScope project;
    TScratch dir;
    dir.Write("in/a.rtf");
    dir.Write("in/sub/b.rtf");
    dir.Write("in/out/earlier.txt");
    dir.Write("in/out/sub/c.rtf");
    // The mask "*" lets .txt files through, so only the target rule can keep earlier.txt out. With
    // in/out/ as target its subfolder is left out too; with in/ as target all four files are
    // found. The lists are vectors, so order counts as well.
    for (const auto& [target, expected] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"in/out/", {"in/a.rtf", "in/sub/b.rtf"}},
             {"in/", {"in/a.rtf", "in/out/earlier.txt", "in/out/sub/c.rtf", "in/sub/b.rtf"}}}) {
        TqmBatch batch;
        batch.SetSource(dir.Path("in/*"), dir.Path(target), true);
        batch.WaitFor();
        EXPECT_EQ(RelativeNames(batch, dir.Dir()), expected) << target;
    }
}

} // namespace
} // namespace lc::test
