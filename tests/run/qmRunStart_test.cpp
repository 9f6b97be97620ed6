// The start of a run as every front end makes it: the options checked, the log placed and
// opened.
#include "../batch/BatchTestSupport.h"
#include "platform/qmFileSystem.h"
#include "run/qmLogPlacement.h"
#include "run/qmRunStart.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lc::test {
namespace {

class RunStartTest : public testing::Test {
protected:
    TProjectScope FProject;
    TScratch FIn;
    TScratch FOut;
};

TEST_F(RunStartTest, LogThatIsADocumentOfTheRunIsNeitherOpenedNorEmptied) {
    const std::string document = FIn.Write("a.rtf", "{\\rtf1 kept}");
    const TqmRunPlan plan{FIn.Dir() + "*.rtf", {}, FOut.Dir(), false};
    EXPECT_THROW(OpenRunLog(document, TqmLogStyle::Console, {plan}), ERunRefused);
    EXPECT_EQ(ReadAll(document), "{\\rtf1 kept}");
    // The same run may log beside its documents under another name; no log is none.
    const std::unique_ptr<TqmRunLog> log =
        OpenRunLog(FIn.Path("run.log"), TqmLogStyle::Console, {plan});
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(FileExists(FIn.Path("run.log")));
    EXPECT_EQ(OpenRunLog("", TqmLogStyle::Console, {plan}), nullptr);
    EXPECT_THROW(OpenRunLog(FIn.Path("no/such/run.log"), TqmLogStyle::Console, {plan}),
                 std::exception);
}

struct TRefusal {
    const char* Name;
    const char* Option;
    const char* Value;
    const char* Says; // what() begins so; empty: the options are taken
};

class OptionsCheckTest : public testing::TestWithParam<TRefusal> {
protected:
    TProjectScope FProject;
};

// The parts are what lumetra-convert words its own refusal from, so each must match what().
TEST_P(OptionsCheckTest, RefusalNamesTheOptionItsValueAndWhy) {
    const TRefusal& row = GetParam();
    FProject.Get().SetOption(row.Option, row.Value);
    if (*row.Says == '\0') {
        EXPECT_NO_THROW(CheckRunOptions());
        return;
    }
    try {
        CheckRunOptions();
        FAIL() << "taken";
    } catch (const EOptionRefused& refused) {
        const std::string what = refused.what();
        EXPECT_TRUE(what.starts_with(row.Says)) << what;
        EXPECT_EQ(refused.Option, row.Option);
        EXPECT_EQ(refused.Value, row.Value);
        EXPECT_FALSE(refused.Reason.empty());
        EXPECT_TRUE(what.ends_with(refused.Reason)) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OptionsCheckTest,
    testing::Values(TRefusal{"Filter", "RegExt", "(", "The RegExt pattern \"(\" is not valid: "},
                    TRefusal{"GoodFilter", "RegExt", "b\\.rtf$", ""},
                    TRefusal{"SuffixWithAFolder", "RenameSource", ".done/x",
                             "The RenameSource suffix \".done/x\" holds a path separator"},
                    TRefusal{"Suffix", "RenameSource", ".done", ""}),
    [](const testing::TestParamInfo<TRefusal>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace lc::test
