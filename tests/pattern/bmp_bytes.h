// BMP files built byte by byte for the reader and registration tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kelvo::testing {

using Bytes = std::vector<std::uint8_t>;

inline void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t Get32(const std::uint8_t* at) {
  return at[0] | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

// An uncompressed 8-bit BMP of `width` x `height` with an info header of
// `infoSize` bytes, whose colour table has `colours` entries (entry i is
// blue i+1, green 2i, red 255-i, so that all 256 differ) and whose pixel at
// stored row r, column x is r * 16 + x. Fields are patched by the tests to
// make bad files.
struct Bmp {
  int width = 5;
  int height = 3;
  int colours = 256;
  std::uint32_t infoSize = 40;
  Bytes bytes = {};

  static constexpr std::size_t kInfo = 14;
  std::size_t Stride() const { return (static_cast<std::size_t>(width) + 3) & ~std::size_t{3}; }
  std::size_t TableOffset() const { return kInfo + infoSize; }
  std::size_t PixelOffset() const { return TableOffset() + 4 * static_cast<std::size_t>(colours); }
  int Rows() const { return std::abs(height); }

  Bmp& Build() {
    bytes.assign(PixelOffset() + Stride() * static_cast<std::size_t>(Rows()), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    Put(bytes, 10, static_cast<std::uint32_t>(PixelOffset()), 4);
    Put(bytes, kInfo, infoSize, 4);
    Put(bytes, kInfo + 4, static_cast<std::uint32_t>(width), 4);
    Put(bytes, kInfo + 8, static_cast<std::uint32_t>(height), 4);
    Put(bytes, kInfo + 12, 1, 2);
    Put(bytes, kInfo + 14, 8, 2);
    Put(bytes, kInfo + 32, colours == 256 ? 0 : static_cast<std::uint32_t>(colours), 4);
    for (int i = 0; i < colours; ++i) {
      const std::size_t at = TableOffset() + 4 * static_cast<std::size_t>(i);
      bytes[at] = static_cast<std::uint8_t>(i + 1);
      bytes[at + 1] = static_cast<std::uint8_t>(2 * i);
      bytes[at + 2] = static_cast<std::uint8_t>(255 - i);
    }
    for (int r = 0; r < Rows(); ++r) {
      for (int x = 0; x < width; ++x) {
        bytes[PixelOffset() + static_cast<std::size_t>(r) * Stride() + static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(r * 16 + x);
      }
    }
    return *this;
  }
};

}  // namespace kelvo::testing
