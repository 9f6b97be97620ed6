// Runs a private copy of the real executable with an argument vector and records its output.
#include "qmProgramRunner.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Gives each test a scratch folder with its own copy of the program, starts that copy in a
// controlled environment, and collects its exit code, output and side files. Start builds the
// environment and spawns the process, Wait reaps it and reads the two output files, and Run is the
// one followed by the other. Both steps share the files stdout and stderr below Root, which each
// start truncates, so a run must be waited for before the next one starts in the same sandbox.
extern char** environ;

namespace lc::test {

namespace fs = std::filesystem;

namespace {
fs::path NewRoot() {
    static std::atomic<int> counter{0};
    fs::path root = fs::temp_directory_path() /
                    ("lc-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise be reused with its old
    // files.
    fs::remove_all(root);
    fs::create_directories(root / "prog");
    fs::create_directories(root / "bin");
    return root;
}
} // namespace

TqmProgramSandbox::TqmProgramSandbox() : Root(NewRoot()) {
    fs::copy_file(LC_EXE, Exe());
    // The script appends its first argument as one line to the file that LC_LINKS names, so the
    // links of several runs add up.
    WriteFile(Root / "bin" / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$LC_LINKS\"\n");
    fs::permissions(Root / "bin" / "xdg-open", fs::perms::owner_all);
}

TqmProgramSandbox::~TqmProgramSandbox() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(Root, ec);
}

TqmRunResult TqmProgramSandbox::Run(const std::vector<std::string>& args,
                                    const std::vector<std::string>& changes,
                                    const std::string& exe) const {
    return Wait(Start(args, changes, exe));
}

pid_t TqmProgramSandbox::Start(const std::vector<std::string>& args,
                               const std::vector<std::string>& changes,
                               const std::string& exe) const {
    // Compares from the first character up to and including the '=', so "DISPLAY=" matches
    // "DISPLAY=:0" but not "WAYLAND_DISPLAY=wayland-0".
    const auto changed = [&changes](const std::string& var) {
        for (const std::string& change : changes)
            if (var.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0)
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (var.rfind("PATH=", 0) != 0 && var.rfind("LC_LINKS=", 0) != 0 &&
            var.rfind("XDG_CONFIG_HOME=", 0) != 0 && !changed(var))
            env.push_back(var);
    }
    for (const std::string& change : changes)
        if (change.back() != '=')
            env.push_back(change);
    const char* path = std::getenv("PATH");
    // The bin folder comes first so that its xdg-open is found before the system's.
    env.push_back("PATH=" + (Root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    env.push_back("LC_LINKS=" + (Root / "links.txt").string());
    env.push_back("XDG_CONFIG_HOME=" + (Root / "config").string());

    std::vector<std::string> argv{exe.empty() ? Exe() : exe};
    argv.insert(argv.end(), args.begin(), args.end());
    // These point into the strings of argv and env, so neither vector may change until the spawn
    // has returned.
    std::vector<char*> cargv, cenv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    const std::string out = (Root / "stdout").string(), err = (Root / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start the program");
    return pid;
}

TqmRunResult TqmProgramSandbox::Wait(pid_t pid) const {
    const std::string out = (Root / "stdout").string(), err = (Root / "stderr").string();
    int status = 0;
    ::waitpid(pid, &status, 0);
    TqmRunResult r;
    // A run ended by a signal gives 128 plus the signal's number, so SIGKILL (9) gives 137.
    r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.Out = ReadFile(out);
    r.Err = ReadFile(err);
    return r;
}

std::vector<std::string> TqmProgramSandbox::OpenedLinks(size_t expected) const {
    // The program never waits for its opener, so the recorder may still be writing.
    std::vector<std::string> links;
    // Reads at most 300 times, 10 ms apart, which is about 3 seconds. With 0 expected it stops no
    // earlier than the 21st read, after about 200 ms, so that an unwanted link has time to show
    // up.
    for (int attempt = 0; attempt < 300; ++attempt) {
        links.clear();
        std::ifstream in(Root / "links.txt");
        for (std::string line; std::getline(in, line);)
            links.push_back(line);
        if (links.size() >= expected && (expected > 0 || attempt >= 20))
            break;
        ::usleep(10000);
    }
    return links;
}

std::string TqmProgramSandbox::SideFile(const std::string& suffix) const {
    return ReadFile(Exe() + suffix);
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

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t hit; (hit = text.find("\r\n", start)) != std::string::npos; start = hit + 2)
        lines.push_back(text.substr(start, hit - start));
    // An unterminated rest is marked, so "a\r\nb" gives "a" and "b<no CR LF>" and cannot pass for
    // complete lines.
    if (start < text.size())
        lines.push_back(text.substr(start) + "<no CR LF>");
    return lines;
}

std::string Utf16Le(const std::string& ascii) {
    std::string r;
    for (char c : ascii) {
        r += c;
        r += '\0';
    }
    return r;
}

} // namespace lc::test
