// The defaults every window of the program starts from.
#include "ui/qmFormBase.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace lc {

void ApplyFormDefaults(QWidget& form) {
    form.resize(1200, 600);
    form.move(100, 100);
    form.setBackgroundRole(QPalette::Button);
    form.setAutoFillBackground(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    // Tahoma is rarely installed outside Windows; let the font system pick the nearest sans.
    font.setStyleHint(QFont::SansSerif);
    form.setFont(font);
    form.setAttribute(Qt::WA_AlwaysShowToolTips, true);
}

void CentreOnScreen(QWidget& form) {
    QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = form.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form.move(frame.topLeft());
}

} // namespace lc
