/*
 * Makes palette files in memory as raw, DAR, BMP and PNG bytes, including BMP headers that are
 * wrong on purpose. SamplePalette supplies repeatable colours. The raw, DAR and BMP builders share
 * one routine for the colour table, while PNG goes through libpng, whose output a callback
 * collects in a vector.
 */
#include "cli/palette_bytes.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace kelvo::testing {
namespace {

void Put16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, so 0x12345678 is stored as 78 56 34 12.
void Put32(Bytes& bytes, std::uint32_t value) {
  Put16(bytes, static_cast<std::uint16_t>(value));
  Put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// Four bytes per colour with blue first. The reserved byte is written too, so it survives in these
// formats, unlike in PNG.
void PutColours(Bytes& bytes, std::span<const KELVOCOLOR> colours) {
  for (const KELVOCOLOR& c : colours)
    bytes.insert(bytes.end(), {c.blue, c.green, c.red, c.reserved});
}

void AppendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

}  // namespace

Palette SamplePalette(std::uint32_t seed) {
  Palette palette;
  std::uint32_t state = seed;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // The unsigned arithmetic wraps at 32 bits. Colours come from bits 8 and up because the lowest
    // bits of such a generator repeat after a few steps.
    state = state * 1664525u + 1013904223u;
    palette[i] =
        KELVOCOLOR{static_cast<std::uint8_t>(state >> 8), static_cast<std::uint8_t>(state >> 16),
                   static_cast<std::uint8_t>(state >> 24), static_cast<std::uint8_t>(i)};
  }
  return palette;
}

Palette FirstColours(const Palette& palette, std::size_t count) {
  Palette kept{};
  // `count` must not exceed the palette's size; the entries after it keep the zeros from the
  // initialiser.
  std::copy_n(palette.begin(), count, kept.begin());
  return kept;
}

Bytes RawBytes(const Palette& palette) {
  Bytes bytes;
  PutColours(bytes, palette);
  return bytes;
}

Bytes DarBytes(const Palette& palette) {
  Bytes bytes{'D', 'A', 'R', ':', '8', 0};
  Put16(bytes, 0);  // no entries
  // The field sits at byte 8, so a distance of 4 puts the table at byte 12 and the whole file at
  // 1036 bytes.
  Put32(bytes, 4);  // from this field to the colour table
  PutColours(bytes, palette);
  return bytes;
}

Bytes BmpBytes(std::span<const KELVOCOLOR> colours, const BmpShape& shape) {
  // Hostile header sizes are written as given, over a plain 40-byte header.
  const std::uint32_t infoBytes =
      shape.infoSize >= 40 && shape.infoSize <= 4096 ? shape.infoSize : 40;
  const auto tableBytes = static_cast<std::uint32_t>(colours.size() * 4);
  // A 40-byte header and 256 colours give 14 + 40 + 1024 = 1078.
  const std::uint32_t pixelOffset = 14 + infoBytes + tableBytes;

  Bytes bytes{'B', 'M'};
  Put32(bytes, pixelOffset + 4);
  Put32(bytes, 0);
  Put32(bytes, pixelOffset);
  Put32(bytes, shape.infoSize);
  Put32(bytes, 1);  // width
  Put32(bytes, 1);  // height
  Put16(bytes, 1);  // planes
  Put16(bytes, shape.bitsPerPixel);
  Put32(bytes, shape.compression);
  Put32(bytes, 4);  // image size
  Put32(bytes, 2835);
  Put32(bytes, 2835);
  Put32(bytes, shape.colorsUsed);
  Put32(bytes, 0);
  // The fields above come to 54 bytes, so this never shortens the data. A size of 124 is
  // zero-filled up to byte 138, whereas 12 or 5000 leaves 54 bytes and a header that misstates its
  // size.
  bytes.resize(14 + infoBytes);
  PutColours(bytes, colours);
  Put32(bytes, 0);  // one pixel row, padded to 4 bytes
  return bytes;
}

Bytes PngBytes(std::span<const KELVOCOLOR> colours, PngKind kind) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, NoFlush);

  int colorType = PNG_COLOR_TYPE_PALETTE;
  // A 4-bit index can address 16 entries; a longer palette needs 8 bits.
  int depth = colours.size() <= 16 ? 4 : 8;
  if (kind != PngKind::Indexed) {
    colorType = kind == PngKind::Rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY;
    depth = 8;
  }
  png_set_IHDR(png, info, 1, 1, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  for (const KELVOCOLOR& c : colours) plte.push_back(png_color{c.red, c.green, c.blue});
  if (kind == PngKind::Indexed) png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));

  png_write_info(png, info);
  // Three bytes cover the widest case, one RGB pixel. Indexed and grey rows use just the first, so
  // an indexed pixel refers to entry 0.
  png_byte row[3] = {0, 0, 0};
  png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace kelvo::testing
