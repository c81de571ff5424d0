// Device contexts over borrowed pixels. The bitmap is marked stock: the
// display's own calls then neither delete it nor free its memory, and the
// live-bitmap count keeps to the bitmaps callers made.
#include "kelvo/platform/borrowed_pixels_dc.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

#include "kelvo/platform/display_objects.h"

namespace kelvo::platform {

BorrowedPixelsDC CreateBorrowedPixelsDC(const BitmapPixels& pixels) {
  const int bits = pixels.bitsPerPixel;
  if (!pixels.top || pixels.width <= 0 || pixels.height <= 0 ||
      (bits != 8 && bits != 16 && bits != 32)) {
    return {nullptr, nullptr};
  }
  display::State& state = display::TheState();
  std::lock_guard guard(state.lock);
  auto bitmap = std::unique_ptr<KelvoBitmapObject>(new (std::nothrow) KelvoBitmapObject);
  auto dc = std::unique_ptr<KelvoDeviceContextObject>(new (std::nothrow) KelvoDeviceContextObject);
  if (!bitmap || !dc) return {nullptr, nullptr};
  bitmap->width = pixels.width;
  bitmap->height = pixels.height;
  bitmap->bitsPerPixel = bits;
  bitmap->top = pixels.top;
  bitmap->pitch = pixels.pitch;
  bitmap->stock = true;
  if (bits == 8 && pixels.colors) {
    bitmap->hasColors = true;
    bitmap->colorCount = 256;
    std::copy_n(pixels.colors, 256, bitmap->colors.begin());
  }
  KELVOBITMAP madeBitmap = state.bitmaps.Add(std::move(bitmap));
  if (!madeBitmap) return {nullptr, nullptr};
  dc->bitmap = madeBitmap;
  dc->palette = state.defaultPalette;
  KELVODC madeDc = state.dcs.Add(std::move(dc));
  if (!madeDc) {
    state.bitmaps.Remove(madeBitmap);
    return {nullptr, nullptr};
  }
  return {madeDc, madeBitmap};
}

void DeleteBorrowedPixelsDC(BorrowedPixelsDC borrowed) {
  display::State& state = display::TheState();
  std::lock_guard guard(state.lock);
  state.dcs.Remove(borrowed.dc);
  // A device context that selected the bitmap meanwhile gets the stock one,
  // so that nothing keeps drawing into pixels that may be freed.
  state.dcs.ForEach([&](KelvoDeviceContextObject& context) {
    if (context.bitmap == borrowed.bitmap) context.bitmap = state.stockBitmap;
  });
  state.bitmaps.Remove(borrowed.bitmap);
}

}  // namespace kelvo::platform
