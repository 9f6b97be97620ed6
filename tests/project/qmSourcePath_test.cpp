// A folder as a Source stands for the product's files in it; anything else stays as it is.
#include "TestFolder.h"
#include "platform/qmFileSystem.h"
#include "platform/qmPaths.h"
#include "project/qmSourcePath.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace lc;

namespace {

struct SourceCase {
    const char* name;
    const char* source; // inside the test folder, which holds docs/ and docs/a.rtf
    const char* result; // inside the test folder, '|' the system's delimiter; "=" for the source
                        // unchanged
};

class SourceWithMaskTest : public ::testing::TestWithParam<SourceCase> {
protected:
    test::TestFolder dir;
};

TEST_P(SourceWithMaskTest, AddsTheMaskToFoldersOnly) {
    ForceDirectories(dir.Path() + "docs");
    WriteFileBytes(dir.Path() + "docs/a.rtf", "{\\rtf1 a}");
    const std::string source = dir.Path() + GetParam().source;
    std::string result = GetParam().result;
    std::replace(result.begin(), result.end(), '|', kPathDelimiter);
    const std::string expected = result == "=" ? source : dir.Path() + result;
    EXPECT_EQ(SourceWithMask(source, "*.rtf"), expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceWithMaskTest,
                         ::testing::Values(SourceCase{"Folder", "docs", "docs|*.rtf"},
                                           SourceCase{"FolderWithDelimiter", "docs/", "docs/*.rtf"},
                                           SourceCase{"Mask", "docs/*.rtf", "="},
                                           SourceCase{"File", "docs/a.rtf", "="},
                                           SourceCase{"Missing", "nothing", "="}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SourceWithMaskEdgeTest, LeavesEmptyTextsAndWebAddressesAlone) {
    EXPECT_EQ(SourceWithMask("", "*.rtf"), "");
    EXPECT_EQ(SourceWithMask("http://example.com/", "*.rtf"), "http://example.com/");
    EXPECT_EQ(SourceWithMask("/", ""), "/");
}

} // namespace
