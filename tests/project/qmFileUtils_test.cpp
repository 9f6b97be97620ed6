// Raw text files as UTF-16 code units, and MS-DOS file times.
#include "TestFolder.h"
#include "platform/qmFileSystem.h"
#include "project/qmFileUtils.h"
#include "support/qmTestSystem.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

using namespace lc;

namespace {

// Checks TqmFileUtils on real files in a scratch folder. Texts are written and read back at one or
// two bytes a unit, and the raw bytes are compared as well, so that a mistake made alike in both
// directions shows. The link and failure tests expect EFileError where a path cannot be used, and
// a linked file to keep its content. The time tests stamp an entry through SetWriteTime first and
// then compare the packed MS-DOS value.
class FileUtilsTest : public ::testing::Test {
protected:
    std::string At(const std::string& name) const { return dir.Path() + name; }
    test::TestFolder dir;
};

TEST_F(FileUtilsTest, RoundTripKeepsEveryCodeUnit) {
    // Seven units: A, U+00E9, U+4E2D, the two surrogates of U+1F600, a NUL and z. The count keeps
    // the text from ending at the NUL.
    const std::u16string text(u"A\u00E9\u4E2D\U0001F600\u0000z", 7);
    TqmFileUtils::WriteText(At("t.ext"), text, 2, false);
    // The low byte comes first: U+4E2D is stored as 2D 4E, and the pair D83D DE00 as 3D D8 00 DE.
    // Seven units make 14 bytes.
    EXPECT_EQ(ReadFileBytes(At("t.ext")),
              std::string("A\0\xE9\0\x2D\x4E\x3D\xD8\x00\xDE\0\0z\0", 14));
    EXPECT_EQ(TqmFileUtils::ReadText(At("t.ext"), 2), text);
}

TEST_F(FileUtilsTest, ReadingDropsAnOddTrailingByteAndGivesEmptyForEmptyFiles) {
    WriteFileBytes(At("odd"), "abc");
    // 'a' is 0x61 and 'b' is 0x62, which make the unit 0x6261; the "c" has no partner and is
    // dropped.
    EXPECT_EQ(TqmFileUtils::ReadText(At("odd"), 2), u"\u6261");
    WriteFileBytes(At("empty"), "");
    EXPECT_EQ(TqmFileUtils::ReadText(At("empty"), 2), u"");
}

TEST_F(FileUtilsTest, SingleByteCharactersWidenAndNarrow) {
    // One byte a character keeps only the low byte, so U+0141 is stored as 0x41 and comes back as
    // "A". Only units up to U+00FF survive the round trip.
    TqmFileUtils::WriteText(At("one"), u"a\u00FF\u0141", 1, false);
    EXPECT_EQ(ReadFileBytes(At("one")), "a\xFF\x41");
    EXPECT_EQ(TqmFileUtils::ReadText(At("one"), 1), u"a\u00FF\u0041");
}

TEST_F(FileUtilsTest, EmptyTextCreatesFoldersAndAnEmptyFile) {
    const std::string path = At("a/b/c.ext");
    // Neither "a" nor "a/b" exists yet; the call has to make both, even with nothing to write.
    TqmFileUtils::WriteText(path, u"", 2, false);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST_F(FileUtilsTest, ExistingFileIsReplacedWholeAndKeepsItsMode) {
    const std::string path = At("keep.ext");
    WriteFileBytes(path, "old content");
    // Windows has no mode to keep.
    const bool modes = !test::SetPermissions(path, 0600);

    TqmFileUtils::WriteText(path, u"", 2, false);
    EXPECT_EQ(ReadFileBytes(path), "");
    // The last argument adds to the file: "ab" and then "c" read back as "abc".
    TqmFileUtils::WriteText(path, u"ab", 2, true);
    TqmFileUtils::WriteText(path, u"c", 2, true);
    EXPECT_EQ(TqmFileUtils::ReadText(path, 2), u"abc");
    // A shorter text written in place leaves nothing of the longer one behind.
    TqmFileUtils::WriteText(path, u"x", 2, false);
    EXPECT_EQ(TqmFileUtils::ReadText(path, 2), u"x");

    if (modes) {
        // The mode has to outlast writing anew as well as appending.
        EXPECT_EQ(test::Permissions(path), 0600u);
    }
}

TEST_F(FileUtilsTest, LinkAtThePathIsReplacedNotWrittenThrough) {
    const std::string victim = At("victim");
    WriteFileBytes(victim, "keep");
    if (const std::optional<std::string> why = test::MakeLink(victim, At("side.ext")))
        GTEST_SKIP() << "no link here: " << *why;
    TqmFileUtils::WriteText(At("side.ext"), u"x", 2, false);
    EXPECT_EQ(ReadFileBytes(victim), "keep");
    EXPECT_EQ(TqmFileUtils::ReadText(At("side.ext"), 2), u"x");
    ASSERT_EQ(test::MakeLink(victim, At("link.ext")), std::nullopt);
    // Appending does not replace the link as writing anew does, but refuses it, so nothing is
    // added to the victim.
    EXPECT_THROW(TqmFileUtils::WriteText(At("link.ext"), u"x", 2, true), EFileError);
    EXPECT_EQ(ReadFileBytes(victim), "keep");
}

TEST_F(FileUtilsTest, FailuresReachTheCaller) {
    EXPECT_THROW(TqmFileUtils::ReadText(At("missing"), 2), EFileError);
    std::filesystem::create_directory(At("folder"));
    EXPECT_THROW(TqmFileUtils::WriteText(At("folder"), u"x", 2, false), EFileError);
    WriteFileBytes(At("file"), "");
    // "file" is a plain file, so the folder this path needs cannot be made.
    EXPECT_THROW(TqmFileUtils::WriteText(At("file/inside"), u"x", 2, false), EFileError);
}

// Seconds since 1970 of a UTC calendar time.
std::int64_t Utc(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year(year) / month / day};
    // Dividing by one second turns the duration into a plain number: one second past midnight on 2
    // January 1970 gives 86401.
    return (date.time_since_epoch() + hours(hour) + minutes(minute) + seconds(second)) / 1s;
}

bool SetWriteTime(const std::string& path, std::int64_t seconds) {
    return test::SetFileTimes(path, {seconds, 0}, test::TqmStamp{seconds, 0});
}

struct DosCase {
    const char* name;
    int year, month, day, hour, minute, second;
    // From the top bit down: years since 1980, month, day, hour, minute and half the seconds; -1
    // if the year does not fit.
    std::int32_t expected;
};

class DosTimeTest : public FileUtilsTest, public ::testing::WithParamInterface<DosCase> {};

TEST_P(DosTimeTest, EncodesTheWriteTimeInUtc) {
    const DosCase& c = GetParam();
    WriteFileBytes(At("f"), "");
    if (!SetWriteTime(At("f"), Utc(c.year, c.month, c.day, c.hour, c.minute, c.second)))
        GTEST_SKIP() << "the file system cannot hold this time";
    // The second argument asks for the creation time instead of the write time, the third for UTC
    // instead of local time.
    EXPECT_EQ(TqmFileUtils::GetFileDosTime(At("f"), false, true), c.expected);
}

// 31 seconds are stored as 15, since the field counts pairs of seconds. From 2044 on the year
// field is 64 or more and sets the sign bit, so a negative result other than -1 is a valid time.
INSTANTIATE_TEST_SUITE_P(
    Times, DosTimeTest,
    ::testing::Values(DosCase{"OddSecondsRoundDown", 2020, 6, 15, 13, 45, 31,
                              (40 << 25) | (6 << 21) | (15 << 16) | (13 << 11) | (45 << 5) | 15},
                      DosCase{"FirstDosSecond", 1980, 1, 1, 0, 0, 0, (1 << 21) | (1 << 16)},
                      DosCase{"TopBitSetFrom2044", 2107, 12, 31, 23, 59, 59,
                              static_cast<std::int32_t>(0xFF9FBF7Du)},
                      DosCase{"Before1980", 1979, 12, 31, 23, 59, 59, -1},
                      DosCase{"After2107", 2108, 1, 1, 0, 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileUtilsTest, LocalTimeFollowsTheTimeZone) {
    // The sign in TZ is what must be added to local time to reach UTC, hence the minus for a zone
    // in the east.
    const test::TqmEnvScope zone("TZ", "XYZ-3"); // three hours east of UTC, no summer time
    ::tzset();
    WriteFileBytes(At("f"), "");
    ASSERT_TRUE(SetWriteTime(At("f"), Utc(2020, 6, 15, 13, 45, 30)));
    // 13:45 UTC is 16:45 in this zone, so only the hour differs from the UTC value.
    EXPECT_EQ(TqmFileUtils::GetFileDosTime(At("f"), false, false),
              (40 << 25) | (6 << 21) | (15 << 16) | (16 << 11) | (45 << 5) | 15);
    // The scope object still lives here, so the variable is removed by hand before the C library
    // reads the zone again.
    test::UnsetEnv("TZ");
    ::tzset();
}

TEST_F(FileUtilsTest, FolderGivesItsOwnTime) {
    const std::string folder = At("sub");
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder + "/inner", "");
    ASSERT_TRUE(SetWriteTime(folder + "/inner", Utc(2001, 1, 1, 0, 0, 0)));
    // Stamped last, because creating the inner file changes the folder's own write time.
    ASSERT_TRUE(SetWriteTime(folder, Utc(2010, 3, 4, 5, 6, 8)));
    EXPECT_EQ(TqmFileUtils::GetFileDosTime(folder, false, true),
              (30 << 25) | (3 << 21) | (4 << 16) | (5 << 11) | (6 << 5) | 4);
}

TEST_F(FileUtilsTest, MissingEntryGivesMinusOneAndCreationTimeExists) {
    EXPECT_EQ(TqmFileUtils::GetFileDosTime(At("missing"), false, false), -1);
    EXPECT_EQ(TqmFileUtils::GetFileDosTime("", true, true), -1);
    WriteFileBytes(At("new"), "");
    // The test does not set a creation time, so it can only ask that there is one.
    EXPECT_NE(TqmFileUtils::GetFileDosTime(At("new"), true, true), -1);
}

} // namespace
