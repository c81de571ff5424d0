#include "app/qt/bitmap_dc.h"

#include "kelvo/platform/display.h"

namespace tintora::qt {

namespace platform = kelvo::platform;

BitmapDC::BitmapDC() : dc_(platform::CreateMemoryDC()) {}

// Deleting a selected bitmap leaves the device context holding its stock one.
BitmapDC::~BitmapDC() {
  platform::DeleteBitmap(bitmap_);
  platform::DeleteDC(dc_);
}

void BitmapDC::Replace(KELVOBITMAP bitmap) {
  if (!bitmap) return;
  platform::SelectBitmap(dc_, bitmap);
  platform::DeleteBitmap(bitmap_);
  bitmap_ = bitmap;
}

}  // namespace tintora::qt
