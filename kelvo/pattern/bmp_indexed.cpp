// An 8-bit BMP as PatLoadBmpFile holds it: a 40-byte header, a 1024-byte
// colour table and the rows bottom row first, each padded to 4 bytes.
#include <cstring>

#include "kelvo/pattern/decoded_image.h"

namespace kelvo::image {
namespace {

constexpr std::size_t kTableStart = 40;
constexpr std::size_t kRowsStart = 40 + 1024;

std::int32_t Read32(const std::uint8_t* at) {
  return static_cast<std::int32_t>(at[0] | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                                   std::uint32_t{at[3]} << 24);
}

}  // namespace

// Relies on positive width and height, as PatLoadBmpFile leaves them after turning top-down rows
// over; the limit check comes before any size is computed from them.
ImageResult ImageOfBmpBlock(const std::uint8_t* block) {
  const std::int32_t width = Read32(block + 4);
  const std::int32_t height = Read32(block + 8);
  if (!WithinImageLimits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))) {
    return {std::nullopt, TooLargeImage("BMP")};
  }

  IndexedImage image;
  image.width = width;
  image.height = height;
  std::memcpy(image.palette.data(), block + kTableStart, sizeof image.palette);
  // The fourth byte of each entry comes straight from the file, so it is cleared here.
  for (KELVOCOLOR& colour : image.palette) colour.reserved = 0;

  // Stored rows are padded but image rows are packed: width 5 takes 8 bytes in the block and 5 in
  // `pixels`.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t y = 0; y < height; ++y) {
    // Turns the rows over: with height 3, row 0 is copied from stored row 2.
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                block + kRowsStart + static_cast<std::size_t>(height - 1 - y) * stride,
                static_cast<std::size_t>(width));
  }
  return {std::move(image), {}};
}

}  // namespace kelvo::image
