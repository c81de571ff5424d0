// The WinG-style provider, "WING32.DLL": device contexts holding DIBs in
// the display's recommended orientation. The back-end finds these entry
// points by name and calls them through these types.
#pragma once

#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::platform {

// "WinGCreateDC": a memory device context.
using WinGCreateDCFunction = KELVODC (*)();
// "WinGRecommendDIBFormat": fills an 8-bit header in the recommended
// orientation (height -1: top-down); nonzero on success.
using WinGRecommendDIBFormatFunction = int (*)(KELVODIBHEADER* header);
// "WinGCreateBitmap": a DIB of the header and colours; *bits receives its pixels.
using WinGCreateBitmapFunction = KELVOBITMAP (*)(KELVODC dc, const KELVODIBHEADER* header,
                                                 const KELVOCOLOR* colors, std::uint8_t** bits);
// "WinGBitBlt", "WinGStretchBlt": as BitBlt and StretchBlt.
using WinGBitBltFunction = int (*)(KELVODC dst, int dx, int dy, int w, int h, KELVODC src, int sx,
                                   int sy);
using WinGStretchBltFunction = int (*)(KELVODC dst, int dx, int dy, int dw, int dh, KELVODC src,
                                       int sx, int sy, int sw, int sh);

// "GDI32" offers "CreateDIBSection" of this type.
using CreateDibSectionFunction = KELVOBITMAP (*)(const KELVODIBHEADER* header,
                                                 const KELVOCOLOR* colors, std::uint8_t** bits);

// Registers "GDI32", "WING32.DLL" and "DDRAW.DLL" (the in-memory display
// device) with the module registry; idempotent.
void RegisterDisplayProviders();

}  // namespace kelvo::platform
