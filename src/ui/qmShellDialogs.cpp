// The folder browser and the open and save dialogs, with the program's filter and path rules.
#include "ui/qmShellDialogs.h"

#include "platform/qmText.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace lc {
namespace {

QWidget* DialogOwner() {
    return QApplication::activeWindow();
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The dialog opens in the folder part of `fileName` with the name part in its name box.
void StartAt(QFileDialog& dialog, const QString& fileName) {
    if (fileName.isEmpty())
        return;
    const std::string path = fileName.toStdString();
    const std::string folder = ExtractFilePath(path);
    if (!folder.empty())
        dialog.setDirectory(FromUtf8(folder));
    dialog.selectFile(FromUtf8(ExtractFileName(path)));
}

} // namespace

QString QtFilter(const std::string& filter) {
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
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

void BrowseForFolder(const std::string& startFolder, std::string& folder) {
    folder = startFolder;
    QFileDialog dialog(DialogOwner());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!startFolder.empty())
        dialog.setDirectory(FromUtf8(startFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    folder = dialog.selectedFiles().constFirst().toStdString();
}

bool OpenFileDialog(const std::string& filter, std::string& fileName, bool multiSelect) {
    QFileDialog dialog(DialogOwner());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilter(QtFilter(filter));
    StartAt(dialog, FromUtf8(fileName).replace(QLatin1Char('?'), QLatin1Char('*')));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QStringList chosen = dialog.selectedFiles();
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
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    StartAt(dialog, FromUtf8(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst().toStdString();
    return true;
}

bool TqmProjectDialogs::OpenFile(const std::string& filter, const std::string& initialPath,
                                 std::string& chosen) {
    chosen = initialPath;
    return OpenFileDialog(filter, chosen, false);
}

bool TqmProjectDialogs::SaveFile(const std::string& filter, const std::string& defaultExt,
                                 const std::string& initialPath, std::string& chosen) {
    chosen = initialPath;
    return SaveFileDialog(filter, defaultExt, chosen);
}

} // namespace lc
