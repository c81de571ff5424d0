// The sample archive's pictures, each drawn by code on its own canvas.
#pragma once

#include "examples/sample_archive/pixel_canvas.h"

namespace sample {

PixelCanvas DrawLandscape();  // 320 x 120: hills, mountains, a cottage and a lake under an open sky
PixelCanvas DrawSphere();     // 64 x 72: a glossy marble over a dithered shadow
PixelCanvas DrawRocket();     // 32 x 60: a rocket on its flame
PixelCanvas DrawTree();       // 48 x 64: an apple tree on a tuft of grass
PixelCanvas DrawCoin();       // 24 x 24: a gold coin with a star
PixelCanvas DrawHeart();      // 16 x 16: an icon

}  // namespace sample
