// The options editor: every option line of the project as plain text.
#pragma once

#include "ui/qmFormBase.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace lc {

// Each showing reloads the text from the options (after taking in the bound controls); OK
// replaces the options by the text and fills the bound controls; every other way of closing
// writes nothing.
class TqmFrmCfg final : public TqmFrmBase<QDialog> {
    Q_OBJECT
public:
    explicit TqmFrmCfg(QWidget* parent = nullptr);

    QPlainTextEdit* txtCfg = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOkClick();
    void btnHelpClick();
};

} // namespace lc
