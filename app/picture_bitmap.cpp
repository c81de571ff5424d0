/*
 * Keeps one memory device context for the object's life and swaps bitmaps in it. The colours are
 * held beside the bitmap, so they carry over to the next size.
 */
#include "app/picture_bitmap.h"

#include <cstdint>

#include "kelvo/platform/display.h"

namespace tintora {

namespace platform = kelvo::platform;

PictureBitmap::PictureBitmap(int width, int height) : dc_(platform::CreateMemoryDC()) {
  Resize(width, height);
}

PictureBitmap::~PictureBitmap() {
  platform::DeleteBitmap(bitmap_);
  platform::DeleteDC(dc_);
}

bool PictureBitmap::Resize(int width, int height) {
  if (width < 1 || height < 1) return false;
  KELVODIBHEADER header{};
  header.size = sizeof header;
  header.width = width;
  header.height = height;
  header.planes = 1;
  header.bitCount = 8;
  header.compression = KELVO_BI_RGB;
  std::uint8_t* bits = nullptr;
  KELVOBITMAP made = platform::CreateDibSection(&header, colors_, &bits);
  if (made == nullptr) return false;
  // Selecting first takes the device context straight from the old bitmap to the new, so the old
  // one is no longer in use when deleted.
  platform::SelectBitmap(dc_, made);
  platform::DeleteBitmap(bitmap_);
  bitmap_ = made;
  width_ = width;
  height_ = height;
  return true;
}

void PictureBitmap::SetPalette(KELVOPALETTE palette) {
  KELVOPALETTEENTRY entries[256] = {};
  const int count = platform::GetPaletteEntries(palette, 0, 256, entries);
  // Entries past count keep their earlier colours: with 16 returned, 16 to 255 stay unchanged.
  for (int i = 0; i < count; ++i) {
    colors_[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
  }
  platform::SetDibColors(bitmap_, colors_);
}

}  // namespace tintora
