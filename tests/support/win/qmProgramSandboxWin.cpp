// What the sandbox cannot have on Windows: its tests skip with the reason given here.
#include "support/qmProgramSandbox.h"

namespace lc::test {

namespace {

// Windows keeps users out of folders with access lists; a folder's POSIX mode only marks it
// read-only, which its owner's programs pass.
const char* const kNoModes = "POSIX permission bits do not keep a user out on Windows";

} // namespace

std::optional<TqmRunResult> TqmProgramSandbox::RunUnprivileged(std::vector<std::string>,
                                                               std::string& why) const {
    why = kNoModes;
    return std::nullopt;
}

std::optional<TqmProcess> TqmProgramSandbox::StartUnprivileged(std::vector<std::string>,
                                                               std::string& why) const {
    why = kNoModes;
    return std::nullopt;
}

std::optional<std::string> TqmProgramSandbox::RunOnTerminal(std::vector<std::string>,
                                                            const std::vector<std::string>&) const {
    return std::nullopt;
}

} // namespace lc::test
