// One-bit bitmaps read back as one-bit DIBs, bit for bit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kelvo/platform/display_objects.h"

namespace kelvo::platform {

// Copies a run of scans from a 1-bit bitmap into the caller's buffer as raw bytes, without looking
// at colour tables. Scans count down from the top row when the header's height is negative, and up
// from the bottom row otherwise. The registry's lock is held during the copy, and the result
// counts the rows copied.
int ReadMonochromeAsDib(KELVOBITMAP bitmap, int firstScan, int scanLines, void* bits,
                        const KELVODIBHEADER* header) {
  if (!bits || !header || header->bitCount != 1 || header->compression != KELVO_BI_RGB ||
      header->width <= 0 || header->height == 0 || header->height == INT32_MIN) {
    return 0;
  }
  display::State& state = display::TheState();
  std::lock_guard guard(state.lock);
  const KelvoBitmapObject* source = state.bitmaps.Find(bitmap);
  if (!source || source->bitsPerPixel != 1) return 0;
  const int height = std::abs(header->height);
  const bool topDown = header->height < 0;
  // Rows are padded to 32 bits: width 33 gives 8 bytes, of which a source that wide fills 5; the
  // rest stay untouched.
  const std::size_t stride = (static_cast<std::size_t>(header->width) + 31) / 32 * 4;
  const std::size_t rowBytes =
      std::min(stride, (static_cast<std::size_t>(std::min(header->width, source->width)) + 7) / 8);
  const int first = std::max(firstScan, 0);
  const int last = std::min(firstScan + std::max(scanLines, 0), height);
  int written = 0;
  for (int scan = first; scan < last; ++scan) {
    const int y = topDown ? scan : height - 1 - scan;
    if (y >= source->height) continue;
    auto* to = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(scan - firstScan) * stride;
    std::memcpy(to, source->top + static_cast<std::ptrdiff_t>(y) * source->pitch, rowBytes);
    ++written;
  }
  return written;
}

}  // namespace kelvo::platform
