// A picture's bitmap as a view keeps it: an 8-bit DIB section selected into
// a memory device context, remade at each new size, whose colour table
// follows the logical palette it is given.
#pragma once

#include <cstdint>

#include "kelvo/platform/display.h"

namespace tintora::testing {

class PictureBitmap {
 public:
  PictureBitmap(int width, int height);
  ~PictureBitmap();
  PictureBitmap(const PictureBitmap&) = delete;
  PictureBitmap& operator=(const PictureBitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  KELVODC dc() const { return dc_; }
  KELVOPALETTE palette() const { return palette_; }

  // A fresh zeroed bitmap; sizes below 1 are a fault of the caller and refused.
  void Resize(int width, int height);
  void SetPalette(KELVOPALETTE palette);
  std::uint8_t At(int x, int y) const;
  void Fill(std::uint8_t index);

 private:
  void Make();

  int width_;
  int height_;
  KELVODC dc_;
  KELVOBITMAP bitmap_ = nullptr;
  KELVOBITMAP stock_ = nullptr;
  KELVOPALETTE palette_ = nullptr;
  KELVOCOLOR colors_[256] = {};
};

}  // namespace tintora::testing
