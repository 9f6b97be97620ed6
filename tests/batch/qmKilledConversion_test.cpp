// A deleting run killed outright at each step of placing texts and removing sources: every
// source is still there, or its whole text is.
#include "BatchTestSupport.h"
#include "batch/qmKorvane.h"
#include "platform/qmFaultFileOps.h"
#include "support/qmTestSystem.h"

namespace lc::test {
namespace {

constexpr int kFiles = 40;

struct TKillCase {
    const char* Name;
    TqmFsOp Op; // the process dies just before this call ...
    int Nth;    // ... the Nth of its kind
};

class PosixKilledConversionTest : public testing::TestWithParam<TKillCase> {};

TEST_P(PosixKilledConversionTest, EverySourceStaysOrHasItsWholeText) {
    TScratch dir;
    for (int i = 0; i < kFiles; ++i)
        dir.Write("in/d" + std::to_string(i) + ".rtf", "{\\rtf1 text " + std::to_string(i) + "}");
    // The run, in a copy of this process that dies on cue; nothing of gtest runs there.
    std::optional<TqmProcess> child = TqmProcess::Fork([&] {
        TProjectScope project;
        project.Get().ConverterClass = [] { return std::make_unique<TqmKorvane>(); };
        project.Get().SetOption("DeleteSource", "True");
        project.Get().SetOption("ThreadsCount", "2");
        TqmFaultFileOps ops;
        ops.Before(GetParam().Op, GetParam().Nth,
                   [](const std::string&) { TqmProcess::KillSelf(); });
        const TqmFileOpsScope scope(ops);
        TqmBatch batch;
        batch.SetSource(dir.Path("in/*.rtf"), dir.Path("out/"), false);
        RunChain(batch, dir.Path("out/"));
        return 0;
    });
    if (!child)
        GTEST_SKIP() << "no copy of the test process to kill (Windows cannot copy a process)";
    ASSERT_EQ(child->Wait(), TqmProcess::kKilled)
        << "the run ended before the step it was to die at";
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "d" + std::to_string(i);
        const bool source = fs::exists(dir.Path("in/" + name + ".rtf"));
        const bool text = fs::exists(dir.Path("out/" + name + ".txt"));
        if (text) {
            EXPECT_EQ(ReadAll(dir.Path("out/" + name + ".txt")), "text " + std::to_string(i));
        }
        // A source moved aside under its private name when the run died is still there.
        bool aside = false;
        for (const auto& e : fs::directory_iterator(dir.Path("in")))
            aside = aside || (e.path().filename().string().starts_with(".lumetra-") &&
                              ReadAll(e.path().string()).find(" " + std::to_string(i) + "}") !=
                                  std::string::npos);
        EXPECT_TRUE(source || aside || text) << name << " lost";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PosixKilledConversionTest,
    testing::Values(TKillCase{"WhilePlacingTexts", TqmFsOp::NameNameless, 20},
                    TKillCase{"BeforeTheFlush", TqmFsOp::SyncFs, 1},
                    TKillCase{"WhileMovingSourcesAside", TqmFsOp::RenameNoReplace, 10},
                    TKillCase{"BeforeRemovingAMovedSource", TqmFsOp::Unlink, 5}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lc::test
