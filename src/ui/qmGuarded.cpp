// The window's guard around what an action or a timer runs: nothing escapes into Qt's loop.
#include "ui/qmGuarded.h"

#include "info/qmInfo.h"
#include "ui/qmCoreTexts.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <exception>

namespace lc {

void Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        if (ProductInfo)
            ProductInfo->HandleException(error.what());
    } catch (...) {
        if (ProductInfo)
            ProductInfo->HandleException("Unknown error");
    }
}

void GuardedWithMessage(QWidget* window, const std::function<void()>& handler) {
    QString reason;
    Guarded([&] {
        try {
            handler();
        } catch (const std::exception& error) {
            reason = CoreText(error.what());
            throw;
        }
    });
    if (!reason.isEmpty())
        QMessageBox::warning(window, window->windowTitle(), reason);
}

} // namespace lc
