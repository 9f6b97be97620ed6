// The keyboard's way into a tool button's menu.
#pragma once

class QToolButton;

namespace lc {

// Alt+Down (or F4) on `button` opens its menu, as those keys open a combo box's list: a split
// button's arrow is no tab stop of its own, so the button, which is, takes the keys for it.
void OpenMenuByKeys(QToolButton& button);

} // namespace lc
