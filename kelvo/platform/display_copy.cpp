// Copies between device contexts, and from DIB pixels in memory. Each
// returns 1 once its handles and sizes are valid, even when clipping leaves
// nothing to copy, and 0 otherwise.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "kelvo/platform/copy_rect.h"
#include "kelvo/platform/display_objects.h"

namespace kelvo::platform {
namespace {

using display::CopyRect;
using display::Rect;
using display::State;
using display::Surface;
using display::TheState;

// Coordinates far outside any surface stay far outside, without overflow.
int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

Surface SurfaceOf(const State& state, const KelvoBitmapObject& bitmap) {
  Surface surface;
  surface.width = bitmap.width;
  surface.height = bitmap.height;
  surface.bitsPerPixel = bitmap.bitsPerPixel;
  surface.top = bitmap.top;
  surface.pitch = bitmap.pitch;
  if (bitmap.bitsPerPixel == 8) {
    surface.colours = display::IndexColours(state, bitmap);
    surface.colourCount = display::IndexColourCount(bitmap);
  }
  return surface;
}

// A DIB in memory: its stored rows first .. end - 1 (counted from the first
// stored row) as a surface whose row 0 is the topmost of them in the
// picture. pictureTop tells which picture row that is.
struct DibBand {
  Surface surface;
  int pictureTop = 0;
};

bool DescribeDib(const void* bits, const KELVODIBHEADER* header, const KELVOCOLOR* colors,
                 int first, std::int64_t end, DibBand& band) {
  if (!bits || !header || header->compression != KELVO_BI_RGB || header->width <= 0) return false;
  const int bitCount = header->bitCount;
  if (bitCount != 8 && bitCount != 16 && bitCount != 32) return false;
  if (bitCount == 8 && !colors) return false;
  if (header->height == 0 || header->height == INT32_MIN) return false;
  const int height = std::abs(header->height);
  const int last = static_cast<int>(std::min<std::int64_t>(end, height));
  if (first < 0 || first >= last) return false;

  const std::ptrdiff_t stride =
      (static_cast<std::ptrdiff_t>(header->width) * bitCount + 31) / 32 * 4;
  auto* stored = static_cast<std::uint8_t*>(const_cast<void*>(bits));
  Surface& surface = band.surface;
  surface.width = header->width;
  surface.height = last - first;
  surface.bitsPerPixel = bitCount;
  if (header->height < 0) {
    surface.top = stored;
    surface.pitch = stride;
    band.pictureTop = first;
  } else {
    surface.top = stored + (last - 1 - first) * stride;
    surface.pitch = -stride;
    band.pictureTop = height - last;
  }
  if (bitCount == 8) {
    surface.colourCount =
        header->clrUsed == 0 ? 256 : static_cast<int>(std::min(header->clrUsed, 256u));
    for (int i = 0; i < surface.colourCount; ++i) {
      surface.colours[i] = display::Rgb(colors[i].red, colors[i].green, colors[i].blue);
    }
  }
  return true;
}

// 1, or 0 when the copy found no memory for its working rows: the copy
// fails as the platform's would, instead of throwing into a C caller.
int CopyOrFail(const Surface& dst, Rect to, const Surface& src, Rect from) {
  try {
    CopyRect(dst, to, src, from);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CopyBetween(KELVODC dst, Rect to, KELVODC src, Rect from) {
  if (to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0) return 0;
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoBitmapObject* target = display::TargetOf(state, dst);
  const KelvoBitmapObject* source = display::TargetOf(state, src);
  if (!target || !source) return 0;
  return CopyOrFail(SurfaceOf(state, *target), to, SurfaceOf(state, *source), from);
}

int CopyFromDib(KELVODC dst, Rect to, const DibBand& band, Rect from) {
  if (to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0) return 0;
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoBitmapObject* target = display::TargetOf(state, dst);
  if (!target) return 0;
  from.y = Saturate(std::int64_t{from.y} - band.pictureTop);
  return CopyOrFail(SurfaceOf(state, *target), to, band.surface, from);
}

}  // namespace

int BitBlt(KELVODC dst, int dx, int dy, int w, int h, KELVODC src, int sx, int sy) {
  return CopyBetween(dst, {dx, dy, w, h}, src, {sx, sy, w, h});
}

// Every stretch mode copies colour on colour: the nearest source pixel.
int StretchBlt(KELVODC dst, int dx, int dy, int dw, int dh, KELVODC src, int sx, int sy, int sw,
               int sh) {
  return CopyBetween(dst, {dx, dy, dw, dh}, src, {sx, sy, sw, sh});
}

// Bottom-up rows are counted from the bottom: the rectangle's stored rows
// sy .. sy + h - 1 are picture rows height - sy - h .. height - sy - 1.
// Top-down rows are counted from the top, so sy is the picture row itself.
int SetDibitsToDevice(KELVODC dst, int dx, int dy, int w, int h, int sx, int sy, int startScan,
                      int scanLines, const void* bits, const KELVODIBHEADER* header,
                      const KELVOCOLOR* colors) {
  if (scanLines <= 0) return 0;
  DibBand band;
  if (!DescribeDib(bits, header, colors, startScan, std::int64_t{startScan} + scanLines, band)) {
    return 0;
  }
  const int pictureY =
      header->height < 0 ? sy : Saturate(std::int64_t{std::abs(header->height)} - sy - h);
  return CopyFromDib(dst, {dx, dy, w, h}, band, {sx, pictureY, w, h});
}

int StretchDibits(KELVODC dst, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                  const void* bits, const KELVODIBHEADER* header, const KELVOCOLOR* colors) {
  DibBand band;
  if (!DescribeDib(bits, header, colors, 0, std::numeric_limits<int>::max(), band)) return 0;
  return CopyFromDib(dst, {dx, dy, dw, dh}, band, {sx, sy, sw, sh});
}

}  // namespace kelvo::platform
