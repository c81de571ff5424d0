// Indexed PNGs written into memory. libpng leaves a failing write by
// longjmp, so the function that writes holds nothing needing a destructor;
// everything it uses is made before it.
#include <png.h>

#include <algorithm>
#include <csetjmp>

#include "cli/indexed_image.h"

namespace kelvo::cli {
namespace {

// Called by libpng with each run of encoded bytes; the vector comes through the io pointer that
// Write sets.
void AppendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// The bytes are already in the vector. It is passed all the same, since a null flush function
// makes libpng use its default, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

bool Write(png_structp png, png_infop info, const IndexedImage& image, png_colorp colours,
           png_bytep alpha, png_bytepp rows, std::vector<std::uint8_t>* out) {
  // A libpng error in the calls below lands here, with part of the PNG perhaps already in `out`;
  // EncodePng drops it.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 256);
  // The table stops at the transparent entry: index 3 writes the four alphas 255, 255, 255, 0, and
  // PNG takes the entries beyond as opaque. A negative index writes no tRNS.
  if (image.transparent >= 0) png_set_tRNS(png, info, alpha, image.transparent + 1, nullptr);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const IndexedImage& image) {
  png_color colours[256];
  for (std::size_t i = 0; i < 256; ++i) {
    colours[i] = png_color{image.palette[i].red, image.palette[i].green, image.palette[i].blue};
  }
  // Opaque up to the transparent entry, which ends the table.
  png_byte alpha[256];
  std::fill(std::begin(alpha), std::end(alpha), png_byte{255});
  if (image.transparent >= 0) alpha[image.transparent] = 0;
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // libpng's row type is not const, but writing only reads the rows, so the image stays
    // unchanged.
    rows[y] = const_cast<png_bytep>(image.pixels.data()) + y * static_cast<std::size_t>(image.width);
  }

  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // A failed png struct leaves `info` null, so this one test covers both allocations and Write
  // runs only with the two present.
  const bool written = info != nullptr && Write(png, info, image, colours, alpha, rows.data(), &out);
  // Runs on success and failure alike; libpng accepts null structs here.
  png_destroy_write_struct(&png, &info);
  // An empty vector is the sign of failure that SaveSnapshot tests for, so a half-written PNG must
  // not be returned.
  if (!written) out.clear();
  return out;
}

}  // namespace kelvo::cli
