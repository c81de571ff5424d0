// The palettes the benchmarks build tables for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"

namespace kelvo::bench {

using Palette = std::array<KELVOCOLOR, 256>;

struct NamedPalette {
  std::string name;
  Palette colours;
};

// 256 colours quantised (median cut) from a smooth-shaded scene that the
// benchmark renders itself, a 6x6x6 colour cube with a grey ramp, and 256
// random colours.
std::vector<NamedPalette> BenchPalettes();

}  // namespace kelvo::bench
