// The defaults every window of the program starts from.
#include "ui/qmFormBase.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace lc {

void ApplyFormDefaults(QWidget& form) {
    form.resize(1200, 600);
    form.move(100, 100);
    form.setBackgroundRole(QPalette::Button);
    form.setAutoFillBackground(true);
    // The desktop's own font and size: a fixed face and size would be unreadable on a dense
    // screen and foreign everywhere but on the system they were chosen for.
    form.setAttribute(Qt::WA_AlwaysShowToolTips, true);
}

void CentreOnScreen(QWidget& form) {
    QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame is known only once the window was shown; until then reserve a title bar.
    QSize frame = form.frameGeometry().size() - form.size();
    if (frame.height() <= 0)
        frame = QSize(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize room = (available.size() - frame).expandedTo(form.minimumSize());
    form.resize(form.size().boundedTo(room));
    QRect outer(form.pos(), form.size() + frame);
    outer.moveCenter(available.center());
    // Whatever does not fit goes off the bottom and the right: the title bar stays reachable.
    outer.moveTopLeft(
        QPoint(std::max(outer.left(), available.left()), std::max(outer.top(), available.top())));
    form.move(outer.topLeft());
}

} // namespace lc
