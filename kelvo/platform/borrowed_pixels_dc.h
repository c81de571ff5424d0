// A device context that draws into pixels someone else owns (a display
// device's surface), so the display's copies and drawing reach them in place.
#pragma once

#include "kelvo/platform/display.h"

namespace kelvo::platform {

struct BorrowedPixelsDC {
  KELVODC dc;
  KELVOBITMAP bitmap;  // belongs to the device context: not to be selected elsewhere or deleted
};

// A memory device context holding a bitmap over `pixels` (8, 16 or 32 bits;
// an 8-bit one takes 256 colours from `pixels.colors`, or the system
// palette when that is null). Both handles null when memory is short.
BorrowedPixelsDC CreateBorrowedPixelsDC(const BitmapPixels& pixels);
// Deletes both; the pixels stay.
void DeleteBorrowedPixelsDC(BorrowedPixelsDC borrowed);

}  // namespace kelvo::platform
