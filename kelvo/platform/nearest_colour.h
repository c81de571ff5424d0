// The nearest entry of a colour table, for conversions into 8-bit pixels.
// Private to the display stand-in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace kelvo::platform::display {

// The entry of colours[0 .. count - 1] (0x00RRGGBB) at the smallest squared
// distance from rgb; ties keep the lower index, so a colour the table holds
// finds its own first index.
inline std::uint8_t NearestColourIndex(const std::array<std::uint32_t, 256>& colours, int count,
                                       std::uint32_t rgb) {
  const auto distance = [rgb](std::uint32_t entry) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
      const int d =
          static_cast<int>((entry >> shift) & 0xFFu) - static_cast<int>((rgb >> shift) & 0xFFu);
      sum += d * d;
    }
    return sum;
  };
  int best = 0;
  int bestDistance = distance(colours[0]);
  for (int i = 1; i < count && bestDistance != 0; ++i) {
    const int d = distance(colours[static_cast<std::size_t>(i)]);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// NearestColourIndex remembered per colour, since pictures repeat few
// colours many times. May throw std::bad_alloc; callers turn it into failure.
class CachedNearestColour {
 public:
  CachedNearestColour(const std::array<std::uint32_t, 256>& colours, int count)
      : colours_(colours), count_(count) {}
  std::uint8_t operator()(std::uint32_t rgb) {
    auto [entry, added] = found_.try_emplace(rgb, std::uint8_t{0});
    if (added) entry->second = NearestColourIndex(colours_, count_, rgb);
    return entry->second;
  }

 private:
  const std::array<std::uint32_t, 256>& colours_;
  int count_;
  std::unordered_map<std::uint32_t, std::uint8_t> found_;
};

}  // namespace kelvo::platform::display
