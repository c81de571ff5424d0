// The PLTE of an indexed PNG. libpng leaves a failing read by longjmp, so
// the code between setjmp and the end of the read holds nothing that needs
// a destructor.
#include "cli/palette_formats.h"
#include "kelvo/pattern/png_reading.h"

namespace kelvo::cli {
namespace {

using image::PngMemoryInput;
using image::PngReadStructs;

enum class Outcome { Damaged, NotIndexed, Read };

Outcome ReadPlte(PngReadStructs& png, PngMemoryInput* input, Palette* palette) {
  if (setjmp(png_jmpbuf(png.png))) return Outcome::Damaged;
  if (!image::ReadIndexedHeader(png, input)) return Outcome::NotIndexed;
  *palette = image::PaletteOf(png.png, png.info);
  return Outcome::Read;
}

}  // namespace

PaletteResult ReadPngPalette(std::span<const std::uint8_t> bytes) {
  PngReadStructs png;
  if (png.png == nullptr) return {std::nullopt, "no memory to decode the PNG"};

  PngMemoryInput input{bytes.data(), bytes.size(), 0};
  Palette palette{};
  switch (ReadPlte(png, &input, &palette)) {
    case Outcome::Read:
      return {palette, {}};
    case Outcome::NotIndexed:
      return {std::nullopt, "PNG that is not indexed"};
    case Outcome::Damaged:
      break;
  }
  return {std::nullopt, "damaged PNG"};
}

}  // namespace kelvo::cli
