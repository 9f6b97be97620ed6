// The options editor: every option line of the project as plain text.
#pragma once

#include "ui/qmFormBase.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace lc {

// Each showing reloads the text from the options (after taking in the bound controls); OK
// replaces the options by the text and fills the bound controls; every other way of closing
// writes nothing. Beside the text, every option the program reads with its type, default and
// meaning; lines that name no such option, or whose value does not read as its type, are
// marked as they are typed (OK still takes them).
class TqmFrmCfg final : public TqmFrmBase<QDialog> {
    Q_OBJECT
public:
    explicit TqmFrmCfg(QWidget* parent = nullptr);
    ~TqmFrmCfg() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();
    void btnHelpClick();
    void CheckLines();
    void FillOptionList();

    // Named as their object names, by which the tests find them.
    QPlainTextEdit* txtCfg = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    QTreeWidget* lvOptions = nullptr;
    QLabel* lblCheck = nullptr; // what the marked lines mean
};

} // namespace lc
