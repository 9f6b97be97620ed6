// A tiny driver for whole-process timing and corpus runs: converts RTF files to text files.
#include "platform/qmCodePage.h"
#include "rtf/qmFileTextSink.h"
#include "rtf/qmRtfConvert.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Reports failure by throwing. The source is opened before the sink is made, so one that cannot be
// opened ends the call before the target is touched.
void ConvertFile(const fs::path& source, const fs::path& target) {
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot open file \"" + source.string() + "\"");
    lc::rtf::TqmFileTextSink sink(target.string());
    lc::rtf::ConvertDocument(in, sink);
    sink.Close();
}

// Only the last extension counts: a.RTF passes and a.rtf.txt does not, so texts written below the
// searched folder are not taken as sources.
bool IsRtfName(const fs::path& p) {
    std::string ext = p.extension().string();
    // The inner cast is needed because tolower is undefined for negative values, which bytes of
    // non-ASCII names are where char is signed.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".rtf";
}

} // namespace

int main(int argc, char** argv) {
    lc::InitSystemLocale();
    if (argc != 3 && !(argc == 4 && std::string(argv[1]) == "-r")) {
        std::cerr << "usage: rtf2text SOURCE TARGET\n"
                     "       rtf2text -r FOLDER OUTFOLDER   (every *.rtf below FOLDER to "
                     "OUTFOLDER/<name>.rtf.txt)\n";
        return 2;
    }
    int failures = 0;
    try {
        if (argc == 3) {
            ConvertFile(argv[1], argv[2]);
            return 0;
        }
        const fs::path root = argv[2];
        const fs::path out = argv[3];
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || !IsRtfName(e.path()))
                continue;
            // Subfolders are kept and .txt is added to the whole name: FOLDER/a/b.rtf goes to
            // OUTFOLDER/a/b.rtf.txt.
            const fs::path target = out / (fs::relative(e.path(), root).string() + ".txt");
            fs::create_directories(target.parent_path());
            // A document that fails is reported and counted, and the walk goes on; an error in the
            // walk itself or in making a folder reaches the outer handler and ends the run.
            try {
                ConvertFile(e.path(), target);
            } catch (const std::exception& ex) {
                std::cerr << e.path().string() << ": " << ex.what() << "\n";
                ++failures;
            }
        }
    } catch (const std::exception& ex) {
        std::cerr << ex.what() << "\n";
        return 1;
    }
    return failures ? 1 : 0;
}
