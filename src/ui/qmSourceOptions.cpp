// The two options that change the user's documents, DeleteSource and RenameSource, as a check
// box and a text box with a warning, in step with their lines in the options editor's text.
#include "ui/qmSourceOptions.h"

#include "project/qmOptionList.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

namespace lc {
namespace {

constexpr std::string_view kDelete = "DeleteSource";
constexpr std::string_view kRename = "RenameSource";

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TqmSourceOptions::TqmSourceOptions(QPlainTextEdit& lines, QWidget* parent)
    : QWidget(parent), FLines(lines) {
    setObjectName(QStringLiteral("pSourceOptions"));
    cDeleteSource = new QCheckBox(tr("&Delete each source once its text is written"));
    cDeleteSource->setObjectName(QStringLiteral("cDeleteSource"));
    cDeleteSource->setToolTip(QString::fromUtf8(kDelete.data(), kDelete.size()));
    eRenameSource = new QLineEdit;
    eRenameSource->setObjectName(QStringLiteral("eRenameSource"));
    eRenameSource->setToolTip(QString::fromUtf8(kRename.data(), kRename.size()));
    eRenameSource->setPlaceholderText(tr("nothing: sources keep their names"));
    auto* renameLabel = new QLabel(tr("Re&name each source by adding:"));
    renameLabel->setBuddy(eRenameSource);
    // What the two do is not undone by anything in this program: say so where they are set.
    auto* icon = new QLabel;
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    icon->setAccessibleName(tr("Warning"));
    lSourceWarning = new QLabel(
        tr("Both change your documents: a deleted source does not go to the wastebasket, and a "
           "renamed one is found only under its new name. A source is touched only once its "
           "whole text is written, and kept where the text may not hold all of it."));
    lSourceWarning->setObjectName(QStringLiteral("lSourceWarning"));
    lSourceWarning->setWordWrap(true);

    // The warning below the controls, the dialog's whole width: a narrow dialog wraps it
    // instead of cutting the controls' captions.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(cDeleteSource, 0, 0, 1, 2);
    grid->addWidget(renameLabel, 1, 0);
    grid->addWidget(eRenameSource, 1, 1);
    auto* warning = new QHBoxLayout;
    warning->addWidget(icon, 0, Qt::AlignTop);
    warning->addWidget(lSourceWarning, 1);
    grid->addLayout(warning, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(&FLines, &QPlainTextEdit::textChanged, this, &TqmSourceOptions::FromLines);
    connect(cDeleteSource, &QCheckBox::toggled, this, &TqmSourceOptions::ToLines);
    connect(eRenameSource, &QLineEdit::textEdited, this, &TqmSourceOptions::ToLines);
    FromLines();
}

void TqmSourceOptions::FromLines() {
    if (FInStep)
        return;
    FInStep = true;
    TqmOptionList options;
    options.SetText(FLines.toPlainText().toStdString());
    cDeleteSource->setChecked(ReadBool(options.Get(kDelete), false));
    // Set only when it differs, so that the text box keeps its cursor while it is typed in.
    if (const QString rename = FromUtf8(options.Get(kRename)); rename != eRenameSource->text())
        eRenameSource->setText(rename);
    FInStep = false;
}

void TqmSourceOptions::ToLines() {
    if (FInStep)
        return;
    FInStep = true;
    TqmOptionList options;
    options.SetText(FLines.toPlainText().toStdString());
    // A line that is there is rewritten rather than removed: a later line of the same name
    // would otherwise become the first, and the one that counts.
    if (cDeleteSource->isChecked())
        options.Set(kDelete, "True");
    else if (!options.Get(kDelete).empty())
        options.Set(kDelete, "False");
    const std::string rename = eRenameSource->text().toStdString();
    if (!rename.empty())
        options.Set(kRename, rename);
    else
        while (!options.Get(kRename).empty())
            options.Set(kRename, {});
    FLines.setPlainText(
        FromUtf8(options.Text()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    FInStep = false;
}

} // namespace lc
