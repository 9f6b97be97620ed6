// A push button that carries an action: it shows the action's caption, hint, enabled state and
// visibility, and triggers it when clicked.
#pragma once

#include <QPointer>
#include <QPushButton>

class QAction;

namespace lc {

class TqmActionButton final : public QPushButton {
    Q_OBJECT
public:
    explicit TqmActionButton(QWidget* parent = nullptr);

    // Takes `action`'s look at once and follows its changes until another action is set.
    void SetAction(QAction* action);
    QAction* Action() const { return FAction; }

private:
    void Sync();

    QPointer<QAction> FAction;
    QMetaObject::Connection FChanged;
};

} // namespace lc
