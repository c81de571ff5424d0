// PatEntryImageFile: PNG and BMP files of any common form cut into cells.
// Whatever the file holds becomes an 8-bit bitmap block like the one
// PatLoadBmpFile makes (its own palette, or mapped onto the one given), and
// the cells are then cut from it exactly as PatEntryBitmap cuts a BMP file's.
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "kelvo/core/notice.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/bitmap_cells.h"
#include "kelvo/pattern/decoded_image.h"
#include "kelvo/pattern/palette_mapping.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/memory.h"

namespace kelvo::pattern {
namespace {

constexpr const char* kOperation = "PatEntryImageFile";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kInfoSize = 40;
constexpr std::size_t kRowsStart = kInfoSize + 1024;

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::string_view signature) {
  return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

// A BMP's bits per pixel, at 14 bytes into its info header; 0 when too short.
unsigned BmpBitCount(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kAt = 14 + 14;
  return bytes.size() < kAt + 2 ? 0 : bytes[kAt] | unsigned{bytes[kAt + 1]} << 8;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const char* path) {
  platform::InputFile file;
  if (!file.Open(path)) {
    Notice(kOperation, "cannot open '%s': %s", path, std::strerror(static_cast<int>(file.LastError())));
    return std::nullopt;
  }
  const std::int64_t size = file.Size();
  std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (size < 0 || file.ReadFromStart(bytes.data(), bytes.size()) != bytes.size()) {
    Notice(kOperation, "cannot read '%s': %s", path, std::strerror(static_cast<int>(file.LastError())));
    return std::nullopt;
  }
  return bytes;
}

// An 8-bit bitmap block as PatLoadBmpFile makes it, from a picture; null
// when memory is short.
void* BitmapBlock(const image::IndexedImage& picture) {
  const auto width = static_cast<std::size_t>(picture.width);
  const auto height = static_cast<std::size_t>(picture.height);
  const std::size_t stride = (width + 3) & ~std::size_t{3};
  auto* block = static_cast<std::uint8_t*>(
      platform::AllocateBlock(kRowsStart + stride * height, platform::BlockFill::Zeroed));
  if (block == nullptr) return nullptr;
  KELVODIBHEADER header{};
  header.size = kInfoSize;
  header.width = picture.width;
  header.height = picture.height;
  header.planes = 1;
  header.bitCount = 8;
  header.compression = KELVO_BI_RGB;
  header.clrUsed = 256;
  header.clrImportant = 256;
  std::memcpy(block, &header, sizeof header);
  std::memcpy(block + kInfoSize, picture.palette.data(), sizeof picture.palette);
  for (std::size_t y = 0; y < height; ++y) {
    std::memcpy(block + kRowsStart + (height - 1 - y) * stride, picture.pixels.data() + y * width, width);
  }
  return block;
}

// What a file becomes before its cells are cut: a bitmap block, or the
// code to report when there is none (the reason noticed).
struct Loaded {
  void* block = nullptr;
  std::int32_t code = KELVO_ERR_FILE_OPEN;
};

Loaded BlockOf(const image::IndexedImage& picture, const KELVOCOLOR* palette, std::int32_t key) {
  void* block = nullptr;
  if (palette == nullptr) {
    block = BitmapBlock(picture);
  } else {
    image::Palette given;
    std::memcpy(given.data(), palette, sizeof given);
    block = BitmapBlock(image::MapToPalette(picture, given, key).image);
  }
  return {block, block != nullptr ? 0 : KELVO_ERR_OUT_OF_MEMORY};
}

Loaded TrueColourBlock(const image::TrueColourResult& read, const char* path, const KELVOCOLOR* palette,
                       std::int32_t key, const char* format) {
  if (!read.image) {
    Notice(kOperation, "'%s' is not a %s this library reads (%s)", path, format, read.error.c_str());
    return {};
  }
  if (palette == nullptr) {
    Notice(kOperation, "'%s' is a true-colour image: give a palette to map it onto", path);
    return {};
  }
  image::Palette given;
  std::memcpy(given.data(), palette, sizeof given);
  void* block = BitmapBlock(image::MapToPalette(*read.image, given, key).image);
  return {block, block != nullptr ? 0 : KELVO_ERR_OUT_OF_MEMORY};
}

Loaded Load(const char* path, const KELVOCOLOR* palette, std::int32_t key) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) return {};
  if (StartsWith(*bytes, kPngSignature)) {
    const image::ImageResult indexed = image::ReadPngImage(*bytes);
    if (indexed.image) return BlockOf(*indexed.image, palette, key);
    if (indexed.error != "PNG that is not indexed") {
      Notice(kOperation, "'%s' is not a PNG this library reads (%s)", path, indexed.error.c_str());
      return {};
    }
    return TrueColourBlock(image::ReadTrueColourPng(*bytes), path, palette, key, "PNG");
  }
  if (!StartsWith(*bytes, "BM") && !StartsWith(*bytes, "MB")) {
    Notice(kOperation, "'%s' is neither a PNG nor a BMP file", path);
    return {};
  }
  const unsigned bits = BmpBitCount(*bytes);
  if (bits == 24 || bits == 32) {
    return TrueColourBlock(image::ReadTrueColourBmp(*bytes), path, palette, key, "BMP");
  }
  // 8-bit files, and the reasons others are refused, are the BMP loader's.
  void* block = PatLoadBmpFile(path);
  if (block == nullptr || palette == nullptr) return {block};
  const image::ImageResult read = image::ImageOfBmpBlock(static_cast<const std::uint8_t*>(block));
  PatFreeFile(block);
  if (!read.image) {
    Notice(kOperation, "'%s' is not a BMP this library reads (%s)", path, read.error.c_str());
    return {};
  }
  return BlockOf(*read.image, palette, key);
}

}  // namespace
}  // namespace kelvo::pattern

extern "C" int32_t PatEntryImageFile(int32_t first, int32_t maxCount, const char* path, int32_t cellWidth,
                                     int32_t cellHeight, int32_t key, const KELVOCOLOR* palette) {
  using namespace kelvo::pattern;
  int32_t refused;
  if (!AdmitCells(first, maxCount, path, refused)) return refused;
  if (path == nullptr) return RefuseCells(KELVO_ERR_FILE_OPEN, path);
  Loaded loaded;
  try {
    loaded = Load(path, palette, key);
  } catch (const std::bad_alloc&) {
    kelvo::Notice(kOperation, "no memory to decode '%s'", path);
    loaded.code = KELVO_ERR_OUT_OF_MEMORY;
  }
  if (loaded.block == nullptr) return RefuseCells(loaded.code, path);
  return EntryCells(first, maxCount, path, loaded.block, kelvo::platform::BlockSize(loaded.block), false,
                    cellWidth, cellHeight, key, nullptr);
}
