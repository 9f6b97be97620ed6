// The tokenizer's events, whole and fed in pieces.
#include "rtf/qmRtfTokenizer.h"

#include <gtest/gtest.h>
#include <string>

using lc::rtf::IRtfListener;
using lc::rtf::TqmRtfTokenizer;

namespace {

// Writes every event as a short tag so that sequences compare as strings. A chunk end may
// split a text run in two; adjacent runs are joined so that only real differences show.
class TqmLog : public IRtfListener {
public:
    void OnGroupStart() override { Add("{"); }
    void OnGroupEnd() override { Add("}"); }
    void OnControlWord(std::string_view name, bool hasParam, int32_t param) override {
        Add("[" + std::string(name) + (hasParam ? std::to_string(param) : "") + "]");
    }
    // The tokenizer hands over the name's prefix when a listener takes it, as the reader does.
    void OnControlWord(std::string_view name, uint64_t prefix, bool hasParam, int32_t param) {
        EXPECT_EQ(prefix, lc::rtf::WordPrefix(name)) << name;
        OnControlWord(name, hasParam, param);
    }
    void OnControlSymbol(char symbol) override { Add(std::string("<") + symbol + ">"); }
    void OnHexBytes(std::string_view bytes) override {
        for (const char b : bytes)
            Add("'" + std::to_string(static_cast<uint8_t>(b)) + "'");
    }
    void OnText(std::string_view bytes, size_t ascii) override {
        // The reader writes the first `ascii` bytes as they are: they must be exactly the run's
        // printable ASCII start.
        size_t printable = 0;
        while (printable < bytes.size() && static_cast<unsigned char>(bytes[printable]) >= 0x20 &&
               static_cast<unsigned char>(bytes[printable]) < 0x80)
            ++printable;
        EXPECT_EQ(ascii, printable) << bytes;
        if (FInText)
            Log.pop_back();
        Log += (FInText ? "" : "\"") + std::string(bytes) + "\"";
        FInText = true;
    }
    void OnBinary(uint64_t length) override { Add("#" + std::to_string(length)); }
    bool WantsText() const override { return true; }
    bool Done() const override { return false; }
    std::string Log;

private:
    // Any tag ends the current text run, so the next text opens its own quotes.
    void Add(const std::string& tag) {
        Log += tag;
        FInText = false;
    }
    bool FInText = false;
};

std::string Times(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

// The piece size must be above zero or the loop would not advance. The last piece may be shorter,
// and Finish comes after all input has been fed.
std::string Tokens(std::string_view input, size_t piece) {
    TqmLog log;
    TqmRtfTokenizer tokenizer(log);
    for (size_t at = 0; at < input.size(); at += piece)
        tokenizer.Feed(input.substr(at, piece));
    tokenizer.Finish();
    return log.Log;
}

TEST(RtfTokenizerTest, SplitsEveryKindOfToken) {
    const std::string rtf = "{\\rtf1\\ansi\\li-20 Hi\r\nthere\\'e9\\~{\\*\\x}\\bin3 a}b\\par}";
    EXPECT_EQ(Tokens(rtf, rtf.size()), "{[rtf1][ansi][li-20]\"Hithere\"'233'<~>{<*>[x]}#3[par]}");
}

TEST(RtfTokenizerTest, ChunkBoundariesChangeNothing) {
    const std::string rtf = "{\\rtf1\\ansicpg1251\\uc1\\u-3913?\\'c0 text\\bin4 {}\\}\\tab\\'4}"
                            "caf\xE9 cr\xE8me and a long run of plain text\x01\t\x7F\xFF}" +
                            Times("\\'c0\\'E1", 40) + "\\'4\\'c0";
    const std::string whole = Tokens(rtf, rtf.size());
    // Pieces of one byte put a boundary inside every longer token, including the four payload
    // bytes of \bin4; the other sizes move the boundaries around.
    for (size_t piece = 1; piece < 8; ++piece)
        EXPECT_EQ(Tokens(rtf, piece), whole) << "pieces of " << piece;
}

// Names of every length up to past the longest kept, with every kind of end, read the same
// whole (sixteen bytes at a time) as cut into pieces (byte by byte).
TEST(RtfTokenizerTest, WordsOfEveryLengthReadTheSameWholeAndInPieces) {
    std::string rtf;
    for (size_t length = 1; length <= 34; ++length)
        for (const char* end : {"", " ", "0", "-7 ", "12345678", "123456789 ", "-", "- ", ".", "{",
                                "\\'41", "\\\\b", "99999999999999999999 "})
            rtf += "\\" + std::string(length, static_cast<char>('a' + length % 26)) + end;
    const std::string whole = Tokens(rtf + "}", rtf.size() + 1);
    EXPECT_EQ(whole, Tokens(rtf + "}", 1));
    EXPECT_NE(whole.find("[" + std::string(27, 'b') + "123456789]"), std::string::npos);
    EXPECT_NE(whole.find("[" + std::string(15, 'p') + "-7]"), std::string::npos);
    EXPECT_NE(whole.find("[" + std::string(3, 'd') + "2147483647]"), std::string::npos);
}

TEST(RtfTokenizerTest, ParametersAreClampedAndLongWordsDropped) {
    EXPECT_EQ(Tokens("\\u99999999999999999999 \\f-99999999999999", 64),
              "[u2147483647][f-2147483648]");
    // The overlong name vanishes together with the space that delimits it, leaving just the text
    // "x".
    EXPECT_EQ(Tokens("\\" + std::string(40, 'a') + " x", 64), "\"x\"");
    // A minus without digits is consumed but gives no parameter, and the space after it stays in
    // the text.
    EXPECT_EQ(Tokens("\\li- x", 64), "[li]\" x\"");
}

TEST(RtfTokenizerTest, MalformedEscapes) {
    // With no hex digit after it, \' is dropped and "zz" stays as text. A single digit counts as
    // the whole value, so \'4 gives 4 and the brace still closes a group. The lone backslash at
    // the end produces no event.
    EXPECT_EQ(Tokens("\\'zz\\'4}\\", 64), "\"zz\"'4'}");
    EXPECT_EQ(Tokens("a\\\nb", 64), "\"a\"[par]\"b\"");
}

} // namespace
