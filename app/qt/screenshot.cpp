#include "app/qt/screenshot.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tintora::qt {

bool SaveScreenshot(QWidget& window, const std::string& path, std::string* problem) {
  if (window.grab().save(QString::fromStdString(path), "PNG")) return true;
  *problem = "cannot write the PNG file " + path;
  return false;
}

}  // namespace tintora::qt
