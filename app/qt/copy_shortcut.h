// Ctrl+C in a text box copies the box's text only while text is selected;
// otherwise the key goes on to the window's shortcut (見本をコピー), so that
// the focus resting in an edit does not swallow it.
#pragma once

class QLineEdit;

namespace tintora::qt {

void PassCopyWithoutSelection(QLineEdit* edit);

}  // namespace tintora::qt
