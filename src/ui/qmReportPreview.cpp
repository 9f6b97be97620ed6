// The look at an error report before it leaves the machine: its address and what it carries.
#include "ui/qmReportPreview.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace lc {

// Turns a report link into plain text and has the user decide on it in a modal dialog.
// ConfirmReport shows what ReadableLink makes of the link and returns the choice; it opens nothing
// itself, so that is left to the caller.
QString ReadableLink(const std::string& link) {
    const QUrl url(QString::fromStdString(link));
    QString text = url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QUrlQuery query(url);
    // Items keep their order and repeated names each get a line: "a=1&b=x%20y" gives "a = 1" and
    // "b = x y".
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        text += QStringLiteral("\n%1 = %2").arg(name, value);
    return text;
}

bool ConfirmReport(QWidget* parent, const std::string& link) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmReport"));
    dialog.setWindowTitle(
        QCoreApplication::translate("lc::TqmReportPreview", "Report These Failures"));
    auto* column = new QVBoxLayout(&dialog);
    auto* intro = new QLabel(QCoreApplication::translate(
        "lc::TqmReportPreview",
        "Opening the report page sends the following to the product's web site, in its "
        "address. Nothing is sent unless you open it."));
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* details = new QPlainTextEdit(ReadableLink(link));
    details->setObjectName(QStringLiteral("txtReport"));
    details->setAccessibleName(
        QCoreApplication::translate("lc::TqmReportPreview", "What the report sends"));
    details->setReadOnly(true);
    details->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The stretch of 1 gives the text the height gained when the dialog grows.
    column->addWidget(details, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* open = buttons->addButton(
        QCoreApplication::translate("lc::TqmReportPreview", "&Open the Report Page"),
        QDialogButtonBox::AcceptRole);
    open->setObjectName(QStringLiteral("btnOpenReport"));
    // Sending is the step that cannot be taken back: Enter alone does not take it.
    open->setAutoDefault(false);
    // With Cancel as the default button, a hasty Enter closes the dialog without consent.
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog.resize(640, 360);
    // Escape and the window's close button end in Rejected too, so only the open button gives
    // true.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lc
