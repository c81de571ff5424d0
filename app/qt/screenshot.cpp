#include "app/qt/screenshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QPixmap>
#include <QWidget>
#include <cerrno>
#include <cstring>

#include "kelvo/platform/files.h"

namespace tintora::qt {

// Encoded in memory and written through the library's file writer, so that a
// screenshot replaces a file the way every other output of the system does.
bool SaveScreenshot(QWidget& window, const std::string& path, std::string* problem) {
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !window.grab().save(&buffer, "PNG")) {
    *problem = "cannot encode the window as PNG";
    return false;
  }
  if (kelvo::platform::WriteWholeFile(path.c_str(), png.constData(),
                                      static_cast<std::size_t>(png.size()))) {
    return true;
  }
  *problem = "cannot write the PNG file " + path + ": " + std::strerror(errno);
  return false;
}

}  // namespace tintora::qt
