// The defaults every window of the program starts from: size, centring, colours and font.
#pragma once

#include <QWidget>

namespace lc {

// Applies the shared window defaults to `form`: 1200 x 600, the button-face background, the
// desktop's font and tool tips on.
void ApplyFormDefaults(QWidget& form);

// Makes `form` no larger than the available area of the screen it is on (or the primary one),
// leaving room for a title bar: called before the first show, when the frame is not known yet.
void FitToScreen(QWidget& form);

// Moves the shown `form` to the centre of its screen's available area, its frame (title bar
// included) inside it. Returns false while the window manager has not told the frame yet.
bool CentreOnScreen(QWidget& form);

// After the first show: centres `form` once its frame is known, which a busy window manager
// may tell only after a while; one that never does leaves the window where it put it.
void CentreWhenFramed(QWidget& form, int attemptsLeft = 200);

// Base of every window: `Base` is the Qt window class (QMainWindow, QDialog). Opens in the
// middle of its screen, unless it was given a place of its own before its first show. It is
// placed after it is shown, from its real frame: moved before, its title bar could end up
// above the screen whenever the screen limited its size.
template <class Base> class TqmFrmBase : public Base {
public:
    explicit TqmFrmBase(QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : Base(parent, flags) {
        ApplyFormDefaults(*this);
    }

protected:
    // The window has its place (a remembered one): it is neither resized nor centred.
    void MarkPlaced() { FPlaced = true; }

    void showEvent(QShowEvent* event) override {
        const bool place = !FPlaced;
        if (place)
            FitToScreen(*this);
        FPlaced = true;
        Base::showEvent(event);
        if (place)
            CentreWhenFramed(*this);
    }

private:
    bool FPlaced = false;
};

} // namespace lc
