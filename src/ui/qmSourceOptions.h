// The two options that change the user's documents, DeleteSource and RenameSource, as a check
// box and a text box with a warning, in step with their lines in the options editor's text.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace lc {

// The controls show what the first DeleteSource and RenameSource lines of `lines` say, as the
// options read them, and changing a control rewrites its line (or adds one), so that the text
// stays the whole truth that OK takes.
class TqmSourceOptions final : public QWidget {
    Q_OBJECT
public:
    explicit TqmSourceOptions(QPlainTextEdit& lines, QWidget* parent = nullptr);

private:
    void FromLines();
    void ToLines();

    QPlainTextEdit& FLines;
    // Named as their object names, by which the tests find them.
    QCheckBox* cDeleteSource = nullptr;
    QLineEdit* eRenameSource = nullptr;
    QLabel* lSourceWarning = nullptr;
    bool FInStep = false; // one side is being brought in line with the other
};

} // namespace lc
