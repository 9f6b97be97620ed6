// A push button that carries an action.
#include "ui/qmActionButton.h"

#include <QAction>

namespace lc {

QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    return action;
}

TqmActionButton::TqmActionButton(QWidget* parent) : QPushButton(parent) {
    // The run buttons swap actions; keeping the place of a hidden one stops the row jumping.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    connect(this, &QPushButton::clicked, this, [this] {
        if (FAction && FAction->isEnabled())
            FAction->trigger();
    });
}

void TqmActionButton::SetAction(QAction* action) {
    disconnect(FChanged);
    FAction = action;
    if (action)
        FChanged = connect(action, &QAction::changed, this, &TqmActionButton::Sync);
    Sync();
}

void TqmActionButton::Sync() {
    if (!FAction)
        return;
    setText(FAction->text());
    setToolTip(FAction->toolTip() == QString(FAction->text()).remove(QLatin1Char('&'))
                   ? QString()
                   : FAction->toolTip());
    setEnabled(FAction->isEnabled());
    setVisible(FAction->isVisible());
}

} // namespace lc
