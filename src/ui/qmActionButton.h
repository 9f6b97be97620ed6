// A push button that carries an action: it shows the action's caption, hint, enabled state and
// visibility, and triggers it when clicked.
#pragma once

#include <QPointer>
#include <QPushButton>

class QAction;
class QObject;
class QString;

namespace lc {

// An action of the window, named for the tests and the screenshot tour, its hint (when there is
// one) shown as its tool tip and in the status line.
QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QString& hint);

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
