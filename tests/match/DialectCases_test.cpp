// The dialect table: every case's result as node's JavaScript engine gave it (dialect_cases.tsv).
#include "match/VBScriptRegex.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lc;

namespace {

// Each usable line of the fixture becomes one test: LoadCases splits and decodes it, and Evaluate
// runs its operation with its flags as options. Rows with the op error go another way: Expected
// then holds an error number that the first match must raise.
struct DialectCase {
    std::string Name, Op, Flags, Pattern, Input, Replacement, Expected;
};

std::string Decode(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Decoding follows the split at tabs, so a field can hold a tab as %09. A percent sign
        // with fewer than two characters after it stays as it is.
        if (field[i] == '%' && i + 2 < field.size()) {
            out += char(std::stoi(field.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<DialectCase> LoadCases() {
    std::ifstream in(LC_SOURCE_DIR "/tests/match/dialect_cases.tsv", std::ios::binary);
    std::vector<DialectCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(Decode(line.substr(start, tab - start)));
        f.push_back(Decode(line.substr(start)));
        // Text after the last tab is added even when empty, so an empty Expected still makes seven
        // fields. Lines with another number of fields are passed over.
        if (f.size() == 7)
            cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return cases;
}

TRegexOptions OptionsOf(const std::string& flags) {
    TRegexOptions options = 0;
    if (flags.find('i') != std::string::npos)
        options |= rxIgnoreCase;
    if (flags.find('m') != std::string::npos)
        options |= rxMultiline;
    return options;
}

std::string Evaluate(const DialectCase& c) {
    if (c.Op == "test")
        return Regex::IsMatch(c.Pattern, OptionsOf(c.Flags), c.Input) ? "true" : "false";
    if (c.Op == "replace1")
        return Regex::New(c.Pattern, OptionsOf(c.Flags))->ReplaceFirst(c.Input, c.Replacement);
    ADD_FAILURE() << "unknown op " << c.Op;
    return {};
}

class DialectTest : public ::testing::TestWithParam<DialectCase> {};

TEST_P(DialectTest, AgreesWithJavaScript) {
    const DialectCase& c = GetParam();
    SCOPED_TRACE("pattern " + c.Pattern);
    if (c.Op != "error") {
        EXPECT_EQ(Evaluate(c), c.Expected);
        return;
    }
    const int number = std::stoi(c.Expected);
    // New stands outside the try block because a bad pattern must raise its error only when it is
    // used.
    const auto regex = Regex::New(c.Pattern, OptionsOf(c.Flags));
    try {
        regex->IsMatch("a");
        FAIL() << "no error raised";
    } catch (const ERegexException& e) {
        // The low 16 bits hold the number; the bits above belong to the failure code around it.
        EXPECT_EQ(e.ErrorCode & 0xFFFF, number);
        EXPECT_EQ(e.what(), LookupVBScriptError(number));
    }
}

INSTANTIATE_TEST_SUITE_P(Node, DialectTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return info.param.Name; });

// A fixture that cannot be opened gives an empty list and no error, so without this check no row
// would run and none would fail.
TEST(DialectTableTest, FixtureIsRead) {
    EXPECT_GT(LoadCases().size(), 100u);
}

} // namespace
