// Palette files of every format the tool reads, built in memory by the tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cli/palette_file.h"

namespace kelvo::testing {

using Bytes = std::vector<std::uint8_t>;
using cli::Palette;

// A palette with varied colours and a distinct reserved byte in every entry;
// each seed gives other colours.
Palette SamplePalette(std::uint32_t seed = 20240607);
// `palette` with only its first `count` entries kept and the rest black.
Palette FirstColours(const Palette& palette, std::size_t count);

Bytes RawBytes(const Palette& palette);
Bytes DarBytes(const Palette& palette);

// Header fields of a BMP; the defaults make an uncompressed 8-bit BMP.
struct BmpShape {
  std::uint32_t infoSize = 40;
  std::uint16_t bitsPerPixel = 8;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
};
// A 1x1 BMP whose colour table holds `colours`.
Bytes BmpBytes(std::span<const KELVOCOLOR> colours, const BmpShape& shape = {});

enum class PngKind { Indexed, Rgb, Gray };
// A 1x1 PNG; an indexed one carries `colours` as its PLTE.
Bytes PngBytes(std::span<const KELVOCOLOR> colours, PngKind kind = PngKind::Indexed);

}  // namespace kelvo::testing
