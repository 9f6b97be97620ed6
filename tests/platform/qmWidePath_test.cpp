// How a path reaches Windows' wide API: as written while it is short, absolute and normalised
// in the \\?\ form once it would pass MAX_PATH (the form turns off the system's own handling
// of ".", ".." and "/", so they must be gone before it is given).
#include "platform/win/qmWinFiles.h"

#include <gtest/gtest.h>
#include <string>

namespace lc {
namespace {

struct TqmPathCase {
    const char* Name;
    std::string Path;
    std::wstring Wide;
};

// 20 parts of 15 characters: 300, past the limit wherever it starts.
const std::string kDeep = [] {
    std::string deep;
    for (int i = 0; i < 20; ++i)
        deep += "part-of-a-path\\";
    return deep;
}();
const std::wstring kWideDeep(kDeep.begin(), kDeep.end());

std::wstring CurrentFolder() {
    std::wstring folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    if (folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

class WidePathTest : public testing::TestWithParam<TqmPathCase> {};

TEST_P(WidePathTest, TakesTheFormTheSystemReadsAsMeant) {
    EXPECT_EQ(WidePath(GetParam().Path), GetParam().Wide);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidePathTest,
    testing::Values(TqmPathCase{"ShortAsWritten", "C:/docs/../a b.rtf", L"C:/docs/../a b.rtf"},
                    TqmPathCase{"ShortRelativeAsWritten", "a.rtf", L"a.rtf"},
                    TqmPathCase{"EmptyIsTheCurrentFolder", "", L"."},
                    TqmPathCase{"NotUtf8GivesNoPath", "C:\\\xff.rtf", L""},
                    TqmPathCase{"LongDrivePath", "C:\\" + kDeep + "a.rtf",
                                L"\\\\?\\C:\\" + kWideDeep + L"a.rtf"},
                    TqmPathCase{"LongWithDotsAndSlashes", "C:/" + kDeep + "x/./y/../../b.rtf",
                                L"\\\\?\\C:\\" + kWideDeep + L"b.rtf"},
                    TqmPathCase{"LongOnAShare", "\\\\server\\share\\" + kDeep + "c.rtf",
                                L"\\\\?\\UNC\\server\\share\\" + kWideDeep + L"c.rtf"},
                    TqmPathCase{"LongAlreadyLifted", "\\\\?\\C:\\" + kDeep + "x\\..",
                                L"\\\\?\\C:\\" + kWideDeep + L"x\\.."},
                    TqmPathCase{"LongRelative", kDeep + "d.rtf",
                                L"\\\\?\\" + CurrentFolder() + kWideDeep + L"d.rtf"}),
    [](const testing::TestParamInfo<TqmPathCase>& info) { return std::string(info.param.Name); });

TEST(OrdinaryPathTest, ShownPathsKeepTheOrdinaryForm) {
    EXPECT_EQ(OrdinaryPath(L"\\\\?\\C:\\docs\\a.txt"), "C:\\docs\\a.txt");
    EXPECT_EQ(OrdinaryPath(L"\\\\?\\UNC\\server\\share\\a.txt"), "\\\\server\\share\\a.txt");
    EXPECT_EQ(OrdinaryPath(L"C:\\docs\\a.txt"), "C:\\docs\\a.txt");
    EXPECT_EQ(LongWidePath("C:\\docs\\a.txt"), L"\\\\?\\C:\\docs\\a.txt");
}

} // namespace
} // namespace lc
