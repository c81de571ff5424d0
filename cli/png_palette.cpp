// The PLTE of an indexed PNG, read from memory with libpng. libpng leaves a
// failing read by longjmp, so the code between setjmp and the end of the read
// holds nothing that needs a destructor.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "cli/palette_formats.h"

namespace kelvo::cli {
namespace {

struct MemoryInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (count > input->size - input->position) png_error(png, "truncated");
  std::memcpy(out, input->data + input->position, count);
  input->position += count;
}

// Any libpng error only means "not an indexed PNG"; nothing is printed.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

enum class Outcome { Damaged, NotIndexed, Read };

Outcome ReadPlte(png_structp png, png_infop info, MemoryInput* input, Palette* palette) {
  if (setjmp(png_jmpbuf(png))) return Outcome::Damaged;
  png_set_read_fn(png, input, ReadFromMemory);
  png_read_info(png, info);
  png_colorp colors = nullptr;
  int count = 0;
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_PLTE(png, info, &colors, &count) != PNG_INFO_PLTE) {
    return Outcome::NotIndexed;
  }
  // libpng refuses a PLTE of more than 256 entries.
  for (int i = 0; i < count; ++i) {
    (*palette)[i] = KELVOCOLOR{colors[i].blue, colors[i].green, colors[i].red, 0};
  }
  return Outcome::Read;
}

}  // namespace

PaletteResult ReadPngPalette(std::span<const std::uint8_t> bytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return {std::nullopt, "no memory to decode the PNG"};
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return {std::nullopt, "no memory to decode the PNG"};
  }

  MemoryInput input{bytes.data(), bytes.size(), 0};
  Palette palette{};
  const Outcome outcome = ReadPlte(png, info, &input, &palette);
  png_destroy_read_struct(&png, &info, nullptr);

  switch (outcome) {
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
