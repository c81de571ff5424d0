/*
 * Copies a platform bitmap's pixels into a QImage that owns them, so the result outlives the
 * bitmap.
 */
#include "app/qt/bitmap_image.h"

#include <QColor>
#include <QList>
#include <cstring>

#include "kelvo/platform/display.h"

namespace tintora::qt {
namespace {

QList<QRgb> ColorTable(const KELVOCOLOR* colors) {
  QList<QRgb> table(256);
  for (int i = 0; i < 256; ++i) table[i] = qRgb(colors[i].red, colors[i].green, colors[i].blue);
  return table;
}

}  // namespace

QImage BitmapImage(KELVOBITMAP bitmap) {
  const kelvo::platform::BitmapPixels pixels = kelvo::platform::PixelsOf(bitmap);
  const bool indexed = pixels.bitsPerPixel == 8 && pixels.colors;
  // An 8-bit bitmap without a colour table fails both tests and gives a null image.
  if (!pixels.top || (!indexed && pixels.bitsPerPixel != 32)) return {};

  QImage image(pixels.width, pixels.height,
               indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
  if (indexed) image.setColorTable(ColorTable(pixels.colors));
  // Counts pixel bytes only, as QImage pads its scan lines to 4 bytes: 5 indexed pixels copy 5
  // bytes into an 8-byte line.
  const auto rowBytes = static_cast<std::size_t>(pixels.width) * (indexed ? 1u : 4u);
  for (int y = 0; y < pixels.height; ++y) {
    std::memcpy(image.scanLine(y), pixels.top + y * pixels.pitch, rowBytes);
  }
  return image;
}

}  // namespace tintora::qt
