// A whole PNG that is not indexed, as 8-bit RGBA. libpng leaves a failing
// read by longjmp: the header and the rows are read by two functions that
// hold nothing needing a destructor, and the pixel buffer is made between.
#include "kelvo/pattern/decoded_image.h"
#include "kelvo/pattern/png_reading.h"

namespace kelvo::image {
namespace {

// ReadHeader can return any of the four; the rows that follow yield only Read or Damaged.
enum class Outcome { Damaged, Indexed, TooLarge, Read };

Outcome ReadHeader(PngReadStructs& png, PngMemoryInput* input, TrueColourImage* image) {
  if (setjmp(png_jmpbuf(png.png))) return Outcome::Damaged;
  png.ReadFrom(input);
  png_read_info(png.png, png.info);
  const int type = png_get_color_type(png.png, png.info);
  if (type == PNG_COLOR_TYPE_PALETTE) return Outcome::Indexed;
  const png_uint_32 width = png_get_image_width(png.png, png.info);
  const png_uint_32 height = png_get_image_height(png.png, png.info);
  if (!WithinImageLimits(width, height)) return Outcome::TooLarge;
  // Asked while the info still describes the rows as the file stores them; the transformations
  // below change the row size.
  if (!RowsFitInFile(png.png, png.info, input->size)) return Outcome::Damaged;
  image->width = static_cast<std::int32_t>(width);
  image->height = static_cast<std::int32_t>(height);

  // png_set_expand turns a tRNS chunk into an alpha channel, so such an image needs no filler
  // though its colour type has no alpha bit.
  const bool hasAlpha =
      (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png.png, png.info, PNG_INFO_tRNS) != 0;
  // Together these bring each remaining colour type to four 8-bit channels. A 16-bit grey pixel
  // without tRNS goes from 2 bytes to 1, then to 3 as RGB, then to 4 with the filler as opaque
  // alpha.
  png_set_expand(png.png);
  png_set_strip_16(png.png);
  png_set_gray_to_rgb(png.png);
  if (!hasAlpha) png_set_filler(png.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png.png);
  // Must follow the transformations: only then does png_get_rowbytes give the size of the rows as
  // they will be delivered.
  png_read_update_info(png.png, png.info);
  // The caller's buffer has 4 bytes a pixel, 400 for a width of 100; rows of another size would
  // not fit its layout.
  return png_get_rowbytes(png.png, png.info) == std::size_t{width} * 4 ? Outcome::Read
                                                                       : Outcome::Damaged;
}

}  // namespace

TrueColourResult ReadTrueColourPng(std::span<const std::uint8_t> bytes) {
  PngReadStructs png;
  if (png.png == nullptr) return {std::nullopt, "no memory to decode the PNG"};
  PngMemoryInput input{bytes.data(), bytes.size(), 0};
  TrueColourImage image;
  Outcome outcome = ReadHeader(png, &input, &image);
  if (outcome == Outcome::Read) {
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    // Sized only after the header has passed the image limits and the file-size check.
    image.pixels.resize(width * height);
    outcome = ReadPngRows(png, reinterpret_cast<std::uint8_t*>(image.pixels.data()), width * sizeof(Rgba),
                          height)
                  ? Outcome::Read
                  : Outcome::Damaged;
  }
  switch (outcome) {
    case Outcome::Read:
      return {std::move(image), {}};
    case Outcome::Indexed:
      return {std::nullopt, "indexed PNG"};
    case Outcome::TooLarge:
      return {std::nullopt, TooLargeImage("PNG")};
    // Damage in the header and in the rows ends here alike, and a partly decoded image is dropped.
    case Outcome::Damaged:
      break;
  }
  return {std::nullopt, "damaged PNG"};
}

}  // namespace kelvo::image
