// Palettes read from DAR archives, 8-bit BMPs, indexed PNGs and raw
// 1024-byte palettes, recognised by their content.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "kelvo/kelvo.h"

namespace kelvo::cli {

using Palette = std::array<KELVOCOLOR, 256>;

struct PaletteResult {
  std::optional<Palette> palette;
  // Why there is no palette, in plain English.
  std::string error;
};

// The palette in `bytes`, entries as stored, padded with black to 256. The
// error names the problem but not the file.
PaletteResult ReadPalette(std::span<const std::uint8_t> bytes);

// Reads the file and its palette; the error names the file.
PaletteResult ReadPaletteFile(const std::string& path);

// The first index of the colour RRGGBB (red << 16 | green << 8 | blue), or -1.
std::int32_t IndexOfColour(const Palette& palette, std::uint32_t rgb);

}  // namespace kelvo::cli
