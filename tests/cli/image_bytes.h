// Indexed pictures written as PNG and BMP files by the dar command tests.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/palette_bytes.h"
#include "cli/indexed_image.h"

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

struct TrueColourPicture {
  int width;
  int height;
  std::vector<cli::Rgba> pixels;  // top row first
};

// An 8-bit RGBA PNG, or RGB (alpha dropped) when `withAlpha` is false.
Bytes TrueColourPngBytes(const TrueColourPicture& picture, bool withAlpha);

// An uncompressed BMP, rows bottom-up: 24-bit (alpha dropped), or 32-bit
// with a 108-byte header whose bit fields give red, green, blue and alpha.
Bytes TrueColourBmpBytes(const TrueColourPicture& picture, int bitsPerPixel);

}  // namespace kelvo::testing
