// lumetra-convert-docs TEMPLATE OUTPUT: the build's maker of the manual page and completion.
#include "cli/qmCliDocs.h"

#include <cstdio>
#include <fstream>
#include <sstream>

// Returns 2 for a wrong argument count and 1 when a file cannot be opened or written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lumetra-convert-docs TEMPLATE OUTPUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << lc::cli::FillDocTemplate(text.str());
    // Closed before the test below, because buffered text may fail only when flushed, and close()
    // then sets the failbit.
    out.close();
    if (!in || !out) {
        std::fprintf(stderr, "lumetra-convert-docs: cannot make %s from %s\n", argv[2], argv[1]);
        return 1;
    }
    return 0;
}
