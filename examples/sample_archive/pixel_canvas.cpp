/*
 * Keeps a picture as one row-major array of bytes, top row first, and checks the bounds on every
 * read and write, so drawing code may run over the edges.
 */
#include "examples/sample_archive/pixel_canvas.h"

namespace sample {

PixelCanvas::PixelCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), kKey) {}

std::uint8_t PixelCanvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kKey;
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void PixelCanvas::Set(int x, int y, std::uint8_t index) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = index;
}

void PixelCanvas::Outline(std::uint8_t index) {
  // Neighbours are read from a copy, or each new rim pixel would count as drawn and the rim would
  // run on to the right and down.
  const PixelCanvas before = *this;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (!before.IsClear(x, y)) continue;
      if (!before.IsClear(x - 1, y) || !before.IsClear(x + 1, y) || !before.IsClear(x, y - 1) ||
          !before.IsClear(x, y + 1)) {
        Set(x, y, index);
      }
    }
  }
}

}  // namespace sample
