// A memory device context and the one bitmap of ours it holds. Replacing the
// bitmap keeps the device context, so that handles the controller took stay
// valid across a resize.
#pragma once

#include "kelvo/kelvo.h"

namespace tintora::qt {

class BitmapDC {
 public:
  BitmapDC();
  ~BitmapDC();
  BitmapDC(const BitmapDC&) = delete;
  BitmapDC& operator=(const BitmapDC&) = delete;

  KELVODC dc() const { return dc_; }
  KELVOBITMAP bitmap() const { return bitmap_; }
  // Selects the bitmap and deletes the one it replaces; a null bitmap (the
  // platform refused to make it) keeps the current one.
  void Replace(KELVOBITMAP bitmap);

 private:
  KELVODC dc_;
  KELVOBITMAP bitmap_ = nullptr;
};

}  // namespace tintora::qt
