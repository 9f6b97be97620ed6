// Feeds arbitrary bytes to the option text, the value rules and the command-line argument.
#include "project/qmOptionList.h"
#include "project/qmProject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// A private program folder for the run: the project reads and writes its side files there.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lc-options-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            Path = pattern + "/";
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!Path.empty())
            std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

// The folder is declared first so that it outlives the project, which writes into it at exit.
struct FuzzWorld {
    ScratchFolder Folder;
    lc::TqmProject Project{Folder.Path + "lumetra-converter"};
    FuzzWorld() { Project.ProjectExt = ".batch-korvane"; }
};

void CheckOptionList(std::string_view text) {
    lc::TqmOptionList list;
    list.SetText(text);
    for (const std::string& line : list.Lines()) {
        const size_t eq = line.find('=');
        const std::string_view value = eq == std::string::npos
                                           ? std::string_view(line)
                                           : std::string_view(line).substr(eq + 1);
        (void)lc::ReadBool(value, false);
        (void)lc::ReadInt(value, 1);
    }
    // Lines never hold a break, so the text of the list splits back into the same lines.
    const std::vector<std::string> lines = list.Lines();
    list.SetText(list.Text());
    if (list.Lines() != lines)
        __builtin_trap();
    if (lines.empty())
        return;
    const std::string name = lines.front().substr(0, lines.front().find('='));
    list.Set(name, "x");
    if (list.Get(name) != "x")
        __builtin_trap();
    list.Set(name, "");
}

void CheckProject(lc::TqmProject& project, std::string_view text) {
    project.ProjectPath.clear();
    project.InlineOptions.clear();
    project.SetOptionsText(text);
    (void)project.Daemon();
    (void)project.ThreadsCount();
    (void)project.IsOverwrite();
    (void)project.IsRunAndClose();
    (void)project.KeepTargetSubdirs();

    // An argument cannot hold a NUL: the command line ends there.
    const std::string arg(text.substr(0, text.find('\0')));
    project.SetOptionsText({});
    (void)project.ParseCommandLine(arg);
    (void)project.Source();
    (void)project.Target();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzWorld world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckOptionList(text);
    CheckProject(world.Project, text);
    return 0;
}
