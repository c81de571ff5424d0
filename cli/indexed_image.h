// Pictures of 8-bit palette indices, as the dar command packs and extracts
// them: indexed PNGs and uncompressed 8-bit BMPs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/palette_file.h"

namespace kelvo::cli {

// Larger pictures are refused while reading: a pattern is at most
// 32767 x 32767, and the pixel count is capped so that a small hostile file
// cannot ask for gigabytes.
inline constexpr std::int32_t kMaxImageSide = 32767;
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{1} << 26;

// True when a picture of that size may be read. Sizes read as signed are
// passed on as unsigned, so a negative one is refused too.
constexpr bool WithinImageLimits(std::uint64_t width, std::uint64_t height) {
  return width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
}

// Why a larger picture is refused; `format` is "BMP" or "PNG".
inline std::string TooLargeImage(const std::string& format) {
  return format + " larger than 32767 x 32767 or 64 Mi pixels";
}

struct IndexedImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // top row first, `width` bytes a row
  Palette palette{};                 // reserved bytes 0; entries a file lacks are black
  std::int32_t transparent = -1;     // the one fully transparent index, or -1
};

struct ImageResult {
  std::optional<IndexedImage> image;
  // Why there is none, in plain English, without the file's name.
  std::string error;
};

ImageResult ReadPngImage(std::span<const std::uint8_t> bytes);

// Through the library's BMP loader; a report it makes becomes the error.
ImageResult ReadBmpImageFile(const std::string& path);

// A PNG or BMP file, told apart by its signature; the error names the file.
ImageResult ReadImageFile(const std::string& path);

// The image as an indexed 8-bit PNG with all 256 colours, `transparent` the
// single transparent entry when it is 0 or more.
std::vector<std::uint8_t> EncodePng(const IndexedImage& image);

// The image as an uncompressed 8-bit BMP file with all 256 colours.
std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image);

}  // namespace kelvo::cli
