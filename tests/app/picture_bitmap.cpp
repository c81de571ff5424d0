/*
 * Keeps one 8-bit bitmap selected in a memory device context for as long as the object lives. The
 * constructor and Resize both go through Make, which swaps in a new section, while SetPalette
 * keeps a copy of the colours for the next one. At and Fill reach the pixels directly, stepping by
 * the pitch.
 */
#include "app/picture_bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tintora::testing {

namespace platform = kelvo::platform;

PictureBitmap::PictureBitmap(int width, int height)
    : width_(width), height_(height), dc_(platform::CreateMemoryDC()) {
  Make();
}

PictureBitmap::~PictureBitmap() {
  // Puts the context's first bitmap back, so that ours is no longer selected when it is deleted.
  platform::SelectBitmap(dc_, stock_);
  platform::DeleteBitmap(bitmap_);
  platform::DeleteDC(dc_);
}

void PictureBitmap::Make() {
  KELVODIBHEADER header{};
  header.size = sizeof header;
  header.width = width_;
  // A negative height makes the rows run from the top down.
  header.height = -height_;
  header.planes = 1;
  header.bitCount = 8;
  header.compression = KELVO_BI_RGB;
  std::uint8_t* bits = nullptr;
  KELVOBITMAP made = platform::CreateDibSection(&header, colors_, &bits);
  ASSERT_NE(made, nullptr);
  KELVOBITMAP out = platform::SelectBitmap(dc_, made);
  // The first swap yields the context's own bitmap, kept for the destructor; later ones yield our
  // previous bitmap, deleted once it is deselected.
  if (bitmap_ == nullptr) {
    stock_ = out;
  } else {
    platform::DeleteBitmap(bitmap_);
  }
  bitmap_ = made;
}

void PictureBitmap::Resize(int width, int height) {
  if (width < 1 || height < 1) {
    ADD_FAILURE() << "a bitmap sized to " << width << " x " << height;
    return;
  }
  width_ = width;
  height_ = height;
  Make();
}

void PictureBitmap::SetPalette(KELVOPALETTE palette) {
  palette_ = palette;
  KELVOPALETTEENTRY entries[256] = {};
  const int count = platform::GetPaletteEntries(palette, 0, 256, entries);
  for (int i = 0; i < count; ++i) colors_[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
  platform::SetDibColors(bitmap_, colors_);
}

std::uint8_t PictureBitmap::At(int x, int y) const {
  const platform::BitmapPixels pixels = platform::PixelsOf(bitmap_);
  return pixels.top[y * pixels.pitch + x];
}

void PictureBitmap::Fill(std::uint8_t index) {
  const platform::BitmapPixels pixels = platform::PixelsOf(bitmap_);
  // Rows may be padded, so just width_ bytes of each are set.
  for (int y = 0; y < height_; ++y) std::memset(pixels.top + y * pixels.pitch, index, static_cast<std::size_t>(width_));
}

}  // namespace tintora::testing
