// A picture's bitmap as the fake view keeps it: the views' own picture
// bitmap, plus what the tests look at (the palette handle last given, the
// pixels) and a fault when the controller sizes it below one pixel.
#pragma once

#include <cstdint>

#include "app/picture_bitmap.h"

namespace tintora::testing {

class FakePicture {
 public:
  FakePicture(int width, int height) : bitmap_(width, height) {}

  int width() const { return bitmap_.width(); }
  int height() const { return bitmap_.height(); }
  KELVODC dc() const { return bitmap_.dc(); }
  KELVOPALETTE palette() const { return palette_; }

  // Sizes below 1 are a fault of the caller and refused.
  void Resize(int width, int height);
  void SetPalette(KELVOPALETTE palette);
  // Pixel (x, y), y counted from the top.
  std::uint8_t At(int x, int y) const;
  void Fill(std::uint8_t index);

 private:
  PictureBitmap bitmap_;
  KELVOPALETTE palette_ = nullptr;
};

}  // namespace tintora::testing
