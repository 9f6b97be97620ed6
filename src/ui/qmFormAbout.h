// The about box: a dialog with the product's picture, name, version, licence and Qt's box.
#pragma once

#include "ui/qmFormBase.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace lc {

// The first ShowAbout (made by start-up) shows nothing; it is where an unattended window run
// of a console-only project is made invisible. Every later one shows the box modally, over the
// middle of the window, until Close (or Escape) closes it.
class TqmFrmAbout : public TqmFrmBase<QDialog> {
    Q_OBJECT
public:
    // `mainForm` is the window made invisible for an unattended run.
    explicit TqmFrmAbout(QWidget* mainForm);

    void ShowAbout();
    int ShowCount() const { return FShowCount; }

protected:
    void showEvent(QShowEvent* event) override;

    // The product's picture, which a product's box draws.
    QLabel* img = nullptr;

private:
    // Named as their object names, by which the tests find them.
    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblLicence = nullptr;
    QLabel* lblCopright = nullptr;
    QPushButton* btnAboutQt = nullptr;
    QPushButton* btnClose = nullptr;

    QWidget* FMainForm;
    int FShowCount = 0;
};

} // namespace lc
