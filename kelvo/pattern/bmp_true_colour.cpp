// Uncompressed 24- and 32-bit BMPs, read here since PatLoadBmpFile
// takes 8-bit ones only. Every size is checked against the bytes.
#include "kelvo/pattern/decoded_image.h"

namespace kelvo::image {
namespace {

constexpr std::size_t kInfoStart = 14;
constexpr std::size_t kMasksStart = kInfoStart + 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;

// Does no bounds check: callers must first know that four bytes lie at `at`, through IsBmp for the
// fixed fields or Layout's size check for the masks.
std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
         std::uint32_t{bytes[at + 3]} << 24;
}

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The 54 bytes cover both fixed headers, so the header fields before the masks can be read once
// this holds.
bool IsBmp(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kMasksStart && bytes[0] == 'B' && bytes[1] == 'M';
}

// Whether the fourth byte of each pixel is its alpha, or an error.
std::optional<std::string> Layout(std::span<const std::uint8_t> bytes, std::uint16_t bits,
                                  bool& hasAlpha) {
  // Uncompressed 32-bit pixels leave hasAlpha false, so their fourth byte is ignored and they come
  // out opaque.
  const std::uint32_t compression = Read32(bytes, kInfoStart + 16);
  hasAlpha = false;
  if (compression == kUncompressed) return std::nullopt;
  if (compression != kBitFields || bits != 32) return "compressed BMP";
  // The masks follow a 40-byte header, or are part of a longer one.
  if (bytes.size() < kMasksStart + 16) return "BMP that ends in its bit fields";
  // These masks mean bytes stored blue, green, red, the one order the pixel loop reads.
  if (Read32(bytes, kMasksStart) != 0x00FF0000 || Read32(bytes, kMasksStart + 4) != 0x0000FF00 ||
      Read32(bytes, kMasksStart + 8) != 0x000000FF) {
    return "BMP of bit fields other than 00FF0000, 0000FF00, 000000FF";
  }
  // The alpha mask belongs to the header only from 56 bytes on; after a shorter one, the four
  // bytes there must not be taken for a mask.
  hasAlpha = Read32(bytes, kInfoStart) >= 56 && Read32(bytes, kMasksStart + 12) == 0xFF000000;
  return std::nullopt;
}

}  // namespace

TrueColourResult ReadTrueColourBmp(std::span<const std::uint8_t> bytes) {
  if (!IsBmp(bytes)) return {std::nullopt, "BMP that ends in its header"};
  const auto width = static_cast<std::int32_t>(Read32(bytes, kInfoStart + 4));
  const auto height = static_cast<std::int32_t>(Read32(bytes, kInfoStart + 8));
  const std::uint16_t bits = Read16(bytes, kInfoStart + 14);
  if (bits != 24 && bits != 32) return {std::nullopt, "BMP of neither 24 nor 32 bits per pixel"};
  bool hasAlpha = false;
  if (const auto error = Layout(bytes, bits, hasAlpha)) return {std::nullopt, *error};
  // Widened before negation, since -2147483648 has no positive 32-bit counterpart.
  const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
  if (width <= 0 || rows == 0) return {std::nullopt, "BMP without pixels"};
  if (!WithinImageLimits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows))) {
    return {std::nullopt, TooLargeImage("BMP")};
  }

  const std::size_t pixelBytes = bits / 8;
  // Rows are padded to 4 bytes: at 24 bits, width 5 gives 15 bytes and a stride of 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * pixelBytes + 3) & ~std::size_t{3};
  const std::size_t offset = Read32(bytes, 10);
  // Testing the offset first keeps the subtraction from wrapping, and dividing avoids a product
  // that could overflow. The stride is not zero, as width is positive.
  if (offset > bytes.size() || (bytes.size() - offset) / stride < static_cast<std::size_t>(rows)) {
    return {std::nullopt, "BMP that ends before its last row"};
  }
  TrueColourImage image;
  image.width = width;
  image.height = static_cast<std::int32_t>(rows);
  image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
  for (std::int64_t y = 0; y < rows; ++y) {
    // A negative height means the rows are stored top first; otherwise output row 0 is the last
    // stored one.
    const std::int64_t stored = height < 0 ? y : rows - 1 - y;
    const std::uint8_t* row = bytes.data() + offset + static_cast<std::size_t>(stored) * stride;
    for (std::int32_t x = 0; x < width; ++x, row += pixelBytes) {
      const std::uint8_t alpha = hasAlpha ? row[3] : 0xFF;
      image.pixels.push_back(Rgba{row[2], row[1], row[0], alpha});
    }
  }
  return {std::move(image), {}};
}

}  // namespace kelvo::image
