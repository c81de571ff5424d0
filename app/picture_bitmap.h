// A picture's bitmap as the tool's views keep it: an 8-bit DIB section, rows
// bottom row first, selected into a memory device context that stays the
// same across new sizes (the controller keeps its handle), with a colour
// table that follows the logical palette it is given.
#pragma once

#include "kelvo/kelvo.h"

namespace tintora {

class PictureBitmap {
 public:
  PictureBitmap(int width, int height);
  // Deleting the selected bitmap leaves the device context holding its stock one.
  ~PictureBitmap();
  PictureBitmap(const PictureBitmap&) = delete;
  PictureBitmap& operator=(const PictureBitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  KELVODC dc() const { return dc_; }
  KELVOBITMAP bitmap() const { return bitmap_; }

  // A fresh zeroed bitmap with the same colour table. False, keeping the old
  // one, for a size below 1 (the platform has no empty bitmaps) or when the
  // platform refuses.
  bool Resize(int width, int height);
  // Copies the logical palette's entries into the colour table.
  void SetPalette(KELVOPALETTE palette);

 private:
  int width_ = 0;
  int height_ = 0;
  KELVODC dc_;
  KELVOBITMAP bitmap_ = nullptr;
  KELVOCOLOR colors_[256] = {};
};

}  // namespace tintora
