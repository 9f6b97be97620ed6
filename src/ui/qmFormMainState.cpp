// The main window's memory between starts: the last Source and Target folders and where the
// dialogs were last accepted, used only where the project names nothing.
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "ui/qmFormMain.h"
#include "ui/qmShellDialogs.h"
#include "ui/qmWindowState.h"

#include <QLineEdit>

namespace lc {
namespace {

// Source is kept as the box showed it (a folder with its mask, or a file), while the folder it
// searches is there; Target while it is itself a folder. What is gone is not offered again.
bool SourceWorthKeeping(const std::string& source) {
    return !source.empty() && DirectoryExists(ExtractFilePath(source));
}

bool TargetWorthKeeping(const std::string& target) {
    return !target.empty() && DirectoryExists(target);
}

} // namespace

void TqmFrmMain::RestoreWindowState() {
    // An unattended run converts what its project names, never what a session left behind;
    // and nobody is there to want the folders of the last one.
    if (Project->IsRunAndClose())
        return;
    FWindowState = std::make_unique<TqmWindowState>(WindowStatePath());
    FWindowState->Load();
    SetDialogMemory(FWindowState.get());
    const bool modified = isWindowModified();
    bool restored = false;
    const auto restore = [&restored](QLineEdit* box, const std::string& value, bool worthy) {
        if (!box->text().isEmpty() || !worthy)
            return;
        box->setText(QString::fromStdString(value));
        restored = true;
    };
    const std::string source = FWindowState->Get("Source");
    const std::string target = FWindowState->Get("Target");
    restore(eSource, source, SourceWorthKeeping(source));
    restore(eTarget, target, TargetWorthKeeping(target));
    // The remembered folders are a starting point, not a change the user made to the options.
    if (restored && !modified)
        MarkOptionsStored();
}

void TqmFrmMain::SaveWindowState() {
    // A window that turned unattended (its project says so now) leaves the memory as it was.
    if (!FWindowState || Project->IsRunAndClose())
        return;
    const std::string source = eSource->text().toStdString();
    const std::string target = eTarget->text().toStdString();
    FWindowState->Set("Source", SourceWorthKeeping(source) ? source : std::string());
    FWindowState->Set("Target", TargetWorthKeeping(target) ? target : std::string());
    try {
        FWindowState->Save();
    } catch (const EFileError&) {
        // Only a convenience is lost; a read-only home must not turn closing into an error
        // report.
    }
}

} // namespace lc
