// A whole indexed PNG, each pixel expanded to one byte. libpng leaves a
// failing read by longjmp: the header and the rows are read by two
// functions that hold nothing needing a destructor, and the pixel buffer is
// made between them.
#include <algorithm>

#include "kelvo/pattern/decoded_image.h"
#include "kelvo/pattern/png_reading.h"

namespace kelvo::image {
namespace {

enum class Outcome { Damaged, NotIndexed, TooLarge, Read };

Outcome ReadHeader(PngReadStructs& png, PngMemoryInput* input, IndexedImage* image) {
  // A libpng error in the calls below comes back here with a nonzero value. The structs belong to
  // the caller, so they are still destroyed after this early return.
  if (setjmp(png_jmpbuf(png.png))) return Outcome::Damaged;
  if (!ReadIndexedHeader(png, input)) return Outcome::NotIndexed;
  const png_uint_32 width = png_get_image_width(png.png, png.info);
  const png_uint_32 height = png_get_image_height(png.png, png.info);
  if (!WithinImageLimits(width, height)) return Outcome::TooLarge;
  // Asked before the packing is set, while the row size is still the file's: 10 pixels of 4 bits
  // count as 5 bytes, not 10.
  if (!RowsFitInFile(png.png, png.info, input->size)) return Outcome::Damaged;
  image->width = static_cast<std::int32_t>(width);
  image->height = static_cast<std::int32_t>(height);
  image->palette = PaletteOf(png.png, png.info);

  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(png.png, png.info, &alpha, &alphaCount, nullptr) & PNG_INFO_tRNS) {
    std::copy(alpha, alpha + std::min(alphaCount, 256), image->alpha.begin());
    const auto clear = [](png_byte a) { return a == 0; };
    // Just one fully clear entry can serve as the key: alphas 255, 0, 128 give index 1, while two
    // zeros or none leave `transparent` as it was.
    if (std::count_if(alpha, alpha + alphaCount, clear) == 1) {
      image->transparent = static_cast<std::int32_t>(std::find_if(alpha, alpha + alphaCount, clear) - alpha);
    }
  }
  // Spreads indices of 1, 2 or 4 bits over a byte each. The update must come after both settings,
  // since the row size compared below reflects them only then.
  png_set_packing(png.png);
  png_set_interlace_handling(png.png);
  png_read_update_info(png.png, png.info);
  return png_get_rowbytes(png.png, png.info) == width ? Outcome::Read : Outcome::Damaged;
}

}  // namespace

ImageResult ReadPngImage(std::span<const std::uint8_t> bytes) {
  PngReadStructs png;
  if (png.png == nullptr) return {std::nullopt, "no memory to decode the PNG"};
  PngMemoryInput input{bytes.data(), bytes.size(), 0};
  IndexedImage image;
  Outcome outcome = ReadHeader(png, &input, &image);
  if (outcome == Outcome::Read) {
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    // libpng writes straight into this buffer with rows `width` bytes apart, which fits because
    // ReadHeader accepted only a row size equal to the width.
    image.pixels.resize(width * height);
    outcome = ReadPngRows(png, image.pixels.data(), width, height) ? Outcome::Read : Outcome::Damaged;
  }
  switch (outcome) {
    case Outcome::Read:
      return {std::move(image), {}};
    case Outcome::NotIndexed:
      return {std::nullopt, "PNG that is not indexed"};
    case Outcome::TooLarge:
      return {std::nullopt, TooLargeImage("PNG")};
    case Outcome::Damaged:
      break;
  }
  return {std::nullopt, "damaged PNG"};
}

}  // namespace kelvo::image
