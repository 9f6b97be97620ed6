// The streamed log: escaped control characters, lines written at once, and its errors.
#include "platform/qmFileSystem.h"
#include "platform/qmLineLog.h"
#include "support/qmTestSystem.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lc {
namespace {

// Tests the log from single entries to whole files. EscapeControls turns control characters into
// visible text, and TqmLineLog writes each entry through to disk with CR LF at its end on every
// system. The log opens its file when constructed, follows its path through rotations, and throws
// EFileError if the file cannot be made.
struct TEscapeCase {
    const char* Name;
    std::string Text;
    std::string Expected;
};

class EscapeControlsTest : public testing::TestWithParam<TEscapeCase> {};

TEST_P(EscapeControlsTest, KeepsEachEntryOnOneVisibleLine) {
    EXPECT_EQ(EscapeControls(GetParam().Text), GetParam().Expected);
}

// Each control byte becomes "\x" and two capital hex digits, so CR LF gives "\x0D\x0A" and
// "Success => x" cannot start a line of its own. Bytes from 80 up stay, which keeps UTF-8
// readable. The explicit length 6 carries the text past its zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeControlsTest,
    testing::Values(TEscapeCase{"Plain", "/a/b c.rtf", "/a/b c.rtf"},
                    TEscapeCase{"CrLf", "a\r\nSuccess => x", "a\\x0D\\x0ASuccess => x"},
                    TEscapeCase{"TabNulDel", std::string("a\tb\0c\x7f", 6), "a\\x09b\\x00c\\x7F"},
                    TEscapeCase{"Utf8Stays", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.Name); });

// However a log rotation leaves the name (moved away, deleted, emptied in place), the next
// line is in the file the name names; what was moved away keeps what it had.
TEST(LineLogTest, NextLineGoesToTheFileUnderTheNameAfterARotation) {
    namespace fs = std::filesystem;
    // The process number keeps test runs at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("lc-rotate-" + std::to_string(test::ProcessId()));
    fs::create_directories(dir);
    const std::string path = (dir / "run.log").string();
    const std::string moved = (dir / "run.log.1").string();
    // This one log stays open through all the steps below; the file is moved, deleted and emptied
    // under it.
    TqmLineLog log(path);
    log.Append("one");
    fs::rename(path, moved);
    log.Append("two");
    EXPECT_EQ(ReadFileBytes(moved), "one\r\n");
    EXPECT_EQ(ReadFileBytes(path), "two\r\n");
    fs::remove(path);
    log.Append("three");
    EXPECT_EQ(ReadFileBytes(path), "three\r\n");
    fs::resize_file(path, 0); // copytruncate
    // After the emptying, the line must land at the new end. Written at the old offset, it would
    // follow seven zero bytes.
    log.Append("four");
    EXPECT_EQ(ReadFileBytes(path), "four\r\n");
    fs::rename(path, moved);
    // Reopening makes the new file at once, before any line is written, so the name exists though
    // it is empty.
    log.Reopen();
    EXPECT_EQ(ReadFileBytes(path), "");
    fs::remove_all(dir);
}

TEST(LineLogTest, EachLineIsInTheFileAsSoonAsItIsAppended) {
    const std::string path = std::filesystem::temp_directory_path() /
                             ("lc-log-" + std::to_string(test::ProcessId()) + ".log");
    {
        TqmLineLog log(path);
        EXPECT_EQ(ReadFileBytes(path), "");
        log.Append("one");
        EXPECT_EQ(ReadFileBytes(path), "one\r\n");
        // One call gives one line: the line feed inside the text is escaped, and only the ending
        // is a real line break.
        log.Append("two\nthree");
        EXPECT_EQ(ReadFileBytes(path), "one\r\ntwo\\x0Athree\r\n");
    }
    std::filesystem::remove(path);
}

TEST(LineLogTest, LogThatCannotBeCreatedSaysWhyAtOnce) {
    const std::string path = "/nonexistent-folder-of-lc/run.log";
    try {
        // The failure must come from the constructor, so a run learns of it before its first
        // entry.
        TqmLineLog log(path);
        FAIL() << "created";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". " + SystemReason(ENOENT));
    }
}

} // namespace
} // namespace lc
