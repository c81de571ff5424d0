// A platform bitmap as Qt draws it: a copy of its pixels, 8-bit ones with
// their colour table.
#pragma once

#include <QImage>

#include "kelvo/kelvo.h"

namespace tintora::qt {

// An 8-bit DIB section becomes an indexed image with its colour table, a
// 32-bit bitmap (0x00RRGGBB) an RGB32 image; anything else a null image.
QImage BitmapImage(KELVOBITMAP bitmap);

}  // namespace tintora::qt
