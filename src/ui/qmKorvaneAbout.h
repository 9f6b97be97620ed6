// The product's about box: the general box with the product picture.
#pragma once

#include "ui/qmFormAbout.h"

namespace lc {

class TqmFrmKorvaneAbout final : public TqmFrmAbout {
    Q_OBJECT
public:
    explicit TqmFrmKorvaneAbout(QWidget* mainForm);
};

} // namespace lc
