// The about box: a borderless, half-transparent blue box with the product's name and version.
#include "ui/qmFormAbout.h"

#include "project/qmProject.h"

#include <QKeyEvent>
#include <QLabel>

namespace lc {
namespace {

// Lays out the about box at fixed pixel positions and runs it as a modal dialog. The constructor
// creates the labels but leaves the product and version empty; showEvent fills them from Project
// when the box appears. ShowAbout decides by its call count whether there is a box at all, and a
// click or key press ends it through accept().
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place, int pixelSize, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(221, 221, 221));
    label->setPalette(palette);
    // Clicks fall through to the box, which closes on them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

TqmFrmAbout::TqmFrmAbout(QWidget* mainForm)
    : TqmFrmBase(mainForm, Qt::Dialog | Qt::FramelessWindowHint), FMainForm(mainForm) {
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(472, 243);
    // About 78% opaque.
    setWindowOpacity(200.0 / 255.0);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 85, 255));
    setPalette(palette);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    img = new QLabel(this);
    img->setObjectName(QStringLiteral("img"));
    img->setGeometry(40, 40, 80, 80);
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblProduct = MakeLabel(this, "lblProduct", QRect(163, 40, 250, 50), 21, true);
    lblProduct->setAlignment(Qt::AlignCenter);
    lblProduct->setWordWrap(true);
    lblVersion = MakeLabel(this, "lblVersion", QRect(176, 96, 224, 16), 13, true);
    lblVersion->setAlignment(Qt::AlignCenter);
    lblCopright = MakeLabel(this, "lblCopright", QRect(184, 208, 264, 16), 13, false);
    lblCopright->setText(tr("Copyright (c) 2020 Lumetra Software"));
    // Replaces the 264 by 16 size given above with the text's own and keeps the top left corner,
    // so a longer translation is not cut off at that width.
    lblCopright->adjustSize();
}

void TqmFrmAbout::ShowAbout() {
    if (FShowCount == 0) {
        // Zero opacity makes the main window invisible without hiding it, so Qt still treats it as
        // shown.
        if (Project && Project->PureConsole() && FMainForm)
            FMainForm->setWindowOpacity(0.0);
    } else {
        // Blocks until the box closes, so the count below rises only afterwards: the first call
        // takes it from 0 to 1 with no box, the second shows the box and then makes it 2.
        exec();
    }
    ++FShowCount;
}

void TqmFrmAbout::showEvent(QShowEvent* event) {
    // An empty product label means not filled yet. Without a Project, or with an empty title, the
    // next showing tries again; once filled, later changes to the title or version are not picked
    // up.
    if (lblProduct->text().isEmpty() && Project) {
        // Plain text with no buddy: an '&' in the title is shown as it is.
        lblProduct->setText(QString::fromStdString(Project->Title));
        lblVersion->setText(QString::fromStdString(Project->Version));
    }
    TqmFrmBase::showEvent(event);
}

void TqmFrmAbout::mousePressEvent(QMouseEvent* event) {
    event->accept();
    accept();
}

void TqmFrmAbout::keyPressEvent(QKeyEvent* event) {
    // Any key that types a character closes the box, Enter and Esc included.
    if (!event->text().isEmpty() || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->accept();
        accept();
        return;
    }
    // Keys that carry no text, such as Shift or the arrows, leave the box open.
    TqmFrmBase::keyPressEvent(event);
}

} // namespace lc
