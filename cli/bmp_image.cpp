// An 8-bit BMP through the library's loader, whose block holds a 40-byte
// header, a 1024-byte colour table and the rows as the file stores them:
// bottom row first unless the height is negative, each row padded to 4 bytes.
#include <cstring>
#include <memory>

#include "cli/indexed_image.h"
#include "cli/library_reports.h"

namespace kelvo::cli {
namespace {

constexpr std::size_t kTableStart = 40;
constexpr std::size_t kRowsStart = 40 + 1024;

struct FileFree {
  void operator()(void* block) const { PatFreeFile(block); }
};

std::int32_t Read32(const std::uint8_t* at) {
  return static_cast<std::int32_t>(at[0] | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
                                   std::uint32_t{at[3]} << 24);
}

}  // namespace

ImageResult ReadBmpImageFile(const std::string& path) {
  const LibraryReports reports;
  const std::unique_ptr<std::uint8_t, FileFree> block(
      static_cast<std::uint8_t*>(PatLoadBmpFile(path.c_str())));
  if (!block) return {std::nullopt, "not an uncompressed 8-bit BMP; library: " + reports.Message()};

  // The loader has checked that the rows lie within the block.
  const std::int32_t width = Read32(block.get() + 4);
  const std::int32_t height = Read32(block.get() + 8);
  const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
  if (!WithinImageLimits(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(rows))) {
    return {std::nullopt, TooLargeImage("BMP")};
  }

  IndexedImage image;
  image.width = width;
  image.height = static_cast<std::int32_t>(rows);
  std::memcpy(image.palette.data(), block.get() + kTableStart, sizeof image.palette);
  for (KELVOCOLOR& colour : image.palette) colour.reserved = 0;

  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::int32_t stored = height < 0 ? y : image.height - 1 - y;
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                block.get() + kRowsStart + static_cast<std::size_t>(stored) * stride,
                static_cast<std::size_t>(width));
  }
  return {std::move(image), {}};
}

}  // namespace kelvo::cli
