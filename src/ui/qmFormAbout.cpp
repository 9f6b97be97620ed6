// The about box: a dialog with the product's picture, name, version, licence and Qt's box.
#include "ui/qmFormAbout.h"

#include "project/qmProject.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lc {
namespace {

// Builds the about box in the constructor but leaves the product and version labels empty.
// ShowAbout counts its calls and runs the dialog from the second one on. Each showing passes
// through showEvent, which fills the empty labels from Project and places the box before the base
// class sees the event.
QLabel* MakeLabel(const char* name, int pointDelta, bool bold) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() + pointDelta);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

TqmFrmAbout::TqmFrmAbout(QWidget* mainForm)
    : TqmFrmBase(mainForm, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint),
      FMainForm(mainForm) {
    setObjectName(QStringLiteral("frmAbout"));
    img = new QLabel;
    img->setObjectName(QStringLiteral("img"));
    img->setFixedSize(80, 80);
    img->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lblProduct = MakeLabel("lblProduct", 6, true);
    lblProduct->setWordWrap(true);
    lblVersion = MakeLabel("lblVersion", 0, false);
    lblLicence = MakeLabel("lblLicence", 0, false);
    lblLicence->setText(tr("Free software under the MIT License."));
    lblLicence->setWordWrap(true);
    lblCopright = MakeLabel("lblCopright", 0, false);
    lblCopright->setText(tr("Copyright (c) 2020 Lumetra Software"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    for (QLabel* label : {lblProduct, lblVersion, lblLicence, lblCopright})
        texts->addWidget(label);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(img, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox;
    btnAboutQt = buttons->addButton(tr("About &Qt"), QDialogButtonBox::HelpRole);
    btnAboutQt->setObjectName(QStringLiteral("btnAboutQt"));
    btnClose = buttons->addButton(QDialogButtonBox::Close);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(tr("&Close"));
    btnClose->setDefault(true);
    connect(btnAboutQt, &QPushButton::clicked, this, [] { QApplication::aboutQt(); });
    // Close has the reject role, so it arrives here; About Qt has the help role and leaves the box
    // open.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The widgets made without a parent become the dialog's children through this layout, so Qt
    // deletes them with it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(18);
    column->addLayout(top, 1);
    column->addWidget(buttons);
    setMinimumWidth(440);
}

void TqmFrmAbout::ShowAbout() {
    if (FShowCount == 0) {
        // Zero opacity, unlike hiding, leaves the window shown to Qt, so its show event still
        // comes.
        if (Project && Project->PureConsole() && FMainForm)
            FMainForm->setWindowOpacity(0.0);
    } else {
        exec();
    }
    // exec() returns only after the box closes, so during the second call the count is still 1.
    ++FShowCount;
}

void TqmFrmAbout::showEvent(QShowEvent* event) {
    // An empty product label means not filled yet; with Project null the texts stay blank and the
    // next show tries again.
    if (lblProduct->text().isEmpty() && Project) {
        // Plain text with no buddy: an '&' in the title is shown as it is.
        lblProduct->setText(QString::fromStdString(Project->Title));
        lblVersion->setText(tr("Version %1").arg(QString::fromStdString(Project->Version)));
        setWindowTitle(tr("About %1").arg(QString::fromStdString(Project->Title)));
    }
    // Over the middle of the window it belongs to, as a desktop's about boxes open.
    if (FMainForm && FMainForm->isVisible()) {
        // Drops the 1200 x 600 from ApplyFormDefaults first, since the centring below uses the
        // box's size: a 440 x 240 box over a centre of (960, 540) goes to (740, 420).
        adjustSize();
        const QRect frame = FMainForm->frameGeometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
        // Must precede the base showEvent, which would otherwise centre the box on the screen.
        MarkPlaced();
    }
    TqmFrmBase::showEvent(event);
}

} // namespace lc
