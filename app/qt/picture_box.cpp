#include "app/qt/picture_box.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "app/qt/bitmap_image.h"
#include "kelvo/platform/display.h"

namespace tintora::qt {

namespace platform = kelvo::platform;

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { MakeBitmap(1, 1); }

int PictureBox::BitmapWidth() const { return platform::PixelsOf(bitmap_.bitmap()).width; }

int PictureBox::BitmapHeight() const { return platform::PixelsOf(bitmap_.bitmap()).height; }

void PictureBox::SetBitmapWidth(int width) { MakeBitmap(std::max(width, 1), BitmapHeight()); }

void PictureBox::SetBitmapHeight(int height) { MakeBitmap(BitmapWidth(), std::max(height, 1)); }

void PictureBox::SetBitmapPalette(KELVOPALETTE palette) {
  KELVOPALETTEENTRY entries[256] = {};
  const int count = platform::GetPaletteEntries(palette, 0, 256, entries);
  for (int i = 0; i < count; ++i) {
    colors_[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
  }
  platform::SetDibColors(bitmap_.bitmap(), colors_);
}

// Rows are stored bottom row first, as the classic device-independent bitmaps are.
void PictureBox::MakeBitmap(int width, int height) {
  KELVODIBHEADER header{};
  header.size = sizeof header;
  header.width = width;
  header.height = height;
  header.planes = 1;
  header.bitCount = 8;
  header.compression = KELVO_BI_RGB;
  std::uint8_t* bits = nullptr;
  bitmap_.Replace(platform::CreateDibSection(&header, colors_, &bits));
}

// Outside the bitmap the form shows through, as it does around a classic picture.
void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, BitmapImage(bitmap_.bitmap()));
}

}  // namespace tintora::qt
