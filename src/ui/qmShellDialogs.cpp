// The folder browser and the open and save dialogs, with the program's filter and path rules.
#include "ui/qmShellDialogs.h"

#include "platform/qmFileSystem.h"
#include "platform/qmText.h"
#include "ui/qmWindowState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

namespace lc {
namespace {

// Shows the standard dialogs and translates between the program's UTF-8 strings with
// "description|patterns" filters and Qt's types. Each file dialog converts its filter, picks a
// start folder through StartAt, runs modally and, only when accepted, hands back the path and
// remembers its folder. DialogMemory is the one shared state: it keeps a folder for each kind of
// dialog, and while it is null the dialogs work without remembering anything. TqmProjectDialogs
// passes its calls on to the same open and save functions.
TqmWindowState* DialogMemory = nullptr;

const std::string kFolderKind = "FolderDialog";

// The names of the product's file types as its profile gives them, in the window's language.
constexpr const char* kTypesContext = "lc::FileTypes";
constexpr const char* kFileTypes[] = {
    QT_TRANSLATE_NOOP("lc::FileTypes", "Rich Text Format (*.rtf)"),
    QT_TRANSLATE_NOOP("lc::FileTypes", "Lumetra Project"),
};

QString FileTypeName(const QString& description) {
    for (const char* type : kFileTypes)
        if (description == QLatin1String(type))
            return QCoreApplication::translate(kTypesContext, type);
    return description;
}

// Dialogs for the same files share a folder: the memory's name holds the filter's first
// pattern ("FileDialog *.rtf").
std::string FileKind(const std::string& filter) {
    // "Text|*.rtf;*.doc|All|*.*" is cut after the first bar and then at the next ';' or '|', which
    // leaves "*.rtf". A filter without a bar is taken as patterns from its start.
    const size_t bar = filter.find('|');
    const std::string patterns = bar == std::string::npos ? filter : filter.substr(bar + 1);
    return "FileDialog " + patterns.substr(0, patterns.find_first_of(";|"));
}

// Where the dialogs of `kind` were last accepted, while that folder is still there.
QString RememberedFolder(const std::string& kind) {
    if (!DialogMemory)
        return {};
    const std::string folder = DialogMemory->Get(kind);
    // A folder that was deleted or is out of reach since then counts as not remembered, and the
    // dialog opens at its own default.
    return !folder.empty() && DirectoryExists(folder) ? QString::fromStdString(folder) : QString();
}

// An empty folder is not stored, so a path without a folder part cannot wipe out a useful entry.
void Remember(const std::string& kind, const std::string& folder) {
    if (DialogMemory && !folder.empty())
        DialogMemory->Set(kind, folder);
}

QWidget* DialogOwner() {
    return QApplication::activeWindow();
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The dialog opens in the folder part of `fileName` with the name part in its name box; a
// name without a folder part opens where the dialogs of `kind` were last accepted.
void StartAt(QFileDialog& dialog, const QString& fileName, const std::string& kind) {
    const std::string path = fileName.toStdString();
    const std::string folder = ExtractFilePath(path);
    if (!folder.empty())
        dialog.setDirectory(FromUtf8(folder));
    else if (const QString remembered = RememberedFolder(kind); !remembered.isEmpty())
        dialog.setDirectory(remembered);
    else
        dialog.setDirectory(UserDocumentsFolder());
    if (!path.empty())
        dialog.selectFile(FromUtf8(ExtractFileName(path)));
}

} // namespace

QString UserDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The pointer is kept, not owned: the object must outlive every later dialog call, or be replaced
// by null before it goes.
void SetDialogMemory(TqmWindowState* memory) {
    DialogMemory = memory;
}

QString QtFilter(const std::string& filter) {
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = FileTypeName(parts[i].trimmed());
        const QString patterns = parts[i + 1]
                                     .split(QLatin1Char(';'), Qt::SkipEmptyParts)
                                     .join(QLatin1Char(' '))
                                     .trimmed();
        // Qt takes the patterns from the last parentheses; a description that already ends
        // with them is shown as it is.
        const QString tail = QStringLiteral("(%1)").arg(patterns);
        entries << (description.endsWith(tail) ? description
                                               : QStringLiteral("%1 %2").arg(description, tail));
    }
    return entries.join(QStringLiteral(";;"));
}

QMessageBox::StandardButton
AskUser(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton,
        const QList<QPair<QMessageBox::StandardButton, QString>>& captions) {
    return AskUser(
        parent, [&text] { return text; }, buttons, defaultButton, captions, 0);
}

QMessageBox::StandardButton
AskUser(QWidget* parent, const std::function<QString()>& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton,
        const QList<QPair<QMessageBox::StandardButton, QString>>& captions, int refreshMs) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text(), buttons,
                    parent);
    QTimer refresh;
    if (refreshMs > 0) {
        QObject::connect(&refresh, &QTimer::timeout, &box, [&box, &text] {
            if (const QString now = text(); now != box.text())
                box.setText(now);
        });
        refresh.start(refreshMs);
    }
    box.setDefaultButton(defaultButton);
    // The platform's words for these carry no mnemonic; a keyboard user needs one on each.
    const QPair<QMessageBox::StandardButton, QString> words[] = {
        {QMessageBox::Save, QObject::tr("&Save")},
        {QMessageBox::Discard, QObject::tr("Do&n't Save")},
        {QMessageBox::Cancel, QObject::tr("&Cancel")},
        {QMessageBox::Yes, QObject::tr("&Yes")},
        {QMessageBox::No, QObject::tr("&No")}};
    for (const auto& [which, caption] : words)
        if (QAbstractButton* button = box.button(which))
            button->setText(caption);
    for (const auto& [which, caption] : captions)
        if (QAbstractButton* button = box.button(which))
            button->setText(caption);
    if (buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    const auto chosen = box.standardButton(box.clickedButton());
    return chosen == QMessageBox::NoButton ? QMessageBox::Cancel : chosen;
}

// `folder` is set to the start folder first, so after a cancelled dialog it holds that and not an
// old value. There is no result to test: a caller sees a choice only by comparing the two.
void BrowseForFolder(const std::string& startFolder, std::string& folder, const QString& caption) {
    folder = startFolder;
    QFileDialog dialog(DialogOwner());
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const QString start =
        startFolder.empty() ? RememberedFolder(kFolderKind) : FromUtf8(startFolder);
    if (!start.isEmpty())
        dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    folder = dialog.selectedFiles().constFirst().toStdString();
    Remember(kFolderKind, folder);
}

// `fileName` is both the suggestion and the result, and a cancelled dialog leaves it as it was.
// With `multiSelect` it becomes a list in which every path, the last one too, ends with "\r\n"; a
// single choice has no line end.
bool OpenFileDialog(const std::string& filter, std::string& fileName, bool multiSelect) {
    QFileDialog dialog(DialogOwner());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilter(QtFilter(filter));
    const std::string kind = FileKind(filter);
    // The replacement works on a copy, so a '?' in the caller's `fileName` survives a cancel.
    StartAt(dialog, FromUtf8(fileName).replace(QLatin1Char('?'), QLatin1Char('*')), kind);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QStringList chosen = dialog.selectedFiles();
    // The first path's folder stands for the whole selection.
    Remember(kind, ExtractFilePath(chosen.constFirst().toStdString()));
    if (!multiSelect) {
        fileName = chosen.constFirst().toStdString();
        return true;
    }
    fileName.clear();
    for (const QString& path : chosen)
        fileName += path.toStdString() + "\r\n";
    return true;
}

bool SaveFileDialog(const std::string& filter, const std::string& defaultExt,
                    std::string& fileName) {
    QFileDialog dialog(DialogOwner());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtFilter(filter));
    QString suffix = FromUtf8(defaultExt);
    // ".rtf" and "rtf" both give the suffix "rtf", which Qt adds to a name typed without an
    // extension.
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    const std::string kind = FileKind(filter);
    StartAt(dialog, FromUtf8(fileName), kind);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst().toStdString();
    Remember(kind, ExtractFilePath(fileName));
    return true;
}

// On cancel the result is false but `chosen` holds `initialPath`, so callers must go by the
// result. Multiple selection is off, which keeps `chosen` a plain path.
bool TqmProjectDialogs::OpenFile(const std::string& filter, const std::string& initialPath,
                                 std::string& chosen) {
    chosen = initialPath;
    return OpenFileDialog(filter, chosen, false);
}

bool TqmProjectDialogs::SaveFile(const std::string& filter, const std::string& defaultExt,
                                 const std::string& initialPath, std::string& chosen) {
    // SaveFileDialog reads its suggestion from the same string it writes the result to, so the
    // initial path is copied in first.
    chosen = initialPath;
    return SaveFileDialog(filter, defaultExt, chosen);
}

} // namespace lc
