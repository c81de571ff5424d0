// The pixel services a host's window and display device take: device
// contexts over the host's pixels and the display's own fast conversions.
#include <optional>

#include "kelvo/kelvo_host.h"
#include "kelvo/platform/borrowed_pixels_dc.h"
#include "kelvo/platform/index_run.h"
#include "kelvo/platform/nearest_pixel_copy.h"

namespace {

bool AcceptedDepth(int32_t bits) { return bits == 8 || bits == 16 || bits == 32; }

kelvo::platform::PixelBox BoxOf(const KELVORECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

extern "C" {

KELVODC KelvoHostCreatePixelsDC(void* pixels, int32_t width, int32_t height, int32_t bitsPerPixel,
                                int32_t pitch, const KELVOCOLOR* colours) {
  // A row must hold width pixels: 640 of them at 16 bits need a pitch of at least 640 * 16 / 8 =
  // 1280 bytes. The product is taken in 64 bits so that a huge width cannot overflow, and a
  // negative pitch fails the test too.
  if (pixels == nullptr || width <= 0 || height <= 0 || !AcceptedDepth(bitsPerPixel) ||
      pitch < static_cast<int64_t>(width) * bitsPerPixel / 8) {
    return nullptr;
  }
  const kelvo::platform::BitmapPixels borrowed{width, height, bitsPerPixel,
                                               static_cast<std::uint8_t*>(pixels), pitch,
                                               bitsPerPixel == 8 ? colours : nullptr};
  // Only the context is handed out. KelvoHostDeletePixelsDC finds the bitmap again by asking which
  // one the context has selected, so the bitmap that came with the context has to be selected when
  // it is deleted.
  return kelvo::platform::CreateBorrowedPixelsDC(borrowed).dc;
}

void KelvoHostDeletePixelsDC(KELVODC dc) {
  if (dc == nullptr) return;
  kelvo::platform::DeleteBorrowedPixelsDC({dc, kelvo::platform::SelectedBitmap(dc)});
}

void KelvoHostIndicesToPixels(uint32_t* destination, const uint8_t* indices, int32_t count,
                              const uint32_t* table) {
  // The table needs 256 entries, as an index can be any byte value, and the destination needs room
  // for 4 * count bytes.
  if (destination == nullptr || indices == nullptr || table == nullptr || count <= 0) return;
  kelvo::platform::display::IndexRunToTrueColour(reinterpret_cast<std::uint8_t*>(destination),
                                                 indices, count, table);
}

void KelvoHostCopyNearest(const KELVOHOSTPIXELS* destination, const KELVOHOSTPIXELS* source,
                          int32_t bytesPerPixel, const KELVORECT* to, const KELVORECT* written,
                          const KELVORECT* from, const uint32_t* key) {
  if (destination == nullptr || source == nullptr || to == nullptr || written == nullptr ||
      from == nullptr || bytesPerPixel < 1 || bytesPerPixel > 4) {
    return;
  }
  // The key comes by pointer so that 0 can be a key like any other value; null becomes an empty
  // optional, meaning no key.
  kelvo::platform::CopyNearestPixels({destination->pixels, destination->pitch},
                                     {source->pixels, source->pitch}, bytesPerPixel, BoxOf(*to),
                                     BoxOf(*written), BoxOf(*from),
                                     key != nullptr ? std::optional<std::uint32_t>(*key) : std::nullopt);
}

}  // extern "C"
