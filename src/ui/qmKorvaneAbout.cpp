// The product's about box: the general box with the product picture.
#include "ui/qmKorvaneAbout.h"

#include "ui/qmIcons.h"

#include <QLabel>

namespace lc {

TqmFrmKorvaneAbout::TqmFrmKorvaneAbout(QWidget* mainForm) : TqmFrmAbout(mainForm) {
    setObjectName(QStringLiteral("frmKorvaneAbout"));
    const QPixmap picture = ProductPicture(128);
    img->setGeometry(16, 16, picture.width(), picture.height());
    img->setPixmap(picture);
}

} // namespace lc
