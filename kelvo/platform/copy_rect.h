// The one copy that every blit of the display stand-in comes down to.
// Private to the display stand-in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvo::platform::display {

// Pixels to copy from or into: rows from the top, 1, 8, 16 (5-5-5) or 32
// (0x00RRGGBB) bits per pixel. An 8-bit surface's indices mean
// colours[index]; colourCount of them are in use (searched for nearest).
struct Surface {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::uint8_t* top = nullptr;
  std::ptrdiff_t pitch = 0;
  std::array<std::uint32_t, 256> colours{};
  int colourCount = 0;
};

struct Rect {
  int x;
  int y;
  int width;
  int height;
};

// Copies the source rectangle onto the destination rectangle, clipped to
// both surfaces: destination pixel (i, j) takes source pixel
// (sx + i * sw / dw, sy + j * sh / dh). Sizes must be positive. Indices are
// copied between 8-bit surfaces; every other pair goes through RGB, into
// 8 bits by the nearest colour (ties: lower index), into 1 bit by the nearer
// of black (0) and white (1), ties black. A 1-bit source reads 0 as black
// and 1 as white.
void CopyRect(const Surface& dst, Rect to, const Surface& src, Rect from);

}  // namespace kelvo::platform::display
