// The first command-line argument: switches, inline options or a path, then the first load.
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"

namespace lc {

namespace {

// Every absolute path on POSIX starts with the "/" that also introduces a switch. An argument
// that names an existing entry, or whose folder part below the root exists (a project file not
// yet written), is a path; "/u" or "/p:Source=/in/a.rtf" stay switches.
bool IsSwitch(const std::string& arg) {
    if (arg[0] == '-')
        return true;
    if (arg[0] != '/')
        return false;
    if constexpr (kPathDelimiter == '/') {
        const std::string folder = ExtractFilePath(arg);
        return !EntryExists(arg) && !(folder.size() > 1 && DirectoryExists(folder));
    }
    return true;
}

// "-P:a=1,b=2;c=3" gives the lines a=1, b=2 and c=3.
std::string InlineLines(std::string_view rest) {
    if (rest.starts_with(':'))
        rest.remove_prefix(1);
    return ReplaceAll(ReplaceAll(rest, ",", ";"), ";", "\r\n");
}

} // namespace

TqmCommandOutcome TqmProject::ParseCommandLine(const std::string& firstArg) {
    if (firstArg.size() >= 2) {
        if (IsSwitch(firstArg)) {
            char letter = firstArg[1];
            if (letter >= 'a' && letter <= 'z')
                letter = static_cast<char>(letter - 'a' + 'A');
            // Start-up opens the page and ends the process; nothing is loaded for it.
            if (letter == 'I')
                return {TqmCommandAction::OpenInstallPage, firstArg.substr(2)};
            if (letter == 'U')
                return {TqmCommandAction::OpenUninstallPage, {}};
            if (letter == 'P')
                InlineOptions = InlineLines(std::string_view(firstArg).substr(2));
        } else {
            ProjectPath = firstArg;
        }
    }
    LoadDefault();
    return {};
}

void TqmProject::LoadDefault() {
    if (ProjectPath.empty() && InlineOptions.empty())
        ProjectPath = DefaultProjectPath();
    OpenProject(true);
}

std::string TqmProject::DefaultProjectPath() const {
    return BesideProgram(ChangeFileExt(ExePath, ProjectExt), TqmSideKind::Config);
}

} // namespace lc
