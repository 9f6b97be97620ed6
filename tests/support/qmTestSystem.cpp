// The parts of the tests' system view that need nothing but the others.
#include "support/qmTestSystem.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <utility>

namespace lc::test {

namespace fs = std::filesystem;

// Builds scoped helpers and run-to-the-end helpers on the platform's own functions. A temporary
// folder and a changed variable last as long as their objects, whose destructors remove the tree
// or put the old value back. The two run helpers start a TqmProcess, wait for it and turn a failed
// start into a return value.
TqmTempFolder::TqmTempFolder(const std::string& prefix) : FPath(MakeTempFolder(prefix)) {}

TqmTempFolder::~TqmTempFolder() {
    RemoveTree(FPath);
}

// A folder gets its access back before the iterator steps on, and so before it is entered. Links
// are passed over, because a change of mode would follow them to a target that may lie outside the
// tree.
void RemoveTree(const fs::path& root) {
    std::error_code ec;
    // Tests make read-only folders and files; give write access back so that everything can go.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_symlink(ec))
            fs::permissions(it->path(),
                            it->is_directory(ec) ? fs::perms::owner_all : fs::perms::owner_write,
                            fs::perm_options::add, ec);
    fs::remove_all(root, ec);
}

TqmEnvScope::TqmEnvScope(std::string name, const std::optional<std::string>& value)
    : FName(std::move(name)), FOld(GetEnv(FName)) {
    if (value)
        SetEnv(FName, *value);
    else
        UnsetEnv(FName);
}

TqmEnvScope::~TqmEnvScope() {
    if (FOld)
        SetEnv(FName, *FOld);
    else
        UnsetEnv(FName);
}

int RunProgram(const std::vector<std::string>& args) {
    try {
        return TqmProcess(TqmLaunch{.Args = args}).Wait();
    } catch (const std::exception&) {
        return -1;
    }
}

std::optional<TqmProgramOutput> ProgramOutput(const std::vector<std::string>& args) {
    // With the process id, the counter keeps the file names of parallel calls and parallel test
    // processes apart.
    static std::atomic<int> counter{0};
    const fs::path out = fs::temp_directory_path() / ("lc-output-" + std::to_string(ProcessId()) +
                                                      "-" + std::to_string(counter++));
    std::optional<TqmProgramOutput> result;
    try {
        TqmLaunch launch{.Args = args, .Out = out.string(), .Err = NullDevice()};
        // The file is read only after the program's end; a failed start throws before `result` is
        // set.
        result = TqmProgramOutput{.ExitCode = TqmProcess(launch).Wait()};
        std::ifstream in(out, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        result->Out = s.str();
    } catch (const std::exception&) {
    }
    std::error_code ec;
    fs::remove(out, ec);
    return result;
}

} // namespace lc::test
