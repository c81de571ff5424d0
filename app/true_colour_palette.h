// The palette a true-colour image is mapped onto when it opens: the ROP
// table is then made for colours the artist drew with.
#pragma once

#include <cstdint>

#include "kelvo/pattern/decoded_image.h"

namespace tintora {

// Entry 0 fully transparent pixels take, black.
inline constexpr std::int32_t kAlphaKey = 0;

// The image's own colours when they fit the entries the nearest-colour
// search may pick (all but kAlphaKey and the display's 8, 9, 246 and 247),
// counting only pixels that are not fully transparent when
// `transparentByAlpha`; else a fixed palette of a 6 x 6 x 6 colour cube
// and a grey ramp in those entries.
kelvo::image::Palette TrueColourPalette(const kelvo::image::TrueColourImage& picture,
                                        bool transparentByAlpha);

}  // namespace tintora
