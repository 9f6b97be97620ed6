// Sources and texts under interference: replaced sources, folded names, file systems without
// links, failed flushes and a path given twice.
#include "BatchTestSupport.h"
#include "batch/qmKorvane.h"
#include "platform/qmFaultFileOps.h"
#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"
#include "support/qmTestSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <fstream>
#include <mutex>
#include <numeric>

namespace lc::test {
namespace {

// Windows lets nobody rename another file over one that the run holds open, as it holds a
// source under its own name until it has moved it aside; such a source then goes as converted.
// Removing it is allowed there too (the hold shares deleting).
#ifdef _WIN32
constexpr bool kOthersCanReplaceHeldSources = false;
#else
constexpr bool kOthersCanReplaceHeldSources = true;
#endif

class SourceSafetyTest : public testing::Test {
protected:
    SourceSafetyTest() {
        FProject.Get().ConverterClass = [] { return std::make_unique<TqmKorvane>(); };
    }

    // Converts the files, given by hand, into out/ with the fault-injecting operations.
    std::vector<TItem> Convert(const std::vector<std::string>& files,
                               const TqmNodeEvent& onNodeDone = {}) {
        const TqmFileOpsScope scope(Ops);
        for (const std::string& file : files)
            FBatch.AddFile(file);
        FBatch.AddSingleFile(FDir.Write("zz-last.rtf", "{\\rtf1 last}"));
        RunChain(FBatch, FDir.Path("out/"), onNodeDone);
        return Items(FBatch);
    }

    // An editor saving a new version over the source: whether the system let it.
    bool SaveOver(const std::string& source) {
        FDir.Write("in/new.tmp", "{\\rtf1 new}");
        std::error_code refused;
        fs::rename(FDir.Path("in/new.tmp"), source, refused);
        return !refused;
    }

    // Names in the folder that this run should never leave behind.
    size_t PrivateFiles(const std::string& folder) const {
        return static_cast<size_t>(std::count_if(
            fs::directory_iterator(FDir.Path(folder)), fs::directory_iterator(),
            [](const auto& e) { return e.path().filename().string().starts_with(".lumetra-"); }));
    }

    TProjectScope FProject;
    TScratch FDir;
    TqmBatch FBatch;
    TqmFaultFileOps Ops;
};

struct TReplaceCase {
    const char* Name;
    const char* RenameSource; // empty: DeleteSource
    TqmFsOp Op;               // the new file arrives just before this call ...
    int Nth;                  // ... the Nth of its kind ...
    const char* PathPart;     // ... whose path holds this
    bool Converted;           // whether the converted file may go (it is the one removed)
};

class ReplacedSourceTest : public SourceSafetyTest,
                           public testing::WithParamInterface<TReplaceCase> {};

// An editor saves a new version of the document (a new file renamed over the old name) at
// every step of deleting or renaming it: the new version is never removed nor renamed.
TEST_P(ReplacedSourceTest, NewFileUnderTheSourceNameStays) {
    const TReplaceCase& c = GetParam();
    if (*c.RenameSource)
        FProject.Get().SetOption("RenameSource", c.RenameSource);
    else
        FProject.Get().SetOption("DeleteSource", "True");
    const std::string source = FDir.Write("in/doc.rtf", "{\\rtf1 old}");
    bool saved = false;
    Ops.Before(
        c.Op, c.Nth, [&](const std::string&) { saved = SaveOver(source); }, c.PathPart);
    const auto items = Convert({source});
    // The rows that keep the source save before it was moved aside, while it was held.
    const bool refused = !kOthersCanReplaceHeldSources && !c.Converted;
    EXPECT_EQ(saved, !refused);
    const bool gone = c.Converted || refused;
    ASSERT_EQ(items[0].Status, 1) << items[0].Message;
    EXPECT_EQ(ReadAll(FDir.Path("out/doc.txt")), "old");
    EXPECT_EQ(ReadAll(source), refused ? "" : "{\\rtf1 new}");
    EXPECT_EQ(items[0].Kept.empty(), gone) << items[0].Kept;
    if (*c.RenameSource) {
        EXPECT_EQ(ReadAll(source + c.RenameSource), gone ? "{\\rtf1 old}" : "");
    }
    EXPECT_EQ(PrivateFiles("in"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReplacedSourceTest,
    testing::Values(TReplaceCase{"DeleteBeforeMovingAside", "", TqmFsOp::RenameNoReplace, 1,
                                 "doc.rtf", false},
                    TReplaceCase{"DeleteBeforeTheCheck", "", TqmFsOp::Stat, 1, ".src", true},
                    TReplaceCase{"DeleteBeforeTheUnlink", "", TqmFsOp::Unlink, 1, ".src", true},
                    TReplaceCase{"RenameBeforeMovingAside", ".done", TqmFsOp::RenameNoReplace, 1,
                                 "doc.rtf", false},
                    TReplaceCase{"RenameBeforeTheCheck", ".done", TqmFsOp::Stat, 1, ".src", true},
                    TReplaceCase{"RenameBeforeTheFinalName", ".done", TqmFsOp::RenameNoReplace, 2,
                                 ".src", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Sources that go many at once: every converted one goes, the one replaced meanwhile stays.
TEST_F(SourceSafetyTest, ManySourcesGoTogetherAndAReplacedOneStays) {
    FProject.Get().SetOption("DeleteSource", "True");
    FProject.Get().SetOption("ThreadsCount", "1");
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i)
        files.push_back(FDir.Write("in/doc" + std::to_string(i) + ".rtf",
                                   "{\\rtf1 old" + std::to_string(i) + "}"));
    bool saved = false;
    Ops.Before(
        TqmFsOp::RenameNoReplace, 1, [&](const std::string&) { saved = SaveOver(files[17]); },
        "doc17.rtf");
    const auto items = Convert(files);
    EXPECT_EQ(saved, kOthersCanReplaceHeldSources);
    for (size_t i = 0; i < files.size(); ++i) {
        const bool stays = saved && i == 17;
        EXPECT_EQ(items[i].Status, 1) << items[i].Message;
        EXPECT_EQ(ReadAll(FDir.Path("out/doc" + std::to_string(i) + ".txt")),
                  "old" + std::to_string(i));
        EXPECT_EQ(FileExists(files[i]), stays) << files[i];
        EXPECT_EQ(items[i].Kept.empty(), !stays) << items[i].Kept;
    }
    EXPECT_EQ(ReadAll(files[17]), saved ? "{\\rtf1 new}" : "");
    EXPECT_EQ(PrivateFiles("in"), 0u);
}

// Items whose sources wait for their group and items that failed meanwhile are each told
// once, in the order the converter took them.
TEST_F(SourceSafetyTest, EachItemIsToldOnceInTheOrderItWasTaken) {
    FProject.Get().SetOption("DeleteSource", "True");
    FProject.Get().SetOption("ThreadsCount", "1");
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i)
        files.push_back(FDir.Write(
            "in/d" + std::to_string(i / 10) + "/doc" + std::to_string(i) + ".rtf", "{\\rtf1 x}"));
    Ops.Fail(TqmFsOp::OpenRead, EACCES, 1, 1, Native("/doc7.rtf"));
    Ops.Fail(TqmFsOp::OpenRead, EACCES, 1, 1, Native("/doc23.rtf"));
    std::mutex lock;
    std::vector<int> told;
    const auto items = Convert(files, [&](TqmBatch&, TqmNode& node) {
        const std::lock_guard guard(lock);
        told.push_back(node.Index);
    });
    std::vector<int> taken(items.size());
    std::iota(taken.begin(), taken.end(), 0);
    EXPECT_EQ(told, taken);
    for (size_t i = 0; i < files.size(); ++i) {
        const bool failed = i == 7 || i == 23;
        EXPECT_EQ(items[i].Status, failed ? 2 : 1) << files[i];
        EXPECT_EQ(FileExists(files[i]), failed) << files[i];
    }
}

TEST_F(SourceSafetyTest, SourceRemovedMeanwhileIsReportedAsGone) {
    FProject.Get().SetOption("DeleteSource", "True");
    const std::string source = FDir.Write("in/doc.rtf", "{\\rtf1 old}");
    std::error_code refused;
    Ops.Before(
        TqmFsOp::RenameNoReplace, 1, [&](const std::string&) { fs::remove(source, refused); },
        "doc.rtf");
    const auto items = Convert({source});
    EXPECT_FALSE(refused) << refused.message();
    EXPECT_EQ(items[0].Kept, "it was removed by another program before this run removed it");
}

// A writer that still holds the source open would lose what it writes next.
TEST_F(SourceSafetyTest, SourceStillOpenForWritingStays) {
    FProject.Get().SetOption("DeleteSource", "True");
    const std::string source = FDir.Write("in/doc.rtf", "{\\rtf1 old}");
    std::ofstream writer(source, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer);
    const auto items = Convert({source});
    writer.close();
    EXPECT_EQ(items[0].Status, 1) << items[0].Message;
    EXPECT_EQ(items[0].Kept, "it was still open for writing by another program");
    EXPECT_TRUE(FileExists(source));
    EXPECT_FALSE(FileExists(FDir.Path("zz-last.rtf"))); // a closed one goes as before
    EXPECT_EQ(PrivateFiles("in"), 0u);
}

// Where a flush of the file system proves nothing (FUSE, network file systems), each text is
// read back before its source goes: a text the file system changed on the way keeps it.
TEST_F(SourceSafetyTest, TextReadBackFromTheFileSystemDecidesWhetherTheSourceGoes) {
    FProject.Get().SetOption("DeleteSource", "True");
    ProveEveryFlush(true);
    const std::string kept = FDir.Write("in/kept.rtf", "{\\rtf1 kept}");
    const std::string gone = FDir.Write("in/gone.rtf", "{\\rtf1 gone}");
    // The daemon's own fault under concurrent requests: other bytes than those written.
    Ops.Before(TqmFsOp::SyncFs, 1, [&](const std::string&) {
        std::fstream text(FDir.Path("out/kept.txt"),
                          std::ios::binary | std::ios::in | std::ios::out);
        ASSERT_TRUE(text.write("KEPT", 4).flush());
    });
    const auto items = Convert({kept, gone});
    ProveEveryFlush(false);
    EXPECT_EQ(items[0].Kept, "its text read back from the file system differs from what was "
                             "written");
    EXPECT_TRUE(FileExists(kept));
    EXPECT_EQ(items[1].Kept, "");
    EXPECT_FALSE(FileExists(gone));
}

// A path given twice, or once more through a link, is one document: one item, one text.
TEST_F(SourceSafetyTest, PathGivenTwiceIsConvertedOnce) {
    FProject.Get().SetOption("DeleteSource", "True");
    const std::string source = FDir.Write("in/doc.rtf", "{\\rtf1 one}");
    std::vector<std::string> files = {source, source};
    // Where links can be made (not under Wine, which only says so).
    if (!MakeLink(source, FDir.Path("in/link.rtf")))
        files.push_back(FDir.Path("in/link.rtf"));
    const auto items = Convert(files);
    ASSERT_EQ(items.size(), 2u); // with zz-last
    EXPECT_EQ(items[0].Kept, "");
    EXPECT_FALSE(EntryExists(FDir.Path("out/-korvane-doc.txt")));
}

// How a file system through FUSE may stamp changes.
enum class TStamps {
    Fine,
    Coarse,       // whole seconds
    FromModified, // no change time of its own: the modification time (FAT)
};

// Letters folded as FAT and exFAT fold them: "A.txt" and "a.txt" are one name.
class TFoldingOps : public TqmFaultFileOps {
public:
    explicit TFoldingOps(TStamps stamps = TStamps::Fine) : FStamps(stamps) {}
    static std::string Fold(std::string path) {
        const size_t name = ExtractFilePath(path).size();
        std::transform(path.begin() + static_cast<std::ptrdiff_t>(name), path.end(),
                       path.begin() + static_cast<std::ptrdiff_t>(name),
                       [](char ch) { return static_cast<char>(std::tolower(ch)); });
        return path;
    }
    int NameNameless(TqmHandle file, const std::string& p) override {
        return TqmFaultFileOps::NameNameless(file, Fold(p));
    }
    int RenameNoReplace(const std::string& a, const std::string& b) override {
        return TqmFaultFileOps::RenameNoReplace(Fold(a), Fold(b));
    }
    int Exchange(const std::string& a, const std::string& b) override {
        return TqmFaultFileOps::Exchange(Fold(a), Fold(b));
    }
    int Lstat(const std::string& p, TqmFileStatus& st) override {
        return Stamped(TqmFaultFileOps::Lstat(Fold(p), st), st);
    }
    int Stat(const std::string& p, TqmFileStatus& st) override {
        return Stamped(TqmFaultFileOps::Stat(p, st), st);
    }
    int Fstat(TqmHandle file, TqmFileStatus& st) override {
        return Stamped(TqmFaultFileOps::Fstat(file, st), st);
    }

private:
    int Stamped(int rc, TqmFileStatus& st) const {
        if (FStamps == TStamps::Coarse)
            st.Changed.Nsec = 0;
        else if (FStamps == TStamps::FromModified)
            st.Changed = st.Modified;
        return rc;
    }
    TStamps FStamps;
};

constexpr TqmStamp kIn2001{978307200, 0};

struct TFoldCase {
    const char* Name;
    TStamps Stamps;
    const char* KeepFileTime;
};

std::ostream& operator<<(std::ostream& os, const TFoldCase& c) {
    return os << c.Name;
}

class FoldedNamesTest : public testing::TestWithParam<TFoldCase> {};

// Whatever the clocks say, a text of this run is never replaced by this run: not into a
// target folder made during the run, not when the kept times make the text look old.
TEST_P(FoldedNamesTest, TwoSourcesWhoseTargetsFoldTogetherKeepBothTexts) {
    const TFoldCase& c = GetParam();
    TProjectScope project;
    project.Get().ConverterClass = [] { return std::make_unique<TqmKorvane>(); };
    project.Get().SetOption("DeleteSource", "True");
    project.Get().SetOption("KeepFileTime", c.KeepFileTime);
    project.Get().SetOption("ThreadsCount", "1");
    TScratch dir;
    // In two folders, so that a file system that folds names itself keeps both sources too.
    const std::string lower = dir.Write("in/a.rtf", "{\\rtf1 lower}");
    const std::string upper = dir.Write("in/up/A.rtf", "{\\rtf1 upper}");
    ASSERT_TRUE(SetFileTimes(lower, kIn2001, kIn2001));
    TFoldingOps ops(c.Stamps);
    const TqmFileOpsScope scope(ops);
    TqmBatch batch;
    batch.AddFile(lower);
    batch.AddSingleFile(upper);
    RunChain(batch, dir.Path("out/new/"));
    const auto items = Items(batch);
    ASSERT_EQ(items[1].Status, 1) << items[1].Message;
    EXPECT_EQ(ReadAll(dir.Path("out/new/a.txt")), "lower");
    EXPECT_EQ(ReadAll(TFoldingOps::Fold(items[1].Message)), "upper");
}

INSTANTIATE_TEST_SUITE_P(
    Stamps, FoldedNamesTest,
    testing::Values(TFoldCase{"FineStamps", TStamps::Fine, "False"},
                    TFoldCase{"CoarseStampsNewFolder", TStamps::Coarse, "False"},
                    TFoldCase{"TimesKeptFromTheSource", TStamps::FromModified, "True"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TRoundCase {
    const char* Name;
    // The source of the later round, below the folder; another source has a folder of its
    // own, as a file system that folds names takes "A.rtf" beside "a.rtf" for that file.
    const char* Later;
    const char* Expected; // then at out/a.txt
    const char* Beside;   // at out/-korvane-A.txt or -korvane-a.txt; null: none
};

std::ostream& operator<<(std::ostream& os, const TRoundCase& c) {
    return os << c.Name;
}

class LaterRoundTest : public testing::TestWithParam<TRoundCase> {};

// A watch converts each round in a batch of its own, sharing what its rounds placed: a later
// round's document whose name the file system folds together with an earlier one's never
// replaces that text, though the kept times make it look older than the round; the same
// document converted again replaces its own.
TEST_P(LaterRoundTest, ATextOfAnEarlierRoundIsReplacedOnlyByItsOwnSource) {
    const TRoundCase& c = GetParam();
    TProjectScope project;
    project.Get().ConverterClass = [] { return std::make_unique<TqmKorvane>(); };
    project.Get().SetOption("KeepFileTime", "True");
    project.Get().SetOption("ThreadsCount", "1");
    TScratch dir;
    const std::string first = dir.Write("in/a.rtf", "{\\rtf1 first}");
    ASSERT_TRUE(SetFileTimes(first, kIn2001, kIn2001));
    TFoldingOps ops(TStamps::FromModified);
    const TqmFileOpsScope scope(ops);
    TqmPlacedTexts placed;
    {
        TqmBatch round;
        round.RememberPlacedIn(placed);
        round.AddSingleFile(first);
        RunChain(round, dir.Path("out/"));
    }
    const std::string later = dir.Write(std::string("in/") + c.Later, "{\\rtf1 later}");
    ASSERT_TRUE(SetFileTimes(later, kIn2001, kIn2001));
    TqmBatch round;
    round.RememberPlacedIn(placed);
    round.AddSingleFile(later);
    RunChain(round, dir.Path("out/"));
    EXPECT_EQ(ReadAll(dir.Path("out/a.txt")), c.Expected);
    const std::string beside = dir.Path("out/-korvane-a.txt");
    if (c.Beside) {
        EXPECT_EQ(ReadAll(beside), c.Beside);
    } else {
        EXPECT_FALSE(EntryExists(beside));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, LaterRoundTest,
    testing::Values(TRoundCase{"AnotherSourceWhoseNameFoldsTogether", "up/A.rtf", "first", "later"},
                    TRoundCase{"TheSameSourceConvertedAgain", "a.rtf", "later", nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TNoLinkCase {
    const char* Name;
    const char* IsOverwrite;
    const char* Existing; // the text already at out/a.txt, before the run
    const char* Expected; // then at out/a.txt
    const char* Beside;   // at out/-korvane-a.txt; null: no such file
};

class NoLinkTest : public SourceSafetyTest, public testing::WithParamInterface<TNoLinkCase> {};

// No nameless files, no links, no flags for rename (FAT and exFAT through FUSE): every
// overwrite mode still writes whole texts and replaces only what it may.
TEST_P(NoLinkTest, EveryModeWorksWithoutLinks) {
    const TNoLinkCase& c = GetParam();
    FProject.Get().SetOption("IsOverwrite", c.IsOverwrite);
    FProject.Get().SetOption("DeleteSource", "True");
    Ops.Fail(TqmFsOp::CreateNameless, EOPNOTSUPP);
    Ops.Fail(TqmFsOp::NameNameless, EOPNOTSUPP);
    Ops.Fail(TqmFsOp::RenameNoReplace, EINVAL);
    Ops.Fail(TqmFsOp::Exchange, EINVAL);
    Ops.Fail(TqmFsOp::Link, EPERM);
    if (*c.Existing)
        FDir.Write("out/a.txt", c.Existing);
    const std::string source = FDir.Write("in/a.rtf", "{\\rtf1 new}");
    const auto items = Convert({source});
    ASSERT_EQ(items[0].Status, 1) << items[0].Message;
    EXPECT_EQ(ReadAll(FDir.Path("out/a.txt")), c.Expected);
    EXPECT_EQ(EntryExists(FDir.Path("out/-korvane-a.txt")), c.Beside != nullptr);
    if (c.Beside) {
        EXPECT_EQ(ReadAll(FDir.Path("out/-korvane-a.txt")), c.Beside);
    }
    // Skipped, the source stays; converted, it goes.
    EXPECT_EQ(FileExists(source), items[0].Message.empty());
    EXPECT_EQ(PrivateFiles("out"), 0u);
    EXPECT_EQ(PrivateFiles("in"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, NoLinkTest,
                         testing::Values(TNoLinkCase{"IntoAnEmptyFolder", "false", "", "new",
                                                     nullptr},
                                         TNoLinkCase{"Beside", "false", "old", "old", "new"},
                                         TNoLinkCase{"Skip", "skip", "old", "old", nullptr},
                                         TNoLinkCase{"Replace", "true", "old", "new", nullptr}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A name beside a long one may be too long itself: the message names the name that failed.
TEST_F(SourceSafetyTest, NameTooLongNamesTheNameThatFailed) {
    FProject.Get().SetOption("IsOverwrite", "false");
    const std::string stem(246, 'n');
    FDir.Write("out/" + stem + ".txt", "old");
    const auto items = Convert({FDir.Write("in/" + stem + ".rtf", "{\\rtf1 new}")});
    const std::string failed =
        "Cannot create file \"" + FDir.Path("out/-korvane-" + stem) + ".txt\". ";
    EXPECT_EQ(items[0].Message.substr(0, failed.size()), failed);
#ifndef _WIN32
    // Windows tells a path past its length limit as one not found.
    EXPECT_EQ(items[0].Message, failed + SystemReason(ENAMETOOLONG));
#endif
}

// A text that appeared after the run began is another writer's: it is never replaced.
TEST_F(SourceSafetyTest, TextWrittenDuringTheRunIsNotReplaced) {
    FProject.Get().SetOption("IsOverwrite", "true");
    FDir.MakeDir("out");
    const std::string source = FDir.Write("in/a.rtf", "{\\rtf1 mine}");
    Ops.Before(
        TqmFsOp::OpenRead, 1, [&](const std::string&) { FDir.Write("out/a.txt", "another run's"); },
        "a.rtf");
    const auto items = Convert({source});
    EXPECT_EQ(ReadAll(FDir.Path("out/a.txt")), "another run's");
    EXPECT_EQ(items[0].Message, FDir.Path("out/-korvane-a.txt"));
    EXPECT_EQ(ReadAll(items[0].Message), "mine");
}

// A flush that fails keeps the sources of the whole group, with the reason.
TEST_F(SourceSafetyTest, FailedFlushKeepsEverySourceOfTheGroup) {
    FProject.Get().SetOption("DeleteSource", "True");
    FProject.Get().SetOption("ThreadsCount", "1");
    Ops.Fail(TqmFsOp::SyncFs, EIO);
    const auto items =
        Convert({FDir.Write("in/a.rtf", "{\\rtf1 a}"), FDir.Write("in/b.rtf", "{\\rtf1 b}")});
    for (const TItem& item : items) {
        EXPECT_EQ(item.Status, 1);
        EXPECT_EQ(item.Kept, "its text could not be made durable: " + SystemReason(EIO));
        EXPECT_TRUE(FileExists(item.FileName));
    }
    EXPECT_EQ(ReadAll(FDir.Path("out/a.txt")), "a");
}

// A disk that fills up when the text is closed: the item fails, its source stays, and no
// partial text is left under any name.
TEST_F(SourceSafetyTest, FullDiskAtCloseKeepsTheSourceAndLeavesNoText) {
    FProject.Get().SetOption("DeleteSource", "True");
    Ops.Fail(TqmFsOp::CreateNameless, EOPNOTSUPP);
    // The first close is that of the file the run's start is stamped with.
    Ops.Fail(TqmFsOp::Close, ENOSPC, 2, 2, "");
    const std::string source = FDir.Write("in/a.rtf", "{\\rtf1 a}");
    const auto items = Convert({source});
    EXPECT_EQ(items[0].Status, 2);
    EXPECT_EQ(items[0].Message,
              "Cannot write file \"" + FDir.Path("out/a.txt") + "\". " + SystemReason(ENOSPC));
    EXPECT_TRUE(FileExists(source));
    EXPECT_FALSE(EntryExists(FDir.Path("out/a.txt")));
    EXPECT_EQ(PrivateFiles("out"), 0u);
}

// A disk that fills up while the text is written: the item fails saying so, its source stays,
// and no partial text is left under any name.
TEST_F(SourceSafetyTest, FullDiskWhileWritingKeepsTheSourceAndLeavesNoText) {
    FProject.Get().SetOption("DeleteSource", "True");
    Ops.Fail(TqmFsOp::Write, ENOSPC);
    const std::string source = FDir.Write("in/a.rtf", "{\\rtf1 a}");
    const auto items = Convert({source});
    EXPECT_EQ(items[0].Status, 2);
    EXPECT_EQ(items[0].Message,
              "Failed to Save Stream \"" + FDir.Path("out/a.txt") + "\". " + SystemReason(ENOSPC));
    EXPECT_TRUE(FileExists(source));
    EXPECT_FALSE(EntryExists(FDir.Path("out/a.txt")));
    EXPECT_EQ(PrivateFiles("out"), 0u);
}

// A target folder the file system refuses to make fails every item, naming the folder and the
// reason, and keeps every source.
TEST_F(SourceSafetyTest, RefusedTargetFolderFailsTheItemsAndKeepsTheirSources) {
    FProject.Get().SetOption("DeleteSource", "True");
    Ops.Fail(TqmFsOp::MakeFolder, EACCES, 1, INT_MAX, Native("/out"));
    const std::string source = FDir.Write("in/a.rtf", "{\\rtf1 a}");
    const auto items = Convert({source});
    EXPECT_EQ(items[0].Status, 2);
    EXPECT_EQ(items[0].Message,
              "Cannot create folder \"" + FDir.Path("out") + "\". " + SystemReason(EACCES));
    EXPECT_TRUE(FileExists(source));
    EXPECT_FALSE(EntryExists(FDir.Path("out")));
}
} // namespace
} // namespace lc::test
