// The main window's memory between starts: the last Source (with its Subdir) and Target
// folders, used only where the project names nothing; where the dialogs were last accepted; the
// window's size and place, its columns, their order and the row filter.
#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "ui/qmFormMain.h"
#include "ui/qmListFilter.h"
#include "ui/qmShellDialogs.h"
#include "ui/qmWindowState.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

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
    const bool sourceRestored = eSource->text().isEmpty() && SourceWorthKeeping(source);
    restore(eSource, source, SourceWorthKeeping(source));
    // Subfolders belong to the Source they were searched with.
    if (sourceRestored && !FWindowState->Get("Subdir").empty())
        cSubdir->setChecked(FWindowState->Get("Subdir") == "True");
    restore(eTarget, target, TargetWorthKeeping(target));
    const auto bytes = [this](const char* name) {
        return QByteArray::fromBase64(QByteArray::fromStdString(FWindowState->Get(name)));
    };
    // A remembered place is the window manager's to check against today's screens; a window
    // that has one is not centred.
    if (const QByteArray geometry = bytes("Geometry");
        !geometry.isEmpty() && restoreGeometry(geometry))
        MarkPlaced();
    if (const QByteArray columns = bytes("Columns"); !columns.isEmpty())
        lViewer->header()->restoreState(columns);
    const int filter = QString::fromStdString(FWindowState->Get("Filter")).toInt();
    if (filter > 0 && filter <= static_cast<int>(TqmRowFilter::Waiting)) // the last kind
        FFilter->SetFilter(static_cast<TqmRowFilter>(filter));
    // The remembered folders are a starting point, not a change the user made to the options.
    if (restored && !modified)
        FProject->MarkOptionsStored();
}

void TqmFrmMain::SaveWindowState() {
    // A window that turned unattended (its project says so now) leaves the memory as it was.
    if (!FWindowState || Project->IsRunAndClose())
        return;
    const std::string source = eSource->text().toStdString();
    const std::string target = eTarget->text().toStdString();
    FWindowState->Set("Source", SourceWorthKeeping(source) ? source : std::string());
    FWindowState->Set("Subdir", SourceWorthKeeping(source)
                                    ? std::string(cSubdir->isChecked() ? "True" : "False")
                                    : std::string());
    FWindowState->Set("Target", TargetWorthKeeping(target) ? target : std::string());
    FWindowState->Set("Geometry", saveGeometry().toBase64().toStdString());
    FWindowState->Set("Columns", lViewer->header()->saveState().toBase64().toStdString());
    FWindowState->Set("Filter", std::to_string(static_cast<int>(FFilter->Filter())));
    try {
        FWindowState->Save();
    } catch (const EFileError&) {
        // Only a convenience is lost; a read-only home must not turn closing into an error
        // report.
    }
}

} // namespace lc
