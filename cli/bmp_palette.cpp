// The colour table of an uncompressed 8-bit BMP: a 14-byte file header, an
// info header of at least 40 bytes whose first field is its own size, then
// the colour table of blue, green, red, reserved entries.
#include <cstring>

#include "cli/palette_formats.h"

namespace kelvo::cli {
namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kInfoHeaderSize = 40;

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

PaletteResult Problem(std::string text) { return {std::nullopt, std::move(text)}; }

}  // namespace

PaletteResult ReadBmpPalette(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize) return Problem("BMP headers are cut short");

  const std::uint64_t infoSize = Read32(bytes, 14);
  if (infoSize < kInfoHeaderSize) {
    return Problem("BMP info header of " + std::to_string(infoSize) + " bytes");
  }
  const std::uint16_t bitsPerPixel = Read16(bytes, 28);
  if (bitsPerPixel != 8) {
    return Problem("BMP of " + std::to_string(bitsPerPixel) + " bits per pixel");
  }
  if (Read32(bytes, 30) != 0) return Problem("compressed BMP");
  const std::uint64_t colorsUsed = Read32(bytes, 46);
  const std::uint64_t colorCount = colorsUsed == 0 ? 256 : colorsUsed;
  if (colorCount > 256) {
    return Problem("BMP with " + std::to_string(colorCount) + " colours");
  }

  // 64-bit arithmetic: a hostile header size cannot wrap around.
  const std::uint64_t tableStart = kFileHeaderSize + infoSize;
  const std::uint64_t tableSize = colorCount * sizeof(KELVOCOLOR);
  if (tableStart + tableSize > bytes.size()) {
    return Problem("BMP colour table runs past the end of the file");
  }
  Palette palette{};
  std::memcpy(palette.data(), bytes.data() + tableStart, tableSize);
  return {palette, {}};
}

}  // namespace kelvo::cli
