// A file put in place whole: nameless where the file system allows it and named elsewhere,
// both ways through the same cases.
#include "platform/qmFileSystem.h"
#include "platform/qmTempFile.h"
#include "support/qmTestSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lc {
namespace {

namespace fs = std::filesystem;

// Runs one test body over every pairing of the nameless-file switch with a TTempCase row, so both
// ways of writing must leave the same visible result. A row says what stands at the target name
// beforehand and which placing call follows the writing. The fixture first sets the switch and
// makes an empty folder; the body then writes, closes and places, lets the writer go out of scope,
// and looks at the folder last. The switch outlives a single test, so the fixture turns it on
// again after each one.
enum class EqmBefore { Nothing, File, Link };
// Not closes the written file but calls neither placing method, so the writer's end alone decides
// what is left.
enum class EqmPlace { New, Replacing, Not };

struct TTempCase {
    const char* Name;
    EqmBefore Before;
    EqmPlace Place;
    // Compared only in rows with EqmPlace::New.
    bool Placed;          // PlaceNew's answer
    // Read through a link that is still there, so NewOnALink expects the text of the file the link
    // leads to.
    std::string Expected; // what "a.txt" holds afterwards; empty: no such entry
};

class TempFileTest : public testing::TestWithParam<std::tuple<bool, TTempCase>> {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        FDir = fs::temp_directory_path() / ("lc-temp-" + std::to_string(test::ProcessId()));
        fs::remove_all(FDir);
        fs::create_directories(FDir);
        AllowNamelessTempFiles(std::get<0>(GetParam()));
    }
    void TearDown() override {
        AllowNamelessTempFiles(true);
        fs::remove_all(FDir);
    }
    fs::path FDir;
};

TEST_P(TempFileTest, PlacesTheWholeTextOrLeavesNothing) {
    const TTempCase& c = std::get<1>(GetParam());
    const std::string folder = FDir.string() + "/";
    const std::string target = folder + "a.txt";
    const std::string outside = folder + "outside.txt";
    if (c.Before == EqmBefore::File)
        WriteFileBytes(target, "old");
    if (c.Before == EqmBefore::Link) {
        WriteFileBytes(outside, "outside");
        fs::create_symlink(outside, target);
    }
    {
        // The block ends the writer's life before the checks, so they see the folder as its
        // destructor leaves it.
        TqmTempFile file(folder, target, 0640);
        file.Write("new text");
        file.Close();
        if (c.Place == EqmPlace::New) {
            EXPECT_EQ(file.PlaceNew(target), c.Placed);
        } else if (c.Place == EqmPlace::Replacing) {
            file.PlaceReplacing(target);
        }
    }
    // symlink_status looks at the entry itself, so even a link that leads nowhere would count as
    // present.
    EXPECT_EQ(fs::exists(fs::symlink_status(target)) ? ReadFileBytes(target) : "", c.Expected);
    if (c.Before == EqmBefore::Link) {
        // A link at the name is replaced or left, never written through.
        EXPECT_EQ(ReadFileBytes(outside), "outside");
        EXPECT_EQ(fs::is_symlink(target), c.Place != EqmPlace::Replacing);
    }
    if (c.Expected == "new text") {
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // The mask can only be read by setting it, so it is put back at once. With a mask of 077
        // the expected mode is 0600, with 022 it stays 0640.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(st.st_mode & 0777, 0640 & ~mask);
    }
    // Nothing of the writing is left beside the texts.
    size_t entries = 0;
    // A leftover temporary name adds 100, which no expected count can match, as that is 2 at most:
    // "outside.txt" and "a.txt" in ReplacingALink.
    for (const auto& entry : fs::directory_iterator(FDir))
        entries += entry.path().filename().string().starts_with(".lumetra-") ? 100 : 1;
    EXPECT_EQ(entries, (c.Before == EqmBefore::Link ? 1u : 0u) + (c.Expected.empty() ? 0u : 1u));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TempFileTest,
    testing::Combine(
        testing::Bool(),
        testing::Values(
            TTempCase{"NewOnAFreeName", EqmBefore::Nothing, EqmPlace::New, true, "new text"},
            TTempCase{"NewOnATakenName", EqmBefore::File, EqmPlace::New, false, "old"},
            TTempCase{"NewOnALink", EqmBefore::Link, EqmPlace::New, false, "outside"},
            TTempCase{"ReplacingAFreeName", EqmBefore::Nothing, EqmPlace::Replacing, true,
                      "new text"},
            TTempCase{"ReplacingAFile", EqmBefore::File, EqmPlace::Replacing, true, "new text"},
            TTempCase{"ReplacingALink", EqmBefore::Link, EqmPlace::Replacing, true, "new text"},
            TTempCase{"NeverPlaced", EqmBefore::Nothing, EqmPlace::Not, false, ""})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) ? "Nameless" : "Named") +
               std::get<1>(info.param).Name;
    });

} // namespace
} // namespace lc
