// Starting the real programs with an argument vector in a scratch folder of their own.
#include "support/qmProgramSandbox.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace lc::test {

namespace fs = std::filesystem;

namespace {

// A window's tests look for what its run made, so only a command's sandbox has in/ and out/.
fs::path NewRoot(EqmSandbox kind) {
    const fs::path root = MakeTempFolder("lc-run");
    fs::create_directories(root / "bin");
    if (kind == EqmSandbox::Window) {
        fs::create_directories(root / "prog");
    } else {
        fs::create_directories(root / "in");
        fs::create_directories(root / "out");
    }
    return root;
}

std::string Name(const std::string& var) {
    return var.substr(0, var.find('='));
}

// Whether the caller's variable stays in a run of this kind: the sandbox sets its own search
// path and recorder, and a command's tests their own locale and terminal.
bool Kept(EqmSandbox kind, const std::string& name) {
    if (name == "PATH" || name == "LC_LINKS")
        return false;
    if (kind == EqmSandbox::Window)
        return name != "XDG_CONFIG_HOME";
    return !name.starts_with("LC_") && !name.starts_with("LANG") && name != "TERM";
}

// Wine's winebrowser escapes the spaces and backslashes of a link before the host sees it;
// the program handed them over as they are (it escapes "%" itself, so no "%20" was its own).
std::string AsHandedToWine(std::string link) {
    for (const auto& [escaped, plain] : {std::pair{"%20", " "}, std::pair{"%5C", "\\"}})
        for (size_t at; (at = link.find(escaped)) != std::string::npos;)
            link.replace(at, 3, plain);
    return link;
}

} // namespace

TqmProgramSandbox::TqmProgramSandbox(EqmSandbox kind) : Kind(kind), Root(NewRoot(kind)) {
    if (Kind == EqmSandbox::Window) {
        fs::copy_file(LC_EXE, Exe());
        // The mark by which Windows' recorder (tests/support/win/xdg-open) knows a sandbox.
        if (kOnWindows)
            WriteFile(Root / "links.txt", "");
    }
    WriteFile(Root / "bin" / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$LC_LINKS\"\n");
    fs::permissions(Root / "bin" / "xdg-open", fs::perms::owner_all);
}

TqmProgramSandbox::~TqmProgramSandbox() {
    RemoveTree(Root);
}

std::string TqmProgramSandbox::Exe() const {
    if (Kind == EqmSandbox::Window)
        return (Root / "prog" / fs::path(LC_EXE).filename()).string();
    return LC_CLI_EXE;
}

std::string TqmProgramSandbox::Expand(std::string text) const {
    const std::string root = Root.string();
    const auto separator = static_cast<char>(fs::path::preferred_separator);
    for (size_t at; (at = text.find("{root}")) != std::string::npos;) {
        text.replace(at, 6, root);
        for (size_t i = at + root.size();
             i < text.size() &&
             std::string_view(" \t\n'\"").find(text[i]) == std::string_view::npos;
             ++i)
            if (text[i] == '/')
                text[i] = separator;
    }
    return text;
}

TqmLaunch TqmProgramSandbox::Launch(std::vector<std::string> args, const TqmRunWith& with) const {
    TqmLaunch launch;
    launch.Args.push_back(with.Program.empty() ? Exe() : with.Program);
    for (std::string& arg : args)
        launch.Args.push_back(Expand(std::move(arg)));

    std::vector<std::string> env;
    for (std::string& var : Environment())
        if (Kept(Kind, Name(var)))
            env.push_back(std::move(var));
    const std::string path = GetEnv("PATH").value_or("/usr/bin:/bin");
    env.push_back("PATH=" + (Root / "bin").string() + PathListSeparator() + path);
    env.push_back("LC_LINKS=" + (Root / "links.txt").string());
    if (Kind == EqmSandbox::Window) {
        env.push_back("XDG_CONFIG_HOME=" + (Root / "config").string());
        if (kOnWindows) {
            // Where the side files go when the program's folder cannot be written.
            std::erase_if(env, [](const std::string& var) { return Name(var) == "LOCALAPPDATA"; });
            env.push_back("LOCALAPPDATA=" + (Root / "local").string());
        }
    } else {
        env.emplace_back("LC_ALL=C.UTF-8");
        env.emplace_back("TERM=xterm");
    }
    for (const std::string& change : with.Env) {
        const std::string name = Name(change);
        std::erase_if(env, [&](const std::string& var) { return Name(var) == name; });
        if (change.size() > name.size() + 1)
            env.push_back(change);
    }
    launch.Env = std::move(env);

    launch.In = NullDevice();
    if (!with.Input.empty()) {
        launch.In = (Root / "stdin").string();
        WriteFile(launch.In, with.Input);
    }
    // Wine starts the host's xdg-open in the program's folder, not with its variables.
    if (kOnWindows && Kind == EqmSandbox::Window)
        launch.Dir = Root.string();
    launch.Out = with.Out.empty() ? (Root / "stdout").string() : with.Out;
    launch.Err = (Root / "stderr").string();
    launch.OwnConsole = with.OwnConsole;
    return launch;
}

TqmRunResult TqmProgramSandbox::Run(std::vector<std::string> args, const TqmRunWith& with) const {
    TqmProcess process = Start(std::move(args), with);
    TqmRunResult r = Finish(process);
    if (!with.Out.empty())
        r.Out.clear();
    return r;
}

TqmProcess TqmProgramSandbox::Start(std::vector<std::string> args, const TqmRunWith& with) const {
    return TqmProcess(Launch(std::move(args), with));
}

TqmRunResult TqmProgramSandbox::Finish(TqmProcess& process) const {
    TqmRunResult r;
    r.ExitCode = process.Wait();
    r.Out = ReadFile(Root / "stdout");
    r.Err = ReadFile(Root / "stderr");
    return r;
}

std::vector<std::string> TqmProgramSandbox::OpenedLinks(size_t expected) const {
    // The program never waits for its opener, so the recorder may still be writing.
    std::vector<std::string> links;
    const auto read = [&] {
        links.clear();
        std::ifstream in(Root / "links.txt");
        for (std::string line; std::getline(in, line);)
            links.push_back(kOnWindows ? AsHandedToWine(line) : line);
        return expected > 0 && links.size() >= expected;
    };
    // Under Wine each link first starts a program of Wine's own (winebrowser), which takes
    // a good deal longer than a shell script: on a loaded 2-core machine half a minute was
    // seen. Only a link that never comes waits the whole time.
    const int wait = expected > 0 ? (kOnWindows ? 60000 : 3000) : (kOnWindows ? 1500 : 200);
    WaitUntil(read, std::chrono::milliseconds(wait));
    return links;
}

std::string TqmProgramSandbox::SidePath(const std::string& ext) const {
    return fs::path(Exe()).replace_extension(ext).string();
}

std::string TqmProgramSandbox::SideFile(const std::string& ext) const {
    return ReadFile(SidePath(ext));
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ConsoleText(const std::string& text) {
    if (!kOnWindows)
        return text;
    std::string crlf;
    for (const char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t hit; (hit = text.find("\r\n", start)) != std::string::npos; start = hit + 2)
        lines.push_back(text.substr(start, hit - start));
    if (start < text.size())
        lines.push_back(text.substr(start) + "<no CR LF>");
    return lines;
}

std::string Utf16Le(const std::string& ascii) {
    std::string r;
    for (const char c : ascii) {
        r += c;
        r += '\0';
    }
    return r;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace lc::test
