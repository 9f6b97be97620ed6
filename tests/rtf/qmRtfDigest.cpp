// Prints a digest of the text the reader gives for each file named, one line per file:
// "<FNV-1a 64 of the UTF-8 text> <bytes> <name>", so that two builds of the reader (Linux and
// Windows) can be compared on a whole corpus without moving the texts between them.
#include "rtf/qmRtfConvert.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot open %s\n", argv[i]);
            failed = 1;
            continue;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const std::string text = lc::rtf::ConvertToText(bytes);
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        std::printf("%016" PRIx64 " %zu %s\n", hash, text.size(), argv[i]);
    }
    return failed;
}
