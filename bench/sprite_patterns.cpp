/*
 * Builds a test picture by scoring each pixel, taking the score at the wanted percentile as a
 * threshold, and giving pixels below it the value 0 and the others a nonzero one.
 */
#include "sprite_patterns.h"

#include <algorithm>
#include <cmath>

namespace kelvo::bench {

Sprite MakeSprite(int width, int height, int transparentPercent) {
  // Distance from the centre, rippled: the least "inside" pixels become
  // transparent, a border and holes as real artwork has them.
  std::vector<double> inside;
  inside.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5) / width - 0.5, dy = (y + 0.5) / height - 0.5;
      inside.push_back(-std::sqrt(dx * dx + dy * dy) + 0.08 * std::sin(x * 0.9) * std::cos(y * 0.7));
    }
  }
  // nth_element reorders its range, so it gets a copy; the scores themselves must stay in row
  // order for the index arithmetic below.
  std::vector<double> sorted = inside;
  const auto cut = static_cast<std::ptrdiff_t>(sorted.size() * static_cast<std::size_t>(transparentPercent) / 100);
  std::nth_element(sorted.begin(), sorted.begin() + cut, sorted.end());
  // With 100 pixels at 30 percent, cut is 30 and the 31st smallest score is the first to stay
  // opaque. At 100 percent cut equals the size, so a value above every score makes all pixels
  // transparent.
  const double threshold = cut < static_cast<std::ptrdiff_t>(sorted.size()) ? sorted[static_cast<std::size_t>(cut)] : 1e9;

  Sprite s{width, height, 0, {}, 0};
  s.pixels.reserve(inside.size());
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const bool opaque = inside[i] >= threshold;
    const int x = static_cast<int>(i % static_cast<std::size_t>(width));
    const int y = static_cast<int>(i / static_cast<std::size_t>(width));
    // The remainder gives 1 to 250, so no opaque pixel can equal the key 0.
    s.pixels.push_back(opaque ? static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 250) : 0);
    s.opaquePixels += opaque ? 1 : 0;
  }
  return s;
}

}  // namespace kelvo::bench
