// True-colour pictures, as "kelvo dar pack --palette" maps them onto a
// palette: PNGs that are not indexed and 24- or 32-bit BMPs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvo::cli {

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

// Any PNG but an indexed one: grey and 16-bit channels are brought to 8-bit
// RGB, and a tRNS colour becomes alpha 0.
TrueColourResult ReadTrueColourPng(std::span<const std::uint8_t> bytes);

// An uncompressed 24- or 32-bit BMP. A 32-bit one has alpha only when its
// header gives the bit fields 00FF0000, 0000FF00, 000000FF and an alpha mask
// FF000000; otherwise its fourth byte is unused and every pixel opaque.
TrueColourResult ReadTrueColourBmp(std::span<const std::uint8_t> bytes);

}  // namespace kelvo::cli
