// Pictures as the image readers decode them, before they become patterns:
// palette indices with their palette (indexed PNGs, 8-bit BMPs), or RGBA
// (other PNGs, 24- and 32-bit BMPs). Every reader here is the one the whole
// system uses: PatEntryImageFile, "kelvo dar pack" and Tintora.
//
// The readers give their reasons as texts and may throw std::bad_alloc;
// the C operations that use them catch it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"

namespace kelvo::image {

using Palette = std::array<KELVOCOLOR, 256>;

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
  // Each entry's alpha (a PNG's tRNS); opaque unless the file says otherwise.
  std::array<std::uint8_t, 256> alpha = Opaque();

  static constexpr std::array<std::uint8_t, 256> Opaque() {
    std::array<std::uint8_t, 256> all{};
    all.fill(0xFF);
    return all;
  }
};

struct ImageResult {
  std::optional<IndexedImage> image;
  // Why there is none, in plain English, without the file's name.
  std::string error;
};

struct Rgba {
  std::uint8_t red, green, blue, alpha;
};

struct TrueColourImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<Rgba> pixels;  // top row first, `width` a row
};

struct TrueColourResult {
  std::optional<TrueColourImage> image;
  // Why there is none, in plain English, without the file's name.
  std::string error;
};

// An indexed PNG, each pixel expanded to one byte.
ImageResult ReadPngImage(std::span<const std::uint8_t> bytes);

// Any PNG but an indexed one: grey and 16-bit channels are brought to 8-bit
// RGB, and a tRNS colour becomes alpha 0.
TrueColourResult ReadTrueColourPng(std::span<const std::uint8_t> bytes);

// An uncompressed 24- or 32-bit BMP. A 32-bit one has alpha only when its
// header gives the bit fields 00FF0000, 0000FF00, 000000FF and an alpha mask
// FF000000; otherwise its fourth byte is unused and every pixel opaque.
TrueColourResult ReadTrueColourBmp(std::span<const std::uint8_t> bytes);

// The image in a block from PatLoadBmpFile (which has checked its sizes).
ImageResult ImageOfBmpBlock(const std::uint8_t* block);

}  // namespace kelvo::image
