// What the PNG readers share: libpng reading from memory, with any libpng
// error leaving the read by longjmp and nothing printed.
#pragma once

#include <png.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::image {

struct PngMemoryInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

// A read struct and its info struct, destroyed together; `png` is null when
// libpng had no memory for them.
class PngReadStructs {
 public:
  PngReadStructs();
  ~PngReadStructs();
  PngReadStructs(const PngReadStructs&) = delete;
  PngReadStructs& operator=(const PngReadStructs&) = delete;

  // Reads from `input` from now on.
  void ReadFrom(PngMemoryInput* input);

  png_structp png = nullptr;
  png_infop info = nullptr;
};

// Starts reading `input` and reads the header; false when the image is not
// indexed with a PLTE. Call it after the caller's setjmp: a libpng error
// leaves through it.
bool ReadIndexedHeader(PngReadStructs& png, PngMemoryInput* input);

// False when the image's rows need more bytes than `fileSize` bytes of
// deflate data can give: a file that claims a large picture and holds little
// is refused before memory is set aside for its rows. Call it after the
// header has been read, before any transformation is set.
bool RowsFitInFile(png_structp png, png_infop info, std::size_t fileSize);

// Decodes the image into `height` rows of `rowBytes` bytes from `pixels`,
// after the header has been read and the transformations set; false when
// libpng finds the data damaged.
bool ReadPngRows(PngReadStructs& png, std::uint8_t* pixels, std::size_t rowBytes, std::size_t height);

// The PLTE as colour-table entries (reserved 0), padded with black to 256.
std::array<KELVOCOLOR, 256> PaletteOf(png_structp png, png_infop info);

}  // namespace kelvo::image
