// The defaults every window of the program starts from.
#include "ui/qmFormBase.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QTimer>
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

namespace {

QRect AvailableArea(const QWidget& form) {
    QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Whether the window manager has told the frame: it encloses the window, title bar above.
// Under load Qt may report for a while (or until the window moves) a frame of 1 x 0 pixels, or
// the frame's size at the window's own place; placed by either, the window went off the screen.
bool FrameKnown(const QWidget& form, const QRect& outer) {
    const QRect inner = form.geometry();
    return outer.size() != inner.size() && outer.contains(inner) && outer.top() < inner.top();
}

// Between two looks at the frame while the window manager has not told it yet.
constexpr int kFrameWaitMs = 25;

} // namespace

void FitToScreen(QWidget& form) {
    const QRect available = AvailableArea(form);
    if (available.isEmpty())
        return;
    QSize frame = form.frameGeometry().size() - form.size();
    if (frame.height() <= 0)
        frame = QSize(0, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize room = (available.size() - frame).expandedTo(form.minimumSize());
    form.resize(form.size().boundedTo(room));
}

bool CentreOnScreen(QWidget& form) {
    const QRect available = AvailableArea(form);
    if (available.isEmpty())
        return true;
    QRect outer = form.frameGeometry();
    if (!FrameKnown(form, outer))
        return false;
    // A frame taller than the room left (a title bar larger than reserved) shrinks the window.
    const QSize frame = outer.size() - form.size();
    if (outer.height() > available.height() || outer.width() > available.width()) {
        form.resize(form.size().boundedTo(available.size() - frame).expandedTo(form.minimumSize()));
        outer.setSize(form.size() + frame);
    }
    outer.moveCenter(available.center());
    // Whatever does not fit goes off the bottom and the right: the title bar stays reachable.
    outer.moveTopLeft(
        QPoint(std::max(outer.left(), available.left()), std::max(outer.top(), available.top())));
    // A window's position is its frame's.
    form.move(outer.topLeft());
    return true;
}

void CentreWhenFramed(QWidget& form, int attemptsLeft) {
    QTimer::singleShot(kFrameWaitMs, &form, [&form, attemptsLeft] {
        // A window manager that never tells the frame has placed the window itself, title
        // bar and all: it stays where it was put.
        if (!CentreOnScreen(form) && attemptsLeft > 1)
            CentreWhenFramed(form, attemptsLeft - 1);
    });
}

} // namespace lc
