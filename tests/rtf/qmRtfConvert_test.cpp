// The output rules of the reader, one small document per rule.
#include "rtf/qmRtfConvert.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using lc::rtf::ConvertToText;

namespace {

// One rule of the reader: a document or just its body, and the UTF-8 text it must give. The name
// becomes part of the test's name, so it may hold letters and digits only and must be unique
// within its group.
struct TqmCase {
    const char* Name;
    std::string Rtf;
    std::string Text;
};

// Each row shows one rule; the document body is wrapped in a minimal header unless it
// holds "{\rtf" itself.
std::string Doc(const std::string& body) {
    // The blank after \ansi ends that control word; without it a body such as "Hello" would be
    // read as part of the word. A body that holds its own "{\rtf" anywhere is passed on untouched,
    // which lets a row choose another header, put bytes before the signature or leave the braces
    // unbalanced.
    return body.find("{\\rtf") != std::string::npos ? body : "{\\rtf1\\ansi " + body + "}";
}

// Shared by all the groups of rows below. Each INSTANTIATE_TEST_SUITE_P runs the one test body
// with its own rows, under a prefix that must differ from the others.
class RtfRuleTest : public testing::TestWithParam<TqmCase> {};

TEST_P(RtfRuleTest, GivesTheText) {
    EXPECT_EQ(ConvertToText(Doc(GetParam().Rtf)), GetParam().Text);
}

// Works for any row type with a Name, and so serves both TqmCase and TqmTrailingCase.
template <class TRow> std::string RowName(const testing::TestParamInfo<TRow>& info) {
    return info.param.Name;
}

// For tests that look at the conversion's result and not at its text.
class TqmNullSink : public lc::rtf::ITextSink {
public:
    void Write(std::string_view) override {}
};

class TqmStringSink : public lc::rtf::ITextSink {
public:
    // Appends, because the text of one document may come in several pieces; the view is copied at
    // once and not kept.
    void Write(std::string_view utf8) override { Text.append(utf8); }
    std::string Text;
};

// Four fonts that decode the same byte differently: \f0 follows the document's code page, \f1 is
// Symbol, \f2 has the Cyrillic charset and \f3 the Japanese one. The byte C0 is thus U+00C0 in \f0
// and U+0410 in \f2.
const char* const kFonts = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
                           "{\\f2\\fcharset204 Arial Cyr;}{\\f3\\fcharset128 MS Mincho;}}";

// Gives s repeated n times, and an empty text for an n of 0 or less.
std::string Times(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

std::string WithFonts(const std::string& body) {
    // The first piece is made a std::string because two C strings cannot be joined with +. The
    // result holds "{\rtf", so Doc leaves it as it is. \deff0 makes Arial the font of text that
    // names none.
    return std::string("{\\rtf1\\ansi\\ansicpg1252\\deff0") + kFonts + body + "}";
}

// A paragraph mark at the very end writes nothing, so "Hello\par\par" gives one line end and a
// lone \par none; a \line at the end is kept. A section break right after a paragraph end or
// another section break adds no second line end: "C\sect\sect D" is C and D on two lines. CR and
// LF in the source are no text, but a backslash before them acts as \par, and CR LF then counts as
// one.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, RtfRuleTest,
    testing::Values(
        TqmCase{"FinalParagraphMarkNotWritten", "{\\rtf1\\ansi Hello\\par World\\par}",
                "Hello\r\nWorld"},
        TqmCase{"LastParagraphWithoutMark", "{\\rtf1\\ansi Hello\\par World}", "Hello\r\nWorld"},
        TqmCase{"TwoFinalMarksGiveOneLineEnd", "Hello\\par\\par", "Hello\r\n"},
        TqmCase{"OnlyAParagraphMark", "\\par", ""},
        TqmCase{"PageAndSectionBreaks", "A\\page B\\sect C\\par", "A\r\nB\r\nC"},
        TqmCase{"SectionBreakAfterParagraphEnd", "A\\par\\sect B\\par\\par\\sect C\\sect\\sect D",
                "A\r\nB\r\n\r\nC\r\nD"},
        TqmCase{"BackslashBeforeLineEnd", "Hello\\\r\nWorld\\par", "Hello\r\nWorld"},
        TqmCase{"SourceLineEndsAreNotText", "Hello\r\nWor\nld\\par", "HelloWorld"},
        TqmCase{"LineBreakAndTab", "A\\line B\\tab C", "A\r\nB\tC"},
        TqmCase{"LineBreakAtTheEndIsKept", "A\\line", "A\r\n"}),
    RowName<TqmCase>);

// An escape takes exactly two hexadecimal digits, so in \'00B the B is text although it could be a
// digit; the zero itself is dropped. \~ is a no-break space and \_ a no-break hyphen, while the
// optional hyphen \- leaves nothing behind.
INSTANTIATE_TEST_SUITE_P(
    Characters, RtfRuleTest,
    testing::Values(
        TqmCase{"SpecialCharacters",
                "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_"
                "\\zwj\\zwnj\\ltrmark\\rtlmark",
                "\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u2011\u200D\u200C\u200E\u200F"},
        TqmCase{"OptionalHyphenDropped", "op\\-tional", "optional"},
        TqmCase{"HexZeroDropped", "A\\'00B", "AB"},
        TqmCase{"EscapedSpecials", "\\{\\}\\\\", "{}\\"},
        TqmCase{"LiteralTabIsATab", "A\tB", "A\tB"}),
    RowName<TqmCase>);

// A TAB stands between cells and a line end between rows, with none after the last row. Empty
// cells keep their TABs: three cells with only the middle one filled give "\tB\t". Inside a cell
// \par, \line and \tab, alone or in a run, become a single space, and nothing at the cell's start
// or end, so that one row stays one line. The cell state ends with its group, with \pard or with
// \itap0; after that \par is a line end again.
INSTANTIATE_TEST_SUITE_P(
    Tables, RtfRuleTest,
    testing::Values(
        TqmCase{
            "CellsByTabRowsByLineEnd",
            "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A1\\cell B1\\cell\\row"
            "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A2\\cell B2\\cell\\row\\pard After\\par",
            "A1\tB1\r\nA2\tB2\r\nAfter"},
        TqmCase{"EmptyCellsKeepTheirPlaces", "\\intbl\\cell B\\cell\\cell\\row", "\tB\t"},
        TqmCase{"ParagraphsInsideACellAreSpaces", "\\intbl L1\\par L2\\cell R\\cell\\row",
                "L1 L2\tR"},
        TqmCase{"ParagraphMarkBeforeCellEndDropped",
                "\\intbl{Right\\par}\\cell{Left\\par}\\cell\\row\\pard After",
                "Right\tLeft\r\nAfter"},
        TqmCase{
            "BreaksAndTabsInACellGiveOneSpace",
            "\\pard\\intbl\\par A\\line\\tab\\par B \\tab C\tD\\'09E\\par\\line\\cell F\\cell\\row",
            "A B C D E\tF"},
        // The space ends exactly the output's first block, which goes to the sink before the
        // break: it still serves as the break's space.
        TqmCase{"SpaceAtABlockEndServesForABreakInACell",
                "\\intbl " + std::string(65535, 'x') + " \\line next\\cell\\row",
                std::string(65535, 'x') + " next"},
        TqmCase{"CellStateEndsWithTheGroup", "{\\intbl A\\cell\\row}B\\par C", "A\r\nB\r\nC"},
        TqmCase{"PardEndsTheCell", "\\intbl A\\cell\\row\\pard B\\par C", "A\r\nB\r\nC"},
        TqmCase{"ItapZeroEndsTheCell", "\\itap1 A\\cell\\row\\itap0 B\\par C", "A\r\nB\r\nC"},
        // WordPad's rows have no \\intbl: from \\trowd to \\row is in the table all the same,
        // also where the row's definition and \\row come again in a group at its end.
        TqmCase{"RowWithoutIntbl",
                "\\trowd\\cellx2000\\cellx4000 A1\\par L2\\line L3\\tab x\\cell B1\\cell\\row"
                "\\trowd\\cellx1\\pard A\\cell{\\trowd\\cellx1\\row}B\\par C",
                "A1 L2 L3 x\tB1\r\nA\r\nB\r\nC"},
        TqmCase{"NestedTableFlattened",
                "\\intbl A\\cell\\itap2 X\\nestcell "
                "Y\\nestcell{\\*\\nesttableprops\\trowd\\cellx1\\cellx2\\nestrow}"
                "{\\nonesttables\\par}\\cell\\row",
                "A\tX\tY\r\n"}),
    RowName<TqmCase>);

// What a group gives depends on its kind. A field shows its result and not its instruction; a
// picture counts as one space; an object gives the text of its result, or one space if that has
// none. Alternatives of the same picture count once. After \bin6 and its blank exactly six bytes
// are data, here }{x}\} with its braces, and the next brace closes the picture. An unknown word
// loses its group's text only when \* stands at the group's start: "{\*\foo bar}" gives nothing,
// "{\foo bar}" gives "bar".
INSTANTIATE_TEST_SUITE_P(
    Destinations, RtfRuleTest,
    testing::Values(
        TqmCase{"FieldResultNotInstruction",
                "Click {\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt link}} here",
                "Click link here"},
        TqmCase{"NestedFields",
                "{\\field{\\*\\fldinst A}{\\fldrslt x{\\field{\\fldinst B}{\\fldrslt y}}z}}",
                "xyz"},
        TqmCase{"ListTextKept", "{\\listtext 1.\\tab}One\\par{\\listtext 2.\\tab}Two\\par",
                "1.\tOne\r\n2.\tTwo"},
        TqmCase{"PnTextKeptPnSkipped",
                WithFonts("{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}{\\pn\\pnlvlbody{\\pntxta "
                          ".}}{\\pntext\\f1\\'b7\\tab}One"),
                "\u2022\tOne"},
        TqmCase{"HiddenTextDropped", "A{\\v hidden\\par}B\\v C\\v0 D", "ABD"},
        // The document with its changes accepted: a deleted paragraph mark joins the two
        // paragraphs; ending the deletion does not show hidden text, nor \\v0 deleted text.
        TqmCase{"TrackedChangesAccepted",
                "Kept {\\deleted\\revauthdel1 gone }{\\revised\\revauth1 new }text{\\deleted "
                "\\par}\\deleted0 joined\\par{\\deleted\\v0 moved}{\\v\\deleted0 hidden}End",
                "Kept new textjoined\r\nEnd"},
        TqmCase{"PictureIsOneSpace", "A{\\pict\\wmetafile8\\picw10 0100090000}B", "A B"},
        TqmCase{"BinaryDataSkippedByLength", "A{\\pict\\bin6 }{x}\\}}B", "A B"},
        TqmCase{"ObjectCountedOnceWithItsResult",
                "A{\\object\\objemb{\\*\\objclass W}{\\*\\objdata 0105}{\\result{\\pict "
                "00}}}B{\\object{\\result R}}C",
                "A BRC"},
        TqmCase{"ObjectResultTextOrOneSpace",
                "A{\\object\\objemb{\\*\\objdata 01}{\\result {\\b Result} "
                "text}}B{\\object{\\*\\objdata "
                "0102}}C{\\object{\\result{\\field{\\*\\fldinst X}{\\fldrslt}}}}D",
                "AResult textB C D"},
        TqmCase{"ObjectsOwnTextKept",
                "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard The local ray "
                "deflection {\\object\\objemb\\objw180\\objh279{\\*\\objclass "
                "Equation.3}{\\*\\objdata 0105}\\sectd indicated the expected value.\\par}}",
                "The local ray deflection indicated the expected value."},
        TqmCase{"EquationRunsInsteadOfItsPicture",
                "group {\\mmath{\\*\\moMath{\\mr name}}{\\mmathPict{\\*\\shppict{\\pict"
                "\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 00}}}}(GID)\\par",
                "group name(GID)"},
        // Runs in reading order, nothing of the layout; an equation without runs keeps its
        // picture's space, and a run outside an equation is plain text.
        TqmCase{"EquationRunsInOrderPictureOnlyWithoutThem",
                "A{\\mmath{\\*\\moMathPara{\\*\\moMath{\\*\\mf{\\*\\mfPr{\\mtype lin}}"
                "{\\mnum{\\mr x}}{\\mden{\\*\\mctrlPr\\i 0}{\\mr 2}}}{\\mr +y}}}}"
                "{\\*\\mmathPict{\\pict 00}}B{\\mmath{\\*\\moMath}{\\mmathPict{\\pict 00}}}C"
                "{\\mr D}",
                "Ax2+yB CD"},
        TqmCase{
            "AttachmentIsOneSpace",
            "A{{\\NeXTGraphic394 build.tiff \\width740 \\height740\r\n}\xAC}B{{\\NeXTGraphic x.png "
            "\\width1}\\uc0\\u65532 }C",
            "A B C"},
        TqmCase{"ShapePictureAlternativesCountedOnce",
                "A{\\*\\shppict{\\pict\\pngblip 89}}{\\nonshppict{\\pict\\wmetafile8 01}}B", "A B"},
        TqmCase{"DocumentPartsSkipped",
                "{\\colortbl;\\red0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\header "
                "H\\par}{\\footer F}"
                "Body{\\*\\annotation C}{\\*\\bkmkstart b}.",
                "Body."},
        TqmCase{"UnknownOptionalDestinationSkipped", "A{\\*\\foo bar}B", "AB"},
        TqmCase{"UnknownWordKeepsItsText", "A{\\foo bar}B", "AbarB"},
        TqmCase{"StarInsideAGroupMeansNothing", "{\\b\\*\\cs7 text}", "text"},
        TqmCase{"UprTakesTheUnicodeBranch", "{\\upr{[G]}{\\*\\ud{[\\uc0\\u915]}}}", "[\u0393]"}),
    RowName<TqmCase>);

// A list table as Word writes it: a decimal list with a lettered second level, a Symbol
// bullet whose font comes after its text, roman numbers from 3 with no separator, and letters.
std::string Lists(const std::string& body) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}}{\\*\\listtable"
           "{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0{"
           "\\leveltext"
           "\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext"
           "\\'02\\'01);}{\\levelnumbers\\'01;}\\levelfollow1}{\\listname ;}\\listid100}"
           "{\\list{\\listlevel\\levelnfc23{\\leveltext\\uc1\\'01\\u-3913 ?;}{\\levelnumbers;}\\f1}"
           "\\listid200}{\\list{\\listlevel\\levelnfc2\\levelstartat3{\\leveltext\\'03\\'00.\\'00;}"
           "\\levelfollow2}\\listid300}{\\list{\\listlevel\\levelnfcn4\\levelstartat27{\\leveltext"
           "\\'01\\'00;}}\\listid400}}{\\*\\listoverridetable{\\listoverride\\listid100"
           "\\listoverridecount0\\ls1}{\\listoverride\\listid200\\ls2}{"
           "\\listoverride\\listid300\\ls3}"
           "{\\listoverride\\listid400\\ls4}}" +
           body + "}";
}

// One level of each of three formats starting at the largest number there is.
std::string ListsAtTheTop(const std::string& body) {
    // The two tables are built side by side, because the file holds the complete list table before
    // the overrides that refer to it.
    std::string table = "{\\rtf1\\ansi{\\*\\listtable";
    std::string overrides = "{\\*\\listoverridetable";
    for (const std::string nfc : {"1", "3", "5"}) { // decimal, lower roman, lower letter
        // The format code is one less than the list's number: 1, 3 and 5 give the formats 0, 2 and
        // 4. The same number serves as the list's id and as its \ls, so a body picks the format
        // with \ls1, \ls3 or \ls5.
        const std::string format = std::to_string(std::stoi(nfc) - 1);
        // 2147483647 is the largest signed 32-bit number, so adding one for a second paragraph
        // would overflow a plain int.
        table += "{\\list{\\listlevel\\levelnfc" + format +
                 "\\levelstartat2147483647{\\leveltext\\'02\\'00.;}}\\listid" + nfc + "}";
        overrides += "{\\listoverride\\listid" + nfc + "\\ls" + nfc + "}";
    }
    // Both tables are still open here. The first two braces close them, and the last one closes
    // the document after the body.
    return table + "}" + overrides + "}" + body + "}";
}

// \pard takes a paragraph out of its list, so \ls is set again after it. A deeper level restarts
// once a higher one has moved on: after "2." comes "a)" again. A \listtext in the file is shown
// instead of a computed number, but the paragraph still counts, so "9." is followed by "2.".
// Numbers from \pn also run on, and a repeated \pnstart3 does not restart them: 3, 4, then V.
// Letters repeat after z, so 27 is "aa"; 2147483647 falls on w, as 2147483646 leaves 22 when
// divided by 26, and 16 letters are shown. Roman numbers that large appear in decimal.
INSTANTIATE_TEST_SUITE_P(
    ListNumbers, RtfRuleTest,
    testing::Values(
        TqmCase{"DecimalFromTheListTable", Lists("\\pard\\ls1 One\\par\\pard\\ls1 Two\\par"),
                "1.\tOne\r\n2.\tTwo"},
        TqmCase{"DeeperLevelsRestart",
                Lists("\\pard\\ls1 A\\par\\ilvl1 a\\par b\\par\\ilvl0 B\\par\\ilvl1 c"),
                "1.\tA\r\na) a\r\nb) b\r\n2.\tB\r\na) c"},
        TqmCase{"BulletInTheLevelsFont", Lists("\\pard\\ls2 {\\f0 One}"), "\u2022\tOne"},
        TqmCase{"StartAtSeveralPlaceholdersNoSeparator", Lists("\\ls3 X\\par Y"),
                "iii.iiiX\r\niv.ivY"},
        TqmCase{"LettersPastZ", Lists("\\ls4 X"), "aa\tX"},
        TqmCase{"BlanksBeforeTheListTextAskForNoNumber",
                Lists("\\ls1   {\\listtext 7.\\tab}A\\par\\ls1 \\tab B"), "  7.\tA\r\n\t2.\tB"},
        TqmCase{"ListTextWins", Lists("\\ls1{\\listtext 9.\\tab}One\\par\\ls1 Two"),
                "9.\tOne\r\n2.\tTwo"},
        TqmCase{"UnknownListOrPardGivesNothing", Lists("\\ls9 One\\par\\ls1\\pard Two"),
                "One\r\nTwo"},
        // Numbers count the same in cells and after a table; in a cell the TAB after a number
        // separates words only, whatever a label's own \\pard resets; a label after the row's
        // end belongs to the paragraph after the table.
        TqmCase{"CountedInAndAfterTables",
                Lists("\\pard\\ls1 A\\par\\trowd\\cellx1\\cellx2\\pard\\intbl\\ls1 B\\cell"
                      "\\pard\\intbl\\ls1 C\\par\\ls1 D\\cell{\\trowd\\cellx1\\cellx2\\row"
                      "{\\listtext\\pard\\plain 5.\\tab}}\\pard\\ls1 E\\par"
                      "\\trowd\\cellx1\\pard\\intbl{\\listtext\\pard\\plain 9.\\tab}F\\cell\\row"),
                "1.\tA\r\n2. B\t3. C 4. D\r\n5.\tE\r\n9. F"},
        // The largest number stays: no wrap to a negative one.
        TqmCase{"CountersStayAtTheLargestNumber",
                ListsAtTheTop("\\pard\\ls1 A\\par\\ls1 B\\par\\ls3 C\\par\\ls3 D\\par"
                              "\\ls5 E\\par\\ls5 F\\par\\pard{\\*\\pn\\pnlvlbody\\pndec"
                              "\\pnstart2147483647}G\\par\\pard{\\*\\pn\\pnlvlbody\\pndec}H"),
                "2147483647.\tA\r\n2147483647.\tB\r\n2147483647.\tC\r\n2147483647.\tD\r\n"
                "wwwwwwwwwwwwwwww.\tE\r\nwwwwwwwwwwwwwwww.\tF\r\n2147483647\tG\r\n"
                "2147483647\tH"},
        TqmCase{"LabelOfTabsOnlyGivesNothing",
                "{\\listtext\\pard\\plain \\tab}Heading\\par{\\listtext\\pard\\plain 1.\\tab}Item",
                "Heading\r\n1.\tItem"},
        TqmCase{"PnBullet", WithFonts("{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}One"),
                "\u2022\tOne"},
        TqmCase{
            "PnNumbersFromTheirStart",
            "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}A\\par\\pard{\\*\\pn\\pnlvlbody"
            "\\pndec\\pnstart3{\\pntxta .}}B\\par\\pard{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxtb (}"
            "{\\pntxta )}}C",
            "3.\tA\r\n4.\tB\r\n(V)\tC"}),
    RowName<TqmCase>);

// A list label's bullet is decoded through the font that applies to it, however indirectly
// it is named, and is never left a private-use code.
INSTANTIATE_TEST_SUITE_P(
    ListLabels, RtfRuleTest,
    testing::Values(
        TqmCase{"BulletThroughTheLabelsAssociatedFont",
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f6\\fcharset2 Symbol;}{\\f7 DejaVu Sans;}"
                "{\\f14\\fcharset0 Symbol;}}{\\listtext\\pard\\plain \\rtlch\\af6 \\ltrch "
                "\\u61623\\'3f\\tab}One\\par{\\listtext\\pard\\plain \\b0\\dbch\\af14\\loch\\f7 "
                "\\u61623\\'3f\\tab}Two}",
                "\u2022\tOne\r\n\u2022\tTwo"},
        TqmCase{"BulletThroughTheListLevelsFont",
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f2\\fcharset2 Wingdings;}}{\\*\\listtable"
                "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-4022 ?;}\\f2}\\listid7}}"
                "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\\pard\\ls1\\ilvl0"
                "{\\listtext\\pard\\plain \\u61514\\'3f\\tab}One\\par\\pard\\ls1 Two}",
                "\u263A\tOne\r\n\u263A\tTwo"},
        // Fonts missing from the font table, or none at all: the bullets they usually are.
        TqmCase{"BulletWhereNoFontSays",
                "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\*\\listtable{\\list{\\listlevel"
                "\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}\\f9}\\listid7}}{\\*\\listoverridetable"
                "{\\listoverride\\listid7\\ls1}}{\\listtext\\pard\\plain \\u61623\\'3f\\tab}A\\par"
                "{\\listtext \\u61656 ?\\tab}B\\par{\\listtext\\u57352 ?\\tab}C\\par\\pard\\ls1 D}",
                "\u2022\tA\r\n\u2192\tB\r\n\u2022\tC\r\n\u2022\tD"}),
    RowName<TqmCase>);

INSTANTIATE_TEST_SUITE_P(
    SymbolFields, RtfRuleTest,
    testing::Values(
        TqmCase{"EmptyResultTakesTheInstructionsCharacter",
                "a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt }}b",
                "a\u2022b"},
        TqmCase{"HexCodeDefaultFontAndSplitInstruction",
                "{\\field{\\*\\fldinst {SYM}{BOL 0x61}}{\\fldrslt}}", "\u03B1"},
        TqmCase{"UnicodeSwitchAndPrivateUseCode",
                "{\\field{\\*\\fldinst SYMBOL 8364 \\\\u}{\\fldrslt }}"
                "{\\field{\\*\\fldinst SYMBOL 61692 \\\\f Wingdings}{\\fldrslt }}",
                "\u20AC\u2713"},
        TqmCase{"OrdinaryFontUsesTheDocumentCodePage",
                "{\\field{\\*\\fldinst SYMBOL 169 \\\\f \"Times New Roman\"}{\\fldrslt }}",
                "\u00A9"},
        TqmCase{"ResultWithTextUsedAsToday",
                "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}{\\fldrslt x}}", "x"},
        TqmCase{"OtherFieldsAndBadCodes",
                "{\\field{\\*\\fldinst PAGE}{\\fldrslt }}{\\field{\\*\\fldinst SYMBOL x1}}"
                "{\\v{\\field{\\*\\fldinst SYMBOL 65}}}.",
                "\uFFFD."},
        TqmCase{
            "NestedFieldResultCountsForTheOuter",
            "{\\field{\\*\\fldinst SYMBOL 65}{\\fldrslt{\\field{\\*\\fldinst X}{\\fldrslt y}}}}",
            "y"}),
    RowName<TqmCase>);

// A field with no result shows what its instruction gives, decoded as text is.
INSTANTIATE_TEST_SUITE_P(
    EmptyFieldResults, RtfRuleTest,
    testing::Values(
        TqmCase{
            "MacroButtonPrompt",
            "Name: {\\field{\\*\\fldinst MACROBUTTON NoMacro [Click here and type name]}}."
            "{\\field{\\*\\fldinst {\\b MACROBUTTON} DoFieldClick  [Hier f\\'fcr "
            "\\u8364 ?] \\\\* MERGEFORMAT}{\\fldrslt }}{\\field{\\*\\fldinst MACROBUTTON M shown}"
            "{\\fldrslt R}}{\\field{\\*\\fldinst MACROBUTTON MTPlaceRef \\\\* MERGEFORMAT}}",
            "Name: [Click here and type name].[Hier f\u00FCr \u20AC]R"},
        // Ruby as LibreOffice writes it, equations as latex2rtf does.
        TqmCase{
            "EquationTextRubyBaseThenReading",
            "{\\field{\\*\\fldinst EQ \\\\o\\\\al(\\\\s\\\\up 12(\\u12363?\\u12435?\\u12376?),"
            "\\u28450?\\u23383?)}{\\fldrslt }}:{\\field{\\*\\fldinst{ EQ {\\u8711*}\\\\s\\\\up5("
            "{\\fs16 2})\\u966*=\\\\F(1,{\\i c}) + \\\\r(3,x) "
            "\\\\i\\\\su(i=1,n,\\\\b(y))}}"
            "{\\fldrslt }}{\\field{\\*\\fldinst EQ \\\\f(1,2)}{\\fldrslt \\u189?}}",
            "\u6F22\u5B57(\u304B\u3093\u3058):\u22072\u03C6=1/c + x i=1ny\u00BD"}),
    RowName<TqmCase>);

// The text of a shape is written once, although \shprslt repeats it for older readers. It starts
// on a line of its own and what follows starts another, but after a \par no second line end is
// added. Inside a cell a space stands in for the line end, since a line end there would break the
// row. The shape's properties, such as the 255 of fillColor, are not text.
INSTANTIATE_TEST_SUITE_P(
    TextBoxes, RtfRuleTest,
    testing::Values(
        TqmCase{"ShapeTextWhereTheShapeStandsOnce",
                "Before {\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn fillColor}{\\sv 255}}"
                "{\\shptxt \\pard Box one\\par Box two\\par}}{\\shprslt{\\*\\do\\dobxcolumn"
                "{\\dptxbxtext Box one\\par Box two}}}}after\\par",
                "Before \r\nBox one\r\nBox two\r\nafter"},
        TqmCase{"OldDrawingObjectText",
                "A\\par{\\*\\do\\dptxbx{\\dptxbxtext\\pard Old box}\\dpx0}B", "A\r\nOld box\r\nB"},
        TqmCase{"ShapeWithoutTextGivesNothing",
                "A{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv{\\pict 0102}}}}}B", "AB"},
        TqmCase{"TextBoxInACellKeepsTheRow",
                "\\intbl A{\\shp{\\*\\shpinst{\\shptxt Box}}}\\cell B\\cell\\row", "A Box\tB"}),
    RowName<TqmCase>);

// \chftn gives the note's number in brackets, the same in the body and in the note. The notes come
// after the body, behind an empty line, footnotes first: an endnote [1] can thus stand below a
// footnote [2]. With \aftnnrlc endnotes count apart in roman numbers, so i and ii do not use up 1
// and 2. One space follows the number whether or not the source has it, unless a TAB does that
// already. A note without \chftn in the body is still numbered, and a literal mark such as *
// stays. With no body text there is no empty line before the note.
INSTANTIATE_TEST_SUITE_P(
    Notes, RtfRuleTest,
    testing::Values(
        TqmCase{"FootnotesAfterTheBody",
                "One{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} First note.\\par} two"
                "\\chftn{\\footnote{\\chftn}Second\\par note.\\par} end.\\par",
                "One[1] two[2] end.\r\n\r\n[1] First note.\r\n[2] Second\r\nnote."},
        TqmCase{"EndnotesAfterFootnotes",
                "A\\chftn{\\footnote\\ftnalt\\chftn  End.}B\\chftn{\\footnote\\chftn  Foot.}",
                "A[1]B[2]\r\n\r\n[2] Foot.\r\n[1] End."},
        // Endnotes numbered apart keep their own count and format.
        TqmCase{"EndnotesNumberedApart",
                "\\aftnnrlc A\\chftn{\\footnote\\ftnalt\\chftn  End one.}B{\\super\\chftn}"
                "{\\footnote\\chftn  Foot.}C\\chftn{\\footnote\\ftnalt\\chftn  End two.}D\\chftn",
                "A[i]B[1]C[ii]D[2]\r\n\r\n[1] Foot.\r\n[i] End one.\r\n[ii] End two."},
        TqmCase{"LiteralMarkKept", "See{\\super *}{\\footnote{\\super *} Star.}",
                "See*\r\n\r\n* Star."},
        TqmCase{"NoteWithoutBodyMarkStillNumbered", "Body.{\\footnote\\chftn Note}",
                "Body.\r\n\r\n[1] Note"},
        TqmCase{"HeadersFootersAnnotationsStayOut",
                "{\\header H{\\footnote\\chftn x}}{\\footer F}{\\*\\annotation C}{\\v "
                "{\\footnote hidden}}Body",
                "Body"},
        TqmCase{"OnlyANote", "{\\footnote Note}", "Note"},
        TqmCase{"TabAfterTheNotesMarkIsItsOnlySeparator", "A\\chftn{\\footnote\\chftn\\tab Note.}",
                "A[1]\r\n\r\n[1]\tNote."}),
    RowName<TqmCase>);

// The document ends where its first brace is closed, whatever follows. If the input ends earlier,
// the text so far is kept under the usual rules: a final \par still writes nothing, and a control
// word cut off as \pa leaves no trace. A UTF-8 mark and blanks may stand before the signature.
INSTANTIATE_TEST_SUITE_P(
    Structure, RtfRuleTest,
    testing::Values(TqmCase{"TextAfterClosingBraceIgnored", "{\\rtf1 Hello\\par} trailing}}",
                            "Hello"},
                    TqmCase{"TruncatedDocumentKeepsItsText", "{\\rtf1\\ansi Hello\\par World\\par",
                            "Hello\r\nWorld"},
                    TqmCase{"UnbalancedInnerGroup", "{\\rtf1\\ansi Hello {\\b bold\\par World}",
                            "Hello bold\r\nWorld"},
                    TqmCase{"BlanksAndMarkBeforeSignature", "\xEF\xBB\xBF \r\n\t{\\rtf1 Hi}", "Hi"},
                    TqmCase{"CutOffControlWord", "{\\rtf1 Hello\\pa", "Hello"}),
    RowName<TqmCase>);

INSTANTIATE_TEST_SUITE_P(
    CodePages, RtfRuleTest,
    testing::Values(
        TqmCase{"Ansi1252ByDefault", "caf\\'e9 \\'93q\\'94 \\'80",
                "caf\u00E9 \u201Cq\u201D \u20AC"},
        TqmCase{"RawEightBitBytes", "caf\xE9", "caf\u00E9"},
        TqmCase{"AnsiCpg", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'c1}", "\u0410\u0411"},
        // Decoded in pieces: words between short runs of ASCII, more than a piece holds, then a
        // long run of ASCII and a control character that is dropped.
        TqmCase{"RawEightBitTextOfAnyLength",
                "{\\rtf1\\ansi\\ansicpg1251 " + Times("\xC0\xC1, ", 100) +
                    "and then a long run of ASCII\x01\xC0}",
                Times("\u0410\u0411, ", 100) + "and then a long run of ASCII\u0410"},
        // Escapes in a row are decoded together up to a control character, an undefined byte
        // or a TAB in a cell.
        TqmCase{"EscapesInARow",
                "{\\rtf1\\ansi\\ansicpg1251\\uc1\\u1040?\\'c0\\'c1\\'09\\'00\\'c2\\'98\\'20x"
                "\\intbl \\'c0\\'09\\'c1\\cell\\row}",
                "\u0410\u0410\u0411\t\u0412\uFFFD x\u0410 \u0411"},
        TqmCase{"RawTabInACellBetweenEightBitBytes",
                "{\\rtf1\\ansi\\ansicpg1251\\intbl \xC0\t\xC1\\cell\\row}", "\u0410 \u0411"},

        TqmCase{"FontCharsetOverridesDocument", WithFonts("\\f2 \\'c0\\f0 \\'c0"), "\u0410\u00C0"},
        TqmCase{"CpgSupersedesCharset", "{\\rtf1{\\fonttbl{\\f0\\fcharset0\\cpg1251 X;}}\\f0\\'c0}",
                "\u0410"},
        TqmCase{"DefaultFont", "{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\'c0}",
                "\u0410"},
        TqmCase{"PlainReturnsToDefaultFont",
                "{\\rtf1\\deff2{\\fonttbl{\\f0 A;}{\\f2\\fcharset204 B;}}\\f0\\'c0\\plain\\'c0}",
                "\u00C0\u0410"},
        TqmCase{"FontTableWithoutGroups",
                "{\\rtf1{\\fonttbl\\f0\\fnil A;\\f1\\fcharset204 B;}\\f1\\'c0}", "\u0410"},
        TqmCase{"Mac", "{\\rtf1\\mac caf\\'8e}", "caf\u00E9"},
        TqmCase{"Pc", "{\\rtf1\\pc caf\\'82}", "caf\u00E9"},
        TqmCase{"Pca", "{\\rtf1\\pca \\'d5}", "\u0131"},
        TqmCase{"Utf8CodePage", "{\\rtf1\\ansi\\ansicpg65001 \\'e4\\'b8\\'ad}", "\u4E2D"},
        TqmCase{"DoubleByteEscapes", WithFonts("\\f3 \\'82\\'a0"), "\u3042"},
        TqmCase{"DoubleByteEscapeThenLiteral", WithFonts("\\f3 \\'82`\\'95\\\\"), "\uFF21\u8868"},
        TqmCase{"DoubleByte936", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0}", "\u4E2D"},
        TqmCase{"DoubleByte949", "{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}", "\uD55C"},
        TqmCase{"DoubleByte950", "{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}", "\u4E2D"},
        TqmCase{"ByteThatCannotBeATrailStartsAnew", "{\\rtf1\\ansi\\ansicpg950 \\'a9 x}",
                "\uFFFD x"},
        // The same for what cuts a character short otherwise, the document's end included.
        TqmCase{"LeadByteBeforeAControlWordOrTheEnd",
                WithFonts("\\f3 A\\'96\\tab B\\'96\\par C\\'96\\u8226 ?D\\'96"),
                "A\uFFFD\tB\uFFFD\r\nC\uFFFD\u2022D\uFFFD"},
        TqmCase{"SymbolFontToRealCharacters", WithFonts("{\\f1\\'b7 a}{\\f1\\u-3913?}"),
                "\u2022 \u03B1\u2022"},
        TqmCase{
            "WingdingsBullets",
            "{\\rtf1{\\fonttbl{\\f0\\fcharset2{\\*\\panose 05}Wingdings;}}\\f0\\'a7\\u-3880?\\'fc}",
            "\u25AA\u2B9A\u2713"}),
    RowName<TqmCase>);

// Symbol fonts are known by name, whatever their charset; each maps with its own table.
std::string SymbolFonts(const std::string& body) {
    // The names vary on purpose: \f2 claims an ordinary charset, \f6 is in lower case with a blank
    // at its end, and \f5 to \f7 are three names for the same set of characters. They must be
    // recognised all the same.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1 Symbol;}{\\f2\\fcharset0 Wingdings 2;}"
           "{\\f3 Wingdings 3;}{\\f4 Webdings;}{\\f5 ITC Zapf Dingbats;}{\\f6 zapf dingbats ;}"
           "{\\f7\\fcharset2 Monotype Sorts;}}" +
           body + "}";
}

INSTANTIATE_TEST_SUITE_P(
    SymbolFonts, RtfRuleTest,
    testing::Values(
        TqmCase{"SymbolByNameWithoutCharset", SymbolFonts("\\f1\\'b7 a"), "\u2022 \u03B1"},
        TqmCase{"ZapfDingbatsByAnyOfItsNames", SymbolFonts("\\f5\\'33\\f6\\'34\\f7\\'a8"),
                "\u2713\u2714\u2663"},
        TqmCase{"WingdingsWebdings", SymbolFonts("\\f2\\'50\\f3\\'67\\f4\\'61"),
                "\U0001F5F8\U0001F852\u2714"},
        TqmCase{"PrivateUseValueThroughTheFontTable", SymbolFonts("{\\f1\\u-3913?}{\\f5\\u-4045?}"),
                "\u2022\u2713"},
        TqmCase{"PrivateUseValueKeptOutsideSymbolFonts", SymbolFonts("\\f0\\u-3913?"), "\uF0B7"},
        // A symbol charset alone does not make a font Symbol; in a list label its codes are
        // the bullets they usually are.
        TqmCase{"UnknownSymbolCharsetFontKeepsItsCodes",
                "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 MT Extra;}}{\\listtext\\f1 "
                "\\'b7\\tab}\\f1 a\\'b7\\u61623 ?}",
                "\u2022\ta\u00B7\uF0B7"},
        TqmCase{"NoUnicodeEquivalent", SymbolFonts("\\f1\\'f0\\'ff\\f5\\'f0\\f2\\'fa"),
                "\uFFFD\uFFFD\uFFFD\uFFFD"},
        TqmCase{
            "OpenSymbolBullets",
            "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 OpenSymbol;}}{\\f1\\u57352 ?\\u57354 "
            "?\\u57356 ?\\u57374 ?\\u57402 ?\\u57361 ?\\u57600 ?}\\u57352 ?}",
            "\u2022\u25A0\u2666\u2022\u20AC\uFFFD\uE100\uE008"},
        TqmCase{"UnicodeAboveTheBmpIsInvalid", "\\u70000?x", "\uFFFDx"}),
    RowName<TqmCase>);

INSTANTIATE_TEST_SUITE_P(
    Unicode, RtfRuleTest,
    testing::Values(TqmCase{"SkipOne", "\\uc1\\u1055?\\u1088?.", "\u041F\u0440."},
                    TqmCase{"NegativeValue", "\\u-32768?", "\u8000"},
                    TqmCase{"SkipNone", "\\uc0\\u1055\\u1088 x", "\u041F\u0440x"},
                    TqmCase{"SkipTwo", "\\uc2\\u1055??x", "\u041Fx"},
                    TqmCase{"HexFallback", "{\\rtf1\\ansi\\ansicpg1251\\uc1\\u1055\\'cf!}",
                            "\u041F!"},
                    // Only text and escapes stand for fallback characters; anything else
                    // ends the fallback and acts.
                    TqmCase{"ControlWordEndsTheFallback",
                            "{\\listtext\\tab \\u8226 \\tab}First\\par\\uc1\\u8226\\tab "
                            "x\\uc2\\u1055?\\line\\u160\\~y\\u1088\\{?z",
                            "\t\u2022\tFirst\r\n\u2022\tx\u041F\r\n\u00A0\u00A0y\u0440z"},
                    TqmCase{"SkipCountPerGroup", "\\uc2{\\uc1\\u1055?}\\u1088??", "\u041F\u0440"},
                    TqmCase{"SurrogatePair", "\\u-10179?\\u-8704?", "\U0001F600"},
                    TqmCase{"LoneSurrogate", "\\u-10179?x", "\uFFFDx"}),
    RowName<TqmCase>);

} // namespace

namespace {

// Documents are read in 64 KB chunks; a double-byte character cut at any byte of a chunk end
// must still come out whole.
TEST(RtfStreamingTest, DoubleByteCharacterAcrossChunkEnds) {
    const std::string head = "{\\rtf1\\ansi\\ansicpg932 ";
    // Both forms of a second byte: 82 A0 written as two escapes, then 82 60 with the 60 as a plain
    // character.
    const std::string tail = "\\'82\\'a0\\'82`}";
    for (size_t cut = 0; cut <= tail.size(); ++cut) {
        // Fills the first chunk so that it ends after exactly `cut` bytes of the tail. The head
        // has 23 bytes, so for a cut of 0 there are 65513 fill characters and the tail starts the
        // second chunk. The 15 cuts cover each place in the tail, its two ends included.
        const size_t pad = 64 * 1024 - head.size() - cut;
        const std::string text = ConvertToText(head + std::string(pad, 'x') + tail);
        EXPECT_EQ(text, std::string(pad, 'x') + "\u3042\uFF21") << "cut after " << cut;
    }
}

// A skipped group ends where its own braces say, whatever it holds and wherever the chunks
// end: escaped braces and backslashes, nested groups, and \binN data with braces in it (but
// not \binx or a \bin without a length above 0).
TEST(RtfStreamingTest, SkippedGroupsEndWhereTheirBracesSayInPiecesOfAnySize) {
    // \bin3 takes the three bytes }}{ as data, and \bin2 the pair {}. \binx, \bin-2 and \bin0 take
    // nothing, so the brace after \bin0 really closes the first group. If skipping stopped too
    // early, words of the group would show up in the text; if it ran on too long, a letter of ABCD
    // would be missing.
    const std::string rtf = "{\\rtf1\\ansi A{\\*\\foo x\\{ \\} {nested {deeper}} \\\\ \\'7d "
                            "\\bin3 }}{ \\binx \\bin-2 \\bin0 }B{\\stylesheet{\\s1 \\bin2 {}\\par}"
                            "{\\s2\\"
                            "averyveryveryverylongwordthatgoesonandon1 }}C{\\info{\\title T}}D}";
    // One byte at a time puts a chunk end at each place in the document, within escapes, \bin
    // lengths and their data. The last size feeds it in one go.
    for (const size_t piece :
         {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{7}, rtf.size()}) {
        TqmStringSink sink;
        lc::rtf::TqmDocumentConverter converter(sink);
        // substr cuts the last piece to what is left, so the sizes need not divide the length.
        for (size_t at = 0; at < rtf.size(); at += piece)
            converter.Feed(std::string_view(rtf).substr(at, piece));
        // Needed before the text is compared: only this call tells the converter that no more
        // input will come.
        converter.Finish();
        EXPECT_EQ(sink.Text, "ABCD") << "pieces of " << piece;
        // The text alone would not show a closing brace lost near the end. This checks that the
        // document's own last brace was seen as such.
        EXPECT_FALSE(converter.Result().Unterminated) << "pieces of " << piece;
    }
}

} // namespace

namespace {

struct TqmTrailingCase {
    const char* Name;
    // A std::string, since one row holds NUL bytes, which would end a C string.
    std::string Bytes;
    bool Trailing;
};

class RtfTrailingTest : public testing::TestWithParam<TqmTrailingCase> {};

// The text stays the same either way; only the result tells what followed the document.
TEST_P(RtfTrailingTest, ReportsContentAfterTheClosingBrace) {
    std::istringstream in(GetParam().Bytes);
    TqmNullSink sink;
    // The text goes nowhere. The input is read through a stream, as a file would be, so the
    // converter has to cope with chunks that begin after the document has ended.
    EXPECT_EQ(lc::rtf::ConvertDocument(in, sink).TrailingContent, GetParam().Trailing);
}

// Line ends, blanks, TABs and NULs after the last brace are padding and do not count; the length
// of 16 keeps the two NULs in that row. The x behind 200 KB of blanks lies in the fourth 64 KB
// chunk, so looking at the chunk with the closing brace is not enough. A document that is not
// closed has nothing after it, and plain text has no closing brace in this sense, whatever
// characters it holds.
INSTANTIATE_TEST_SUITE_P(
    Trailing, RtfTrailingTest,
    testing::Values(TqmTrailingCase{"NothingAfter", "{\\rtf1 Hi}", false},
                    TqmTrailingCase{"BlanksAndPaddingAfter",
                                    std::string("{\\rtf1 Hi}\r\n \t\0\0", 16), false},
                    TqmTrailingCase{"TextAfter", "{\\rtf1 Hi} more", true},
                    TqmTrailingCase{"SecondDocumentAfter", "{\\rtf1 A}{\\rtf1 B}", true},
                    TqmTrailingCase{"TextInALaterChunk",
                                    "{\\rtf1 Hi}" + std::string(200 * 1024, ' ') + "x", true},
                    TqmTrailingCase{"Truncated", "{\\rtf1 Hi", false},
                    TqmTrailingCase{"PlainText", "Hi} there", false}),
    RowName<TqmTrailingCase>);

} // namespace
