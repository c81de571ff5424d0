/*
 * Turns a 16 x 16 grid of letters into a canvas by looking up a palette index for each letter, so
 * the icon is edited by changing the strings.
 */
#include <string_view>

#include "examples/sample_archive/artwork.h"

namespace sample {
namespace {

// Drawn by hand: o outline, d shadow, m body, l light, h highlight.
constexpr std::string_view kHeart[16] = {
    "................", "..oooo....oooo..", ".ollmmo..ommmdo.", "olhhlmmoommmmddo",
    "olhllmmmmmmmmddo", "ollmmmmmmmmmmddo", "olmmmmmmmmmmmddo", ".ommmmmmmmmmddo.",
    ".ommmmmmmmmmddo.", "..ommmmmmmmddo..", "...ommmmmmddo...", "....ommmmddo....",
    ".....ommddo.....", "......oddo......", ".......oo.......", "................",
};

std::uint8_t IndexOf(char c) {
  switch (c) {
    case 'o':
      return RampIndex(Ramp::Red, 1);
    case 'd':
      return RampIndex(Ramp::Red, 5);
    case 'm':
      return RampIndex(Ramp::Red, 8);
    case 'l':
      return RampIndex(Ramp::Red, 12);
    case 'h':
      return kWhite;
    // Dots, and any letter without a case, give the key index.
    default:
      return kKey;
  }
}

}  // namespace

PixelCanvas DrawHeart() {
  PixelCanvas canvas(16, 16);
  for (int y = 0; y < 16; ++y) {
    // The row is indexed without a bounds check, so each string must keep its 16 characters.
    for (int x = 0; x < 16; ++x) canvas.Set(x, y, IndexOf(kHeart[y][static_cast<std::size_t>(x)]));
  }
  return canvas;
}

}  // namespace sample
