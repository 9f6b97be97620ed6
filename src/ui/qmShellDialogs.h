// The folder browser and the open and save dialogs, with the program's filter and path rules.
#pragma once

#include "project/qmProject.h"

#include <QString>
#include <string>

class QWidget;

namespace lc {

class TqmWindowState;

// Where the dialogs remember the folder each kind was last accepted in, and start when they
// are given none; nullptr (the start) remembers nothing. Folder browsers are one kind, file
// dialogs one per filter. Must outlive its use or be unset first.
void SetDialogMemory(TqmWindowState* memory);

// "description|pattern|description|pattern" (patterns separated by ';') in Qt's form, one
// "description (patterns)" entry per pair, joined by ";;".
QString QtFilter(const std::string& filter);

// Folder is the chosen folder, or StartFolder when the user cancels.
void BrowseForFolder(const std::string& startFolder, std::string& folder);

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
