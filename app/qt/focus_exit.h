// Runs a handler when the focus leaves a control for another control of the
// same window. Leaving the window, or opening a menu, is no exit: the
// control still has the focus when the user comes back.
#pragma once

#include <functional>

class QWidget;

namespace tintora::qt {

void OnFocusExit(QWidget* control, std::function<void()> handler);

}  // namespace tintora::qt
