// The defaults every window of the program starts from: size, centring, colours and font.
#pragma once

#include <QWidget>

namespace lc {

// Applies the shared window defaults to `form`: 1200 x 600, the button-face background, the
// desktop's font and tool tips on.
void ApplyFormDefaults(QWidget& form);

// Makes `form` no larger than the available area of the screen it is on (or the primary one)
// and moves it to that area's centre, its title bar always inside the area.
void CentreOnScreen(QWidget& form);

// Base of every window: `Base` is the Qt window class (QMainWindow, QDialog). Centres itself
// each time it is shown, as the windows of this program always open in the middle.
template <class Base> class TqmFrmBase : public Base {
public:
    explicit TqmFrmBase(QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : Base(parent, flags) {
        ApplyFormDefaults(*this);
    }

protected:
    void showEvent(QShowEvent* event) override {
        if (!FCentred) {
            CentreOnScreen(*this);
            FCentred = true;
        }
        Base::showEvent(event);
    }

private:
    bool FCentred = false;
};

} // namespace lc
