// Target files: exact bytes in a Western code page, new files, failures and read errors.
#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"
#include "rtf/qmFileTextSink.h"
#include "rtf/qmRtfConvert.h"
#include "support/qmTestSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>
#include <vector>

namespace fs = std::filesystem;
using lc::rtf::TqmFileTextSink;

namespace {

// Gives each test an empty folder and removes it afterwards. The process id in its name keeps test
// programs that run at the same time apart.
class FileTextSinkTest : public testing::Test {
protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() / ("rtf_sink_" + std::to_string(::getpid()));
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }

    // Converts `bytes` into a file written in CP1252 and gives the file's bytes.
    std::string ConvertTo1252(const std::string& bytes) {
        const std::string path = (FDir / "out.txt").string();
        std::istringstream in(bytes);
        TqmFileTextSink sink(path, "CP1252");
        lc::rtf::ConvertDocument(in, sink);
        // The file is read back while the sink still exists, so Close must have written everything
        // out first.
        sink.Close();
        return lc::ReadFileBytes(path);
    }

    fs::path FDir;
};

TEST_F(FileTextSinkTest, HelloWorldByteForByte) {
    EXPECT_EQ(ConvertTo1252("{\\rtf1\\ansi Hello\\par World\\par}"), "Hello\r\nWorld");
}

TEST_F(FileTextSinkTest, ChineseOnWesternCodePageGivesQuestionMarks) {
    EXPECT_EQ(ConvertTo1252("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 "
                            "SimSun;}{\\f1\\fcharset0 Arial;}}\\f0 "
                            "\\'d6\\'d0\\'ce\\'c4 {\\f1 caf\\'e9}\\par}"),
              "?? caf\xE9");
    EXPECT_EQ(ConvertTo1252("{\\rtf1\\ansi\\uc1\\u20013?\\u25991?\\par}"), "??");
}

TEST_F(FileTextSinkTest, SystemCodePageOfAWesternLocale) {
    // A real CP1252 locale, built for the test, drives the sink's default charset.
    const fs::path locales = FDir / "locales";
    fs::create_directories(locales);
    const auto made = lc::test::ProgramOutput(
        {"localedef", "-i", "en_US", "-f", "CP1252", (locales / "en_US.CP1252").string()});
    if ((!made || made->ExitCode != 0) && !fs::exists(locales / "en_US.CP1252"))
        GTEST_SKIP() << "localedef cannot build en_US.CP1252 here";
    lc::test::SetEnv("LOCPATH", locales.string());
    lc::test::SetEnv("LC_ALL", "en_US.CP1252");
    lc::InitSystemLocale();
    const std::string charset = lc::SystemCharset();
    const std::string path = (FDir / "out.txt").string();
    {
        std::istringstream in("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 "
                              "\\'d6\\'d0\\'ce\\'c4\\par caf\\u233?\\par}");
        TqmFileTextSink sink(path);
        lc::rtf::ConvertDocument(in, sink);
        sink.Close();
    }
    lc::test::SetEnv("LC_ALL", "C");
    lc::test::UnsetEnv("LOCPATH");
    lc::InitSystemLocale();
    EXPECT_EQ(charset, "CP1252");
    EXPECT_EQ(lc::ReadFileBytes(path), "??\r\ncaf\xE9");
}

TEST_F(FileTextSinkTest, PlainTextNamedRtfGetsCrLf) {
    const std::string path = (FDir / "a.rtf").string();
    lc::WriteFileBytes(path, "line1\nline2\ncaf\xE9\n");
    std::ifstream in(path, std::ios::binary);
    // A separate target, since the source is still open for reading while the sink writes.
    const std::string target = (FDir / "a.txt").string();
    TqmFileTextSink sink(target, "CP1252");
    // A Western system reads bytes without a mark in its own code page.
    lc::rtf::ConvertDocument(in, sink);
    sink.Close();
    // The test process runs in the C locale (UTF-8), so the lone E9 is not text there.
    EXPECT_EQ(lc::ReadFileBytes(target), "line1\r\nline2\r\ncaf?\r\n");
}

TEST_F(FileTextSinkTest, EmptyDocumentReplacesFileWithZeroBytes) {
    const std::string path = (FDir / "out.txt").string();
    // The longer old content would show through if the file were not cut to zero when nothing is
    // written.
    lc::WriteFileBytes(path, "old content");
    EXPECT_EQ(ConvertTo1252("{\\rtf1\\ansi\\par}"), "");
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(FileTextSinkTest, CannotCreateGivesTheSystemReason) {
    // The parent folder does not exist, and the constructor itself must report that, before a
    // single Write.
    const std::string path = (FDir / "missing" / "out.txt").string();
    try {
        TqmFileTextSink sink(path);
        FAIL() << "no error";
    } catch (const lc::EFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". No such file or directory");
    }
}

TEST_F(FileTextSinkTest, SequenceSplitAcrossWritesStaysOneCharacter) {
    const std::string path = (FDir / "out.txt").string();
    TqmFileTextSink sink(path, "CP1252");
    // C3 is only the first half of a character. The sink has to hold it until A9 arrives, and
    // likewise E2 82 until AC completes the euro sign, byte 80 in CP1252.
    sink.Write("caf\xC3");
    sink.Write("\xA9 \xE2\x82");
    sink.Write("\xAC");
    sink.Close();
    EXPECT_EQ(lc::ReadFileBytes(path), "caf\xE9 \x80");
}

// A stream whose reads fail, as a disk error would.
class TqmFailingBuffer : public std::streambuf {
protected:
    // The stream catches this exception and sets its bad bit, so the converter must tell that
    // state from a normal end of data.
    int_type underflow() override { throw std::ios_base::failure("read error"); }
};

TEST_F(FileTextSinkTest, ReadErrorIsFailedToLoadStream) {
    TqmFailingBuffer buffer;
    std::istream in(&buffer);
    TqmFileTextSink sink((FDir / "out.txt").string(), "CP1252");
    try {
        lc::rtf::ConvertDocument(in, sink);
        FAIL() << "no error";
    } catch (const lc::rtf::ELoadError& e) {
        EXPECT_STREQ(e.what(), "Failed to Load Stream");
    }
}

// Text is gathered into blocks before it goes to the file: pieces that end just short of a
// block, fill one exactly, or are larger than one all arrive whole and in order, also when a
// character is cut between two of them.
TEST_F(FileTextSinkTest, PiecesAroundTheBlockSizeArriveWholeAndInOrder) {
    const size_t block = 64 * 1024;
    const std::vector<size_t> sizes = {1, block - 2, 1, block, 3 * block + 5, 7, block - 1};
    for (const char* charset : {"UTF-8", "CP1252"}) {
        SCOPED_TRACE(charset);
        const std::string path = (FDir / "blocks.txt").string();
        std::string expected;
        {
            TqmFileTextSink sink(path, charset);
            char fill = 'a';
            for (const size_t size : sizes) {
                const std::string piece(size, fill++);
                sink.Write(piece);
                expected += piece;
            }
            // "é" cut between two writes.
            sink.Write("\xC3");
            sink.Write("\xA9!");
            expected += std::string(charset) == "UTF-8" ? "\xC3\xA9!" : "\xE9!";
            sink.Close();
        }
        EXPECT_EQ(lc::ReadFileBytes(path), expected);
    }
}

} // namespace
