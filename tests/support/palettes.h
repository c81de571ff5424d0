// Palettes that tests build for themselves.
#pragma once

#include <array>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::testing {

using Palette = std::array<KELVOCOLOR, 256>;

constexpr KELVOCOLOR Rgb(int red, int green, int blue) {
  return {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green),
          static_cast<std::uint8_t>(red), 0};
}

// Independent random colours.
Palette RandomPalette(std::uint32_t seed);
// Colours drawn from only a few levels per channel, so that equal reds,
// equal sums and exact matches are common.
Palette CoarsePalette(std::uint32_t seed);
// A 6x6x6 colour cube followed by a grey ramp; 0 black, 255 white.
Palette CubePalette();
Palette UniformPalette(KELVOCOLOR colour);

}  // namespace kelvo::testing
