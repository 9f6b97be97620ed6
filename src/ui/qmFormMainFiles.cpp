// The main window's file handling: Source and Target buttons, dropped files, the list's menus
// and the list export.
#include "platform/qmCodePage.h"
#include "platform/qmFileSystem.h"
#include "platform/qmLineLog.h"
#include "platform/qmTempFile.h"
#include "platform/qmText.h"
#include "project/qmProject.h"
#include "project/qmSourcePath.h"
#include "run/qmRunLog.h"
#include "ui/qmDesktopLinks.h"
#include "ui/qmFileListModel.h"
#include "ui/qmFormMain.h"
#include "ui/qmGuarded.h"
#include "ui/qmListFilter.h"
#include "ui/qmRunControl.h"
#include "ui/qmShellDialogs.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

namespace lc {
namespace {

std::string Text(const QLineEdit* box) {
    return box->text().toStdString();
}

// Blanks and control characters off both ends, as a pasted or dialog-made path may carry them.
std::string TrimControls(const std::string& text) {
    // The cast matters for UTF-8: where char is signed, the bytes of a non-ASCII letter are
    // negative, would compare below the blank and would be cut off as controls.
    const auto keep = [](char c) { return static_cast<unsigned char>(c) > ' '; };
    const auto first = std::find_if(text.begin(), text.end(), keep);
    // base() of the reverse search points one past the last kept character. For " a\n" first is at
    // 1 and last at 2, which gives "a"; for text of blanks alone first is the end and last the
    // beginning, so the test below yields an empty string.
    const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
    return first < last ? std::string(first, last) : std::string();
}

// An empty folder would become the bare delimiter, so both callers return on an empty choice
// before they come here.
std::string WithDelimiter(std::string folder) {
    if (folder.empty() || folder.back() != Project->PathDelimiter)
        folder += Project->PathDelimiter;
    return folder;
}

// Climbs from the widget itself through its parents, because a drop on the list lands on the
// view's inner viewport and not on the view. A null widget is within nothing.
bool IsWithin(const QWidget* widget, const QWidget* ancestor) {
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor)
            return true;
    return false;
}

QStringList DroppedNames(const QMimeData* mime) {
    QStringList names;
    if (!mime || !mime->hasUrls())
        return names;
    for (const QUrl& url : mime->urls())
        names << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return names;
}

} // namespace

void TqmFrmMain::NewBatch() {
    FRun->NewBatch();
}

void TqmFrmMain::PutItem(const std::string& fileName) {
    // The suggestion is made even when there is no batch to add to. When several files are put in
    // a row, the first folder that fills the Target box stays, since later calls find the box
    // filled.
    SuggestTarget(ExtractFilePath(fileName));
    if (TqmBatch* batch = FRun->Batch())
        FRun->AddFileByHand(*batch, fileName);
}

void TqmFrmMain::ExpandSource() {
    const std::string text = Text(eSource);
    const std::string expanded = SourceWithMask(text, Project->SourceMask);
    // Setting even the same text would clear the selection and the undo history and move the
    // cursor to the end.
    if (expanded != text)
        eSource->setText(QString::fromStdString(expanded));
}

void TqmFrmMain::SuggestTarget(const std::string& folder) {
    // An empty box is not enough: with the project's AutoTarget off, the box stays empty for every
    // caller.
    if (Project->AutoTarget && eTarget->text().isEmpty())
        eTarget->setText(QString::fromStdString(folder));
}

void TqmFrmMain::ExportList(const std::string& fileName) {
    // Rows still queued from the threads belong to the list the user sees a moment later.
    FList->Flush();
    const auto line = [this](int row) {
        const auto& item = FList->Row(row);
        return ListLine(item.Status, std::string(item.FileName()), std::string(item.Result()));
    };
    const TqmEntryKind kind = EntryKind(fileName);
    // Only an entry that was looked up without error and is neither file nor folder is streamed
    // to. A failed lookup goes on to the replacement below.
    if (kind.Error == 0 && !kind.Regular && !kind.Folder) {
        // A device or a pipe named as the log (/dev/stdout) receives the lines; it is never
        // replaced by a file.
        TqmLineLog stream(fileName);
        for (int row = 0; row < FList->rowCount(); ++row)
            stream.Append(line(row));
        return;
    }
    std::string text;
    // Each line is escaped before its CR LF is added, so a line break inside a file name cannot
    // split a row, while the row's own line end stays real.
    for (int row = 0; row < FList->rowCount(); ++row)
        text += EscapeControls(line(row)) + "\r\n";
    // Written aside and renamed, so that the streamed log of a run is never half replaced.
    ReplaceFileWhole(fileName, Utf8ToSystem(text));
}

// The row counts in the unfiltered, unsorted list. A row number taken from the view has to go
// through the filter's mapToSource first.
void TqmFrmMain::OpenRow(int row) {
    if (row < 0 || row >= FList->rowCount())
        return;
    const TqmFileListModel::TqmRow& item = FList->Row(row);
    if (item.Status == 1 && !item.Result().empty())
        OpenWithDesktop(std::string(item.Result()));
    else
        OpenWithDesktop(ExtractFilePath(std::string(item.FileName())));
}

void TqmFrmMain::OpenSelectedSource(bool folderOnly) {
    const QModelIndexList selected = lViewer->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The first in the order of the list, whatever order the view shows.
    int first = FList->rowCount();
    // With view rows 0 and 1 standing for list rows 7 and 3, the result is 3.
    for (const QModelIndex& index : selected)
        first = std::min(first, FFilter->mapToSource(index).row());
    // An index that maps to no list row has row -1, which wins the minimum; nothing is opened
    // then.
    if (first < 0 || first >= FList->rowCount())
        return;
    std::string path(FList->Row(first).FileName());
    if (folderOnly)
        path = ExtractFilePath(path);
    OpenWithDesktop(path);
}

void TqmFrmMain::CopySelectedPaths() {
    QModelIndexList selected = lViewer->selectionModel()->selectedRows();
    // The selection model promises no order. The sort uses view rows, so it has to come before the
    // mapping to list rows.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : selected)
        if (const int row = FFilter->mapToSource(index).row(); row >= 0 && row < FList->rowCount())
            paths << RowText(FList->Row(row).FileName());
    // With nothing to copy, the clipboard keeps what it had.
    if (!paths.isEmpty())
        QGuiApplication::clipboard()->setText(paths.join(QLatin1Char('\n')));
}

void TqmFrmMain::aViewExecute() {
    if (eTarget->text().isEmpty()) {
        eTarget->setFocus();
        return;
    }
    OpenWithDesktop(Text(eTarget));
}

void TqmFrmMain::bSourceClick() {
    // The box may hold a folder followed by a mask, as this method itself writes it; only the
    // folder part can start the browser.
    const std::string start = ExtractFilePath(Text(eSource));
    std::string folder;
    BrowseForFolder(start, folder, tr("Choose the source folder"));
    // Nothing to show for a cancelled browser that had no folder to start from.
    if (folder.empty())
        return;
    folder = WithDelimiter(folder);
    eSource->setText(QString::fromStdString(folder + Project->SourceMask));
    SuggestTarget(folder);
}

void TqmFrmMain::bTargetClick() {
    std::string folder;
    BrowseForFolder(Text(eTarget), folder, tr("Choose the target folder"));
    if (folder.empty())
        return;
    eTarget->setText(QString::fromStdString(WithDelimiter(folder)));
}

void TqmFrmMain::bSourceFileClick() {
    // Asked before the dialog opens, so that nobody picks files for a batch that may not be
    // started.
    if (!MayReplaceRun())
        return;
    std::string chosen = Text(eSource);
    if (!OpenFileDialog(Project->SourceFilter, chosen, true))
        return;
    // Trimmed before the search for a line break: a single name with a trailing one would
    // otherwise pass for several. Several names leave the Source box as it was.
    chosen = TrimControls(chosen);
    if (chosen.find('\n') == std::string::npos)
        eSource->setText(QString::fromStdString(chosen));
    // The new batch has to exist before the loop, as PutItem adds to whichever batch is current.
    NewBatch();
    for (const std::string& line : SplitLines(chosen))
        if (const std::string path = TrimControls(line); !path.empty())
            PutItem(path);
}

void TqmFrmMain::DropFiles(const QStringList& names, QWidget* target) {
    QLineEdit* box = IsWithin(target, eSource)   ? eSource
                     : IsWithin(target, eTarget) ? eTarget
                                                 : nullptr;
    // A drop on any other part of the window is ignored, a project file included.
    const bool onList = IsWithin(target, lViewer);
    if ((!box && !onList) || names.isEmpty())
        return;
    const std::string first = names.constFirst().toStdString();
    // Tested before the boxes, so a project file dropped on Source or Target is opened and not
    // entered as text. Among several files it is treated like the others.
    if (names.size() == 1 && Project->IsProjectFile(first)) {
        FProject->OpenProject(first);
        return;
    }
    if (box) {
        // A box takes only the first of several dropped names and leaves the batch alone.
        box->setText(names.constFirst());
        // After a dropped folder got its mask, its files' folder is the folder itself.
        SuggestTarget(ExtractFilePath(Text(box)));
        return;
    }
    // A paused run asks its own question; a drop is easily made by mistake, and the results of
    // a run are not so easily made again.
    const bool paused = FRun->Paused();
    if (!MayReplaceRun())
        return;
    // Only rows of status 1 or 2 count as results. A list of five rows in other states sums to 0
    // and is replaced without a question.
    if (!paused && FList->CountOf(1) + FList->CountOf(2) > 0 &&
        AskUser(this,
                tr("Replace the list and the results of its run by the %Ln dropped file(s)?",
                   nullptr, static_cast<int>(names.size())),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    NewBatch();
    for (const QString& name : names)
        PutItem(name.toStdString());
}

void TqmFrmMain::dragEnterEvent(QDragEnterEvent* event) {
    // Without acceptance here Qt would deliver neither the moves nor the drop to the window.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TqmFrmMain::dragMoveEvent(QDragMoveEvent* event) {
    // The position is not looked at, so the cursor shows a possible drop over the whole window;
    // DropFiles decides by the widget that was hit.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TqmFrmMain::dropEvent(QDropEvent* event) {
    const QStringList names = DroppedNames(event->mimeData());
    // Over bare window area childAt gives null, which DropFiles takes for neither box nor list.
    QWidget* target = childAt(event->position().toPoint());
    // Accepted before the files are handled, since DropFiles may hold a question open for as long
    // as the user likes.
    event->acceptProposedAction();
    Guarded([&] { DropFiles(names, target); });
}

void TqmFrmMain::pm1Popup() {
    const bool selected = lViewer->selectionModel()->hasSelection();
    FOpenSource->setEnabled(selected);
    FViewSource->setEnabled(selected);
    FCopyPath->setEnabled(selected);
}

void TqmFrmMain::ExportList1Click() {
    std::string fileName;
    // A cancelled dialog writes nothing. An EFileError from the export is not caught here and
    // reaches the caller.
    if (SaveFileDialog(tr("Log File").toStdString() + "|*.log", ".log", fileName))
        ExportList(fileName);
}

// The line comes without its line end; ExportList adds that when it writes a whole file.
std::string ListLine(int status, const std::string& fileName, const std::string& result) {
    return RunLogLine(TqmLogStyle::List, status, fileName, result);
}

} // namespace lc
