// The red index: every palette entry but 8, 9, 246 and 247 (the entries a
// palette display keeps for itself), sorted by red, with the list position
// where each red value starts. Built afresh by each builder call.
#pragma once

#include <array>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::color {

struct RedIndex {
  static constexpr int kListed = 252;
  // Room past the last listed entry so that vector loads of a full block
  // (32 wide or 64 narrow lanes) starting at any listed position stay
  // inside the arrays.
  static constexpr int kPadded = 256 + 32;
  static constexpr int kNarrowPadded = 256 + 64;

  explicit RedIndex(const KELVOCOLOR* palette);

  // Listed entries by list position, one array per channel.
  alignas(64) std::array<std::int16_t, kPadded> red{};
  alignas(64) std::array<std::int16_t, kPadded> green{};
  alignas(64) std::array<std::int16_t, kPadded> blue{};
  // The same channels as bytes, for searches whose sums stay below 256.
  alignas(64) std::array<std::uint8_t, kNarrowPadded> narrowRed{};
  alignas(64) std::array<std::uint8_t, kNarrowPadded> narrowGreen{};
  alignas(64) std::array<std::uint8_t, kNarrowPadded> narrowBlue{};
  std::array<std::uint8_t, kPadded> index{};
  // start[r]: list position of the first listed entry with red >= r; start[256] = kListed.
  std::array<std::int16_t, 257> start{};
  // start[] extended to reds from -256 to 511 (at kWideBias), so that window
  // edges of targets inside 0..255 need no clamping.
  static constexpr int kWideBias = 256;
  std::array<std::int16_t, 768> startWide{};
};

}  // namespace kelvo::color
