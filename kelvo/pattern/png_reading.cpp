/*
 * Feeds libpng from a block of memory and turns its errors into jumps. A caller sets a jump point
 * before ReadIndexedHeader, which attaches the input and reads the chunks ahead of the pixels; the
 * palette and the size check then draw on the info it filled. ReadPngRows sets a jump point of its
 * own. The input's position advances with each read, so the input must outlive the reading.
 */
#include "kelvo/pattern/png_reading.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kelvo::image {
namespace {

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<PngMemoryInput*>(png_get_io_ptr(png));
  // The position never passes the size, so the subtraction cannot wrap; png_error does not return.
  if (count > input->size - input->position) png_error(png, "truncated");
  std::memcpy(out, input->data + input->position, count);
  input->position += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

}  // namespace

PngReadStructs::PngReadStructs() {
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png != nullptr) info = png_create_info_struct(png);
  // Without the info the read struct goes too and `png` becomes null, so testing `png` alone tells
  // whether both were made.
  if (info == nullptr) png_destroy_read_struct(&png, nullptr, nullptr);
}

PngReadStructs::~PngReadStructs() {
  if (png != nullptr) png_destroy_read_struct(&png, &info, nullptr);
}

void PngReadStructs::ReadFrom(PngMemoryInput* input) {
  png_set_read_fn(png, input, ReadFromMemory);
}

std::array<KELVOCOLOR, 256> PaletteOf(png_structp png, png_infop info) {
  std::array<KELVOCOLOR, 256> palette{};
  png_colorp colors = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colors, &count);
  // libpng refuses a PLTE of more than 256 entries.
  for (int i = 0; i < count; ++i) {
    palette[static_cast<std::size_t>(i)] = KELVOCOLOR{colors[i].blue, colors[i].green, colors[i].red, 0};
  }
  return palette;
}

bool ReadIndexedHeader(PngReadStructs& png, PngMemoryInput* input) {
  png.ReadFrom(input);
  png_read_info(png.png, png.info);
  return png_get_color_type(png.png, png.info) == PNG_COLOR_TYPE_PALETTE &&
         png_get_valid(png.png, png.info, PNG_INFO_PLTE);
}

bool RowsFitInFile(png_structp png, png_infop info, std::size_t fileSize) {
  // Deflate gives at most 1032 bytes for each byte it reads; every row also
  // begins with its filter byte.
  constexpr std::uint64_t kMostInflated = 1032;
  const std::uint64_t rowBytes = std::uint64_t{png_get_rowbytes(png, info)} + 1;
  return rowBytes * png_get_image_height(png, info) <= kMostInflated * fileSize;
}

bool ReadPngRows(PngReadStructs& png, std::uint8_t* pixels, std::size_t rowBytes, std::size_t height) {
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < height; ++y) rows[y] = pixels + y * rowBytes;
  // Replaces the header reader's jump point, whose frame is gone by now. `rows` is built before
  // it, so a failed read still frees the vector on return.
  if (setjmp(png_jmpbuf(png.png))) return false;
  png_read_image(png.png, rows.data());
  return true;
}

}  // namespace kelvo::image
