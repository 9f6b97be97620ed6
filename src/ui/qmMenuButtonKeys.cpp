// The keyboard's way into a tool button's menu.
#include "ui/qmMenuButtonKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>

namespace lc {
namespace {

// Watches the events of one tool button and opens its menu on Alt+Down or plain F4, swallowing
// that key press; other events go on to the button.
class TqmMenuKeys final : public QObject {
public:
    explicit TqmMenuKeys(QToolButton& button) : QObject(&button), FButton(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && FButton.menu() && FButton.isEnabled()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Modifiers are compared whole: Ctrl+Alt+Down does not count.
            const bool altDown = key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier;
            if (altDown || (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
                FButton.showMenu();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QToolButton& FButton;
};

} // namespace

void OpenMenuByKeys(QToolButton& button) {
    // The button is the watcher's parent and deletes it, so its reference to the button needs no
    // other care.
    button.installEventFilter(new TqmMenuKeys(button));
}

} // namespace lc
