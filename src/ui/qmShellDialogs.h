// The folder browser and the open and save dialogs, with the program's filter and path rules.
#pragma once

#include "project/qmProject.h"

#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace lc {

class TqmWindowState;

// Where the dialogs remember the folder each kind was last accepted in, and start when they
// are given none; nullptr (the start) remembers nothing. Folder browsers are one kind, file
// dialogs one per filter. Must outlive its use or be unset first.
void SetDialogMemory(TqmWindowState* memory);

// The user's documents folder, or the home folder where there is none: where a dialog given
// no folder and remembering none starts, as the process's working folder means nothing to a
// user who started the program from a menu.
QString UserDocumentsFolder();

// "description|pattern|description|pattern" (patterns separated by ';') in Qt's form, one
// "description (patterns)" entry per pair, joined by ";;".
QString QtFilter(const std::string& filter);

// Folder is the chosen folder, or StartFolder when the user cancels. `caption` says which
// folder the user is choosing.
void BrowseForFolder(const std::string& startFolder, std::string& folder,
                     const QString& caption = {});

// A question over `parent` with the given standard buttons, each carrying a mnemonic (Save,
// Don't Save, Cancel, Yes, No); `captions` renames buttons whose standard words would not say
// what they do. Returns the button the user chose (Cancel when the box was closed).
QMessageBox::StandardButton
AskUser(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton,
        const QList<QPair<QMessageBox::StandardButton, QString>>& captions = {});

// AskUser whose text, from `text`, is taken afresh every `refreshMs` while the question is
// open (never when 0): for a question about something that goes on behind it.
QMessageBox::StandardButton
AskUser(QWidget* parent, const std::function<QString()>& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton,
        const QList<QPair<QMessageBox::StandardButton, QString>>& captions, int refreshMs);

// True when the user confirmed. The initial name has every '?' replaced by '*' and the dialog
// opens in its folder part. With `multiSelect`, FileName becomes every chosen path, each
// followed by CR LF.
bool OpenFileDialog(const std::string& filter, std::string& fileName, bool multiSelect);

// True when the user confirmed; `defaultExt` (".log") is added to a name typed without one,
// and choosing an existing file asks first.
bool SaveFileDialog(const std::string& filter, const std::string& defaultExt,
                    std::string& fileName);

// The project's open and save dialogs, shown over the application's window.
class TqmProjectDialogs final : public IProjectDialogs {
public:
    bool OpenFile(const std::string& filter, const std::string& initialPath,
                  std::string& chosen) override;
    bool SaveFile(const std::string& filter, const std::string& defaultExt,
                  const std::string& initialPath, std::string& chosen) override;
};

} // namespace lc
