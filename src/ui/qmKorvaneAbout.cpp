// The product's about box: the general box with the product picture.
#include "ui/qmKorvaneAbout.h"

#include "ui/qmIcons.h"

#include <QLabel>

namespace lc {

TqmFrmKorvaneAbout::TqmFrmKorvaneAbout(QWidget* mainForm) : TqmFrmAbout(mainForm) {
    setObjectName(QStringLiteral("frmKorvaneAbout"));
    // At the screen's own pixels, so that the drawing stays sharp on a scaled screen.
    const QSize size(128, 128);
    img->setFixedSize(size);
    img->setPixmap(ProgramIcon().pixmap(size, img->devicePixelRatioF()));
}

} // namespace lc
