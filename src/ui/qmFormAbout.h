// The about box: a borderless, half-transparent blue box with the product's name and version.
#pragma once

#include "ui/qmFormBase.h"

#include <QDialog>

class QLabel;

namespace lc {

// The first ShowAbout (made by start-up) shows nothing; it is where an unattended window run
// of a console-only project is made invisible. Every later one shows the box modally until a
// click or a key press closes it.
class TqmFrmAbout : public TqmFrmBase<QDialog> {
    Q_OBJECT
public:
    // `mainForm` is the window made invisible for an unattended run.
    explicit TqmFrmAbout(QWidget* mainForm);

    void ShowAbout();
    int ShowCount() const { return FShowCount; }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The product's picture, which a product's box draws.
    QLabel* img = nullptr;

private:
    // Named as their object names, by which the tests find them.
    QLabel* lblProduct = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopright = nullptr;

    QWidget* FMainForm;
    int FShowCount = 0;
};

} // namespace lc
