// A picture of palette indices to draw the sample artwork on: it starts
// transparent, and everything outside it is transparent too.
#pragma once

#include <cstdint>
#include <vector>

#include "examples/sample_archive/sample_palette.h"

namespace sample {

class PixelCanvas {
 public:
  PixelCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::uint8_t* TopRow() const { return pixels_.data(); }

  std::uint8_t At(int x, int y) const;
  bool IsClear(int x, int y) const { return At(x, y) == kKey; }
  // Ignores points outside the picture.
  void Set(int x, int y, std::uint8_t index);

  // Gives every clear pixel beside a drawn one (left, right, above, below)
  // the index, the usual dark rim that lifts a sprite off any background.
  void Outline(std::uint8_t index);

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace sample
