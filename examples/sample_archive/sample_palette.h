// The sample archive's palette: black at 0 and white at 255, the display's
// static colours beside them, and colour ramps from dark to light between.
#pragma once

#include <array>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace sample {

enum class Ramp {
  Grey,
  Red,
  Orange,
  Gold,
  Skin,
  Wood,
  Leaf,
  Forest,
  Sky,
  Blue,
  Violet,
  Pink,
  Sand,
  Steel,
  Fire
};

inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kWhite = 255;
// The transparent key: a colour no ramp comes near, so blends never pick it.
inline constexpr std::uint8_t kKey = 245;

int RampLength(Ramp ramp);
// Step 0 is the ramp's darkest shade; steps beyond either end are clamped.
std::uint8_t RampIndex(Ramp ramp, int step);

std::array<KELVOCOLOR, 256> SamplePalette();

}  // namespace sample
