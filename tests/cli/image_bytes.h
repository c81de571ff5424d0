// Indexed pictures written as PNG and BMP files by the dar command tests.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/palette_bytes.h"

namespace kelvo::testing {

struct Picture {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;  // top row first
};

// An 8-bit indexed PNG with the first `colours` entries of `palette` as its
// PLTE and, when `alpha` is not empty, those alphas as its tRNS.
Bytes IndexedPngBytes(const Picture& picture, const Palette& palette, int colours,
                      const std::vector<std::uint8_t>& alpha = {});

// An uncompressed 8-bit BMP, rows bottom-up, with `colours` table entries.
Bytes IndexedBmpBytes(const Picture& picture, const Palette& palette, int colours);

}  // namespace kelvo::testing
