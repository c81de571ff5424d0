// A picture of a whole window, as the window paints itself, saved as PNG.
#pragma once

#include <string>

class QWidget;

namespace tintora::qt {

// False, with the reason in *problem, when the file cannot be written.
bool SaveScreenshot(QWidget& window, const std::string& path, std::string* problem);

}  // namespace tintora::qt
