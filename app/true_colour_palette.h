// The palette a true-colour image is mapped onto when it opens: the ROP
// table is then made for colours the artist drew with.
#pragma once

#include <cstdint>

#include "kelvo/pattern/decoded_image.h"

namespace tintora {

// The entry fully transparent pixels take when the alpha channel is chosen.
inline constexpr std::int32_t kAlphaKey = 0;

// The image's own colours when they fit the entries the nearest-colour
// search may pick, else a fixed palette of a 6 x 6 x 6 colour cube and a
// grey ramp in those entries: all but the display's 8, 9, 246 and 247 and,
// for a `key` of 0..255, the key, which stays black for the fully
// transparent pixels, whose colours are then not counted.
kelvo::image::Palette TrueColourPalette(const kelvo::image::TrueColourImage& picture,
                                        std::int32_t key);

}  // namespace tintora
