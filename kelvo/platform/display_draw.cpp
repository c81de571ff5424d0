// Drawing into the bitmap a device context holds: rectangles, lines and
// pixels in a colour of the selected palette, clipped to the bitmap.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kelvo/platform/display_objects.h"
#include "kelvo/platform/nearest_colour.h"

namespace kelvo::platform {
namespace {

using display::State;
using display::TheState;

// A bitmap to draw into and the pixel value to write, in its format.
struct Pen {
  KelvoBitmapObject* bitmap = nullptr;
  std::uint32_t value = 0;

  void Plot(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) return;
    std::uint8_t* row = bitmap->top + y * bitmap->pitch;
    switch (bitmap->bitsPerPixel) {
      case 1: {
        const auto bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
        row[x / 8] = static_cast<std::uint8_t>(value ? row[x / 8] | bit : row[x / 8] & ~bit);
        break;
      }
      case 8:
        row[x] = static_cast<std::uint8_t>(value);
        break;
      case 16: {
        const auto v = static_cast<std::uint16_t>(value);
        std::memcpy(row + 2 * x, &v, sizeof v);
        break;
      }
      default:
        std::memcpy(row + 4 * x, &value, sizeof value);
        break;
    }
  }
};

// The pixel value of 0x00RRGGBB in a bitmap's format.
std::uint32_t PixelValue(const State& state, const KelvoBitmapObject& bitmap, std::uint32_t rgb) {
  switch (bitmap.bitsPerPixel) {
    case 1:
      if (!bitmap.hasColors) {
        // Black or white, whichever is nearer; ties black.
        const std::array<std::uint32_t, 256> blackAndWhite{0u, 0xFFFFFFu};
        return display::NearestColourIndex(blackAndWhite, 2, rgb);
      }
      [[fallthrough]];  // a DIB section's own colour table
    case 8:
      return display::NearestColourIndex(display::IndexColours(state, bitmap),
                                         display::IndexColourCount(bitmap), rgb);
    case 16:
      return ((rgb >> 19) & 31u) << 10 | ((rgb >> 11) & 31u) << 5 | ((rgb >> 3) & 31u);
    default:
      return rgb;
  }
}

// False when the device context, its bitmap or its palette is not valid.
bool PenOf(State& state, KELVODC dc, int index, Pen& pen) {
  const KelvoDeviceContextObject* context = state.dcs.Find(dc);
  if (!context) return false;
  pen.bitmap = display::TargetOf(state, dc);
  const KelvoPaletteObject* palette = state.palettes.Find(context->palette);
  if (!pen.bitmap || !palette) return false;
  const KELVOPALETTEENTRY& entry =
      palette->entries[index >= 0 && index < palette->count ? static_cast<std::size_t>(index) : 0];
  pen.value = PixelValue(state, *pen.bitmap, display::Rgb(entry.red, entry.green, entry.blue));
  return true;
}

void FillClipped(const Pen& pen, const KELVORECT& rect) {
  const int left = std::max(rect.left, 0);
  const int top = std::max(rect.top, 0);
  const int right = std::min(rect.right, pen.bitmap->width);
  const int bottom = std::min(rect.bottom, pen.bitmap->height);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) pen.Plot(x, y);
  }
}

}  // namespace

int FillRectWithPaletteColour(KELVODC dc, const KELVORECT* rect, int index) {
  if (!rect) return 0;
  State& state = TheState();
  std::lock_guard guard(state.lock);
  Pen pen;
  if (!PenOf(state, dc, index, pen)) return 0;
  FillClipped(pen, *rect);
  return 1;
}

int FillRectWhite(KELVODC dc, const KELVORECT* rect) {
  if (!rect) return 0;
  State& state = TheState();
  std::lock_guard guard(state.lock);
  if (!state.dcs.Find(dc)) return 0;
  Pen pen;
  pen.bitmap = display::TargetOf(state, dc);
  if (!pen.bitmap) return 0;
  pen.value = PixelValue(state, *pen.bitmap, 0xFFFFFFu);
  FillClipped(pen, *rect);
  return 1;
}

int DrawLineInPaletteColour(KELVODC dc, int x0, int y0, int x1, int y1, int index) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  Pen pen;
  if (!PenOf(state, dc, index, pen)) return 0;
  // A line whose box misses the bitmap draws nothing: no need to walk it.
  if (std::max(x0, x1) < 0 || std::max(y0, y1) < 0 || std::min(x0, x1) >= pen.bitmap->width ||
      std::min(y0, y1) >= pen.bitmap->height) {
    return 1;
  }
  const std::int64_t dx = std::llabs(std::int64_t{x1} - x0);
  const std::int64_t dy = -std::llabs(std::int64_t{y1} - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  std::int64_t error = dx + dy;
  int x = x0;
  int y = y0;
  while (x != x1 || y != y1) {
    pen.Plot(x, y);
    const std::int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
  return 1;
}

int SetPixelToPaletteColour(KELVODC dc, int x, int y, int index) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  Pen pen;
  if (!PenOf(state, dc, index, pen)) return 0;
  pen.Plot(x, y);
  return 1;
}

}  // namespace kelvo::platform
