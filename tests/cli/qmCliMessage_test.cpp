// The core's failure messages reworded for standard error: the verb, the path that failed and
// the reason, whatever the path holds.
#include "cli/qmCliMessage.h"

#include <gtest/gtest.h>

namespace {

// Each case gives FailureText a message as the core words it and the line expected on standard
// error. Messages of a known form become a verb, the quoted path and the reason, while others are
// put after the name of the source.
struct MessageCase {
    const char* Name;
    std::string Message;
    std::string Said;
};

class FailureTextTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FailureTextTest, NamesWhatFailedAndWhy) {
    // Only the last case shows "in/a.rtf" in its result. The others name the path held in the
    // message, or none for standard output.
    EXPECT_EQ(lc::cli::FailureText("in/a.rtf", GetParam().Message), GetParam().Said);
}

// The path ends at the last quote, full stop and space, not the first: in PathHoldingTheSeparator
// it is `x". y/a.txt`, and the reason starts at "No space". Control characters are escaped both in
// paths and in free text, so neither can break the line or drive the terminal.
INSTANTIATE_TEST_SUITE_P(
    Messages, FailureTextTest,
    ::testing::Values(
        MessageCase{"Create", "Cannot create file \"out/a.txt\". Permission denied",
                    "cannot create 'out/a.txt': Permission denied"},
        MessageCase{"Folder", "Cannot create folder \"out/x\". Not a directory",
                    "cannot create directory 'out/x': Not a directory"},
        MessageCase{"Write", "Failed to Save Stream \"out/a.txt\". No space left on device",
                    "cannot write 'out/a.txt': No space left on device"},
        // The path may hold the words that end it; the reason never does.
        MessageCase{"PathHoldingTheSeparator",
                    "Cannot create file \"x\". y/a.txt\". No space left on device",
                    "cannot create 'x\". y/a.txt': No space left on device"},
        MessageCase{"ControlsInThePath", "Cannot open folder \"a\nb\". Permission denied",
                    "cannot open directory 'a'$'\\n''b': Permission denied"},
        MessageCase{"OwnReasonLosesItsFullStop",
                    "Cannot open file \"/dev/zero\". It is not a regular file.",
                    "cannot open '/dev/zero': It is not a regular file"},
        MessageCase{"StandardOutput",
                    "Cannot write the text to standard output. No space left on device",
                    "write error: No space left on device"},
        MessageCase{"AnyOtherIsTheSourcesOwn",
                    "not an RTF document and not plain text; kept\x1b[2J",
                    "in/a.rtf: not an RTF document and not plain text; kept\\x1B[2J"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.Name; });

} // namespace
