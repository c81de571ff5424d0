// Indexed images as uncompressed 8-bit BMP files in memory: the two headers,
// all 256 colours, the rows bottom row first, each padded to 4 bytes.
#include "cli/indexed_image.h"

namespace kelvo::cli {
namespace {

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image) {
  constexpr std::uint32_t kPixelOffset = 14 + 40 + 1024;
  const auto width = static_cast<std::size_t>(image.width);
  const std::size_t stride = (width + 3) & ~std::size_t{3};
  const std::size_t rowBytes = stride * static_cast<std::size_t>(image.height);
  std::vector<std::uint8_t> out;
  out.reserve(kPixelOffset + rowBytes);
  out.push_back('B');
  out.push_back('M');
  Put(out, static_cast<std::uint32_t>(kPixelOffset + rowBytes), 4);
  Put(out, 0, 4);
  Put(out, kPixelOffset, 4);
  Put(out, 40, 4);
  Put(out, static_cast<std::uint32_t>(image.width), 4);
  Put(out, static_cast<std::uint32_t>(image.height), 4);
  Put(out, 1, 2);
  Put(out, 8, 2);
  Put(out, 0, 4);  // uncompressed
  Put(out, static_cast<std::uint32_t>(rowBytes), 4);
  Put(out, 2835, 4);  // 72 dots per inch
  Put(out, 2835, 4);
  Put(out, 256, 4);
  Put(out, 0, 4);
  for (const KELVOCOLOR& c : image.palette) Put(out, c.blue | c.green << 8 | c.red << 16, 4);
  for (std::size_t y = static_cast<std::size_t>(image.height); y-- > 0;) {
    const std::uint8_t* row = image.pixels.data() + y * width;
    out.insert(out.end(), row, row + width);
    out.insert(out.end(), stride - width, 0);
  }
  return out;
}

}  // namespace kelvo::cli
