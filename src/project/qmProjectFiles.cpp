// Opening, creating and saving project files, and the list of recent projects.
#include "platform/qmFileSystem.h"
#include "platform/qmLineLog.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "project/qmSourcePath.h"

#include <algorithm>
#include <cstdio>

namespace lc {

bool TqmProject::OpenProject(bool noDialog) {
    if (!noDialog) {
        // Without a window there is nobody to ask: that is a cancelled dialog.
        std::string chosen;
        if (!FDialogs ||
            !FDialogs->OpenFile(ProjectFilter + "|" + SourceFilter, ProjectPath, chosen))
            return false;
        ProjectPath = chosen;
    }
    const std::string path = ProjectPath;
    bool read = false;
    if (IsProjectFile(path)) {
        try {
            SetOptionsText(ReadTextFile(path, kProjectFileLimit));
            read = true;
            AddRecent();
        } catch (const EFileRefused& e) {
            // No project is that large, and a pipe or device would never end: say so, since
            // the options stay as they were.
            std::fprintf(stderr, "lumetra-converter: %s\n", EscapeControls(e.what()).c_str());
        } catch (const std::exception&) {
            // A missing or unreadable project leaves the options as they were.
        }
    } else if (!InlineOptions.empty()) {
        // Inline options win over a chosen source file, which is dropped.
        ProjectPath.clear();
        SetOptionsText(InlineOptions);
        if (AutoTarget && CurrentOption("Target").empty())
            SetOption("Target",
                      ExtractFilePath(SourceWithMask(CurrentOption("Source"), SourceMask)));
    } else {
        ProjectPath.clear();
        SetOption("Source", path);
        if (AutoTarget && CurrentOption("Target").empty())
            SetOption("Target", ExtractFilePath(SourceWithMask(path, SourceMask)));
    }
    OptionsToControls();
    return read;
}

void TqmProject::NewProject() {
    ProjectPath.clear();
    SetOptionsText({});
    OptionsToControls();
}

bool TqmProject::SaveProject() {
    if (ProjectPath.empty())
        return SaveProjectAs();
    UpdateOptions(true);
    return true;
}

bool TqmProject::SaveProjectAs() {
    std::string chosen;
    if (!FDialogs || !FDialogs->SaveFile(ProjectFilter, ProjectExt, ProjectPath, chosen))
        return false;
    ProjectPath = chosen;
    UpdateOptions(true);
    return true;
}

void TqmProject::UpdateOptions(bool save) {
    ControlsToOptions();
    if (!save)
        return;
    // A failed write reaches the caller as EFileError, and the path stays out of the list.
    WriteTextLines(ProjectPath, OptionsText());
    AddRecent();
}

void TqmProject::AddRecent() {
    const bool listed =
        std::any_of(RecentProjects.begin(), RecentProjects.end(),
                    [this](const std::string& p) { return SameText(p, ProjectPath); });
    if (!listed)
        RecentProjects.insert(RecentProjects.begin(), ProjectPath);
}

bool TqmProject::IsProjectFile(std::string_view path) const {
    return !path.empty() && path.ends_with(ProjectExt);
}

} // namespace lc
