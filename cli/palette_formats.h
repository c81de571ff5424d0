// The readers of the formats that have a header of their own; each is given
// bytes that start with its signature.
#pragma once

#include <cstdint>
#include <span>

#include "cli/palette_file.h"

namespace kelvo::cli {

PaletteResult ReadBmpPalette(std::span<const std::uint8_t> bytes);
PaletteResult ReadPngPalette(std::span<const std::uint8_t> bytes);

}  // namespace kelvo::cli
