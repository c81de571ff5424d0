// Mixing one channel value toward another by a percentage, in 32-bit
// arithmetic that wraps like the processor's multiply (the formula is kept
// for percentages outside 0..100, where the product may not fit).
#pragma once

#include <cstdint>

namespace kelvo::color {

constexpr std::int32_t MixChannel(std::int32_t from, std::int32_t toward, std::int32_t percent) {
  const auto product = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::int64_t>(toward - from) * percent));
  return from + product / 100;
}

}  // namespace kelvo::color
