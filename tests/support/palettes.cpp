/*
 * Builds 256-entry test palettes, either drawn from a seeded generator, so that a failing seed can
 * be run again, or computed by fixed arithmetic.
 */
#include "support/palettes.h"

#include <random>

namespace kelvo::testing {

Palette RandomPalette(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> channel(0, 255);
  Palette palette;
  for (KELVOCOLOR& c : palette) c = Rgb(channel(rng), channel(rng), channel(rng));
  return palette;
}

Palette CoarsePalette(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> level(0, 4);
  Palette palette;
  // Five levels, 0, 63, 126, 189 and 252, leave only 125 possible colours for 256 entries, so
  // duplicates are certain.
  for (KELVOCOLOR& c : palette) c = Rgb(level(rng) * 63, level(rng) * 63, level(rng) * 63);
  return palette;
}

Palette CubePalette() {
  Palette palette;
  int i = 0;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) palette[i++] = Rgb(r * 51, g * 51, b * 51);
    }
  }
  // The cube fills 216 entries, leaving n from 0 to 39; dividing by 39 makes the last grey exactly
  // 255.
  for (int n = 0; i < 256; ++i, ++n) {
    const int grey = n * 255 / 39;
    palette[i] = Rgb(grey, grey, grey);
  }
  return palette;
}

Palette UniformPalette(KELVOCOLOR colour) {
  Palette palette;
  palette.fill(colour);
  return palette;
}

}  // namespace kelvo::testing
