// Throughput of the RTF reader on generated documents of four kinds.
#include "rtf/qmRtfConvert.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr size_t kTargetSize = 4 * 1024 * 1024;

const char* const kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
    "{\\f1\\fnil\\fcharset134 SimSun;}}{\\colortbl;\\red0\\green0\\blue0;}\n";

// Paragraphs of prose with the character formatting a word processor writes.
std::string TextDocument() {
    std::string doc = kHeader;
    while (doc.size() < kTargetSize)
        doc +=
            "\\pard\\plain\\f0\\fs24 Lorem ipsum dolor sit amet, {\\b consectetur} adipiscing "
            "elit, sed do "
            "eiusmod tempor incididunt ut labore et {\\i dolore magna} aliqua. Caf\\'e9 cr\\'e8me "
            "\\ldblquote br\\'fbl\\'e9e\\rdblquote\\emdash ut enim ad minim veniam.\\par\n";
    return doc + "}";
}

// Rows of a table with their row and cell properties, as Word writes them.
std::string TableDocument() {
    std::string doc = kHeader;
    while (doc.size() < kTargetSize)
        doc += "\\trowd\\trgaph108\\trleft-"
               "108\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\clbrdrt\\brdrs\\brdrw10"
               "\\cellx4000\\clbrdrt\\brdrs\\brdrw10\\cellx6000\\pard\\intbl\\ql Item 1042\\cell "
               "17.50\\cell "
               "{\\b paid}\\cell\\row\n";
    return doc + "}";
}

// Chinese text as Word writes it: \u with a double-byte fallback, and plain escapes.
std::string CjkDocument() {
    std::string doc = kHeader;
    doc += "\\f1\\uc2 ";
    while (doc.size() < kTargetSize)
        doc += "\\u20013\\'d6\\'d0\\u25991\\'ce\\'c4\\'d6\\'d0\\'ce\\'c4\\'b2\\'e2\\'ca\\'d4\\'"
               "ce\\'c4\\'b1\\'be\\par\n";
    return doc + "}";
}

// Russian prose as 8-bit bytes of code page 1251, as older writers and converters leave it.
std::string CyrillicDocument() {
    std::string doc = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times "
                      "New Roman Cyr;}}\n";
    while (doc.size() < kTargetSize)
        doc += "\\pard\\plain\\f0\\fs24 \xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 "
               "\xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 \xF4\xF0\xE0\xED\xF6\xF3\xE7"
               "\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, {\\b \xE4\xE0 \xE2\xFB\xEF\xE5\xE9} "
               "\xF7\xE0\xFE.\\par\n";
    return doc + "}";
}

// The same prose as Word writes it: every letter a hex escape.
std::string EscapedCyrillicDocument() {
    const std::string raw = CyrillicDocument();
    std::string doc;
    static const char kHex[] = "0123456789abcdef";
    for (const char c : raw) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            doc += c;
        } else {
            doc += "\\'";
            doc += kHex[b >> 4];
            doc += kHex[b & 15];
        }
    }
    return doc;
}

// A little text between large pictures in hex and binary form.
std::string PictureDocument() {
    std::string doc = kHeader;
    std::string hexLine;
    for (int i = 0; i < 64; ++i)
        hexLine += "89504e47";
    hexLine += "\n";
    const std::string binary(64 * 1024, '\x7B');
    while (doc.size() < kTargetSize) {
        doc += "Figure:{\\*\\shppict{\\pict\\pngblip\\picw100\\pich100 ";
        for (int i = 0; i < 256; ++i)
            doc += hexLine;
        doc += "}}{\\nonshppict{\\pict\\wmetafile8\\bin" + std::to_string(binary.size()) + " " +
               binary + "}}\\par\n";
    }
    return doc + "}";
}

void Run(benchmark::State& state, const std::string& doc) {
    for (auto _ : state)
        benchmark::DoNotOptimize(lc::rtf::ConvertToText(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(doc.size()));
}

void BM_TextHeavy(benchmark::State& state) {
    static const std::string doc = TextDocument();
    Run(state, doc);
}
void BM_TableHeavy(benchmark::State& state) {
    static const std::string doc = TableDocument();
    Run(state, doc);
}
void BM_Cjk(benchmark::State& state) {
    static const std::string doc = CjkDocument();
    Run(state, doc);
}
void BM_RawCyrillic(benchmark::State& state) {
    static const std::string doc = CyrillicDocument();
    Run(state, doc);
}
void BM_EscapedCyrillic(benchmark::State& state) {
    static const std::string doc = EscapedCyrillicDocument();
    Run(state, doc);
}
void BM_PictureHeavy(benchmark::State& state) {
    static const std::string doc = PictureDocument();
    Run(state, doc);
}

BENCHMARK(BM_TextHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cjk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCyrillic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscapedCyrillic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureHeavy)->Unit(benchmark::kMillisecond);

// A document of one's own, such as bench/rtf/make_word_like.py's: its CPU time per run stays
// steady on a busy machine, where whole-process timings spread.
void BM_Document(benchmark::State& state, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    Run(state, bytes.str());
}

} // namespace

// LC_BENCH_DOCUMENT=PATH adds BM_Document for that file.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (const char* path = std::getenv("LC_BENCH_DOCUMENT"))
        benchmark::RegisterBenchmark("BM_Document", BM_Document, std::string(path))
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
