#include "sheet_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvo::bench {
namespace {

std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 13);
}

double Unit(std::uint32_t h) { return static_cast<double>(h % 10000) / 10000.0; }

struct Blob {
  double x, y, radius;
};

// A figure as a sheet's cell holds one: head, body and limbs as blobs of
// several sizes, placed off the cell's centre as cells are cut.
std::vector<Blob> Figure(int width, int height, std::uint32_t seed) {
  const double side = std::min(width, height);
  std::vector<Blob> blobs;
  const int count = 5 + static_cast<int>(Hash(seed, 0) % 6);
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    blobs.push_back({width * (0.2 + 0.6 * Unit(Hash(seed, 3 * k + 1))),
                     height * (0.15 + 0.7 * Unit(Hash(seed, 3 * k + 2))),
                     side * (0.07 + 0.2 * Unit(Hash(seed, 3 * k + 3)))});
  }
  return blobs;
}

// How deep a pixel lies inside the figure, in pixels (negative outside),
// the outline roughened by noise of about a pixel, as hand-drawn edges and
// anti-aliasing leave it.
double Inside(const std::vector<Blob>& figure, int x, int y, std::uint32_t seed) {
  double depth = -1e9;
  for (const Blob& b : figure) {
    const double dx = x + 0.5 - b.x, dy = y + 0.5 - b.y;
    depth = std::max(depth, b.radius - std::sqrt(dx * dx + dy * dy));
  }
  return depth + 1.5 * Unit(Hash(seed ^ static_cast<std::uint32_t>(x) * 977u, static_cast<std::uint32_t>(y)));
}

// Shaded in bands of depth, dithered: neighbouring pixels mostly differ.
std::uint8_t Shade(double inside, int x, int y) {
  const int band = static_cast<int>(std::max(inside, 0.0) * 3.0);
  return static_cast<std::uint8_t>(1 + (band + (x * 7 + y * 3) % 11) % 250);
}

}  // namespace

Sprite SheetCell(int width, int height, int transparentPercent, int seed, bool keyed) {
  const auto s = static_cast<std::uint32_t>(seed);
  const std::vector<Blob> figure = Figure(width, height, s);
  std::vector<double> inside;
  inside.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) inside.push_back(Inside(figure, x, y, s));
  }
  std::vector<double> sorted = inside;
  const std::size_t cut = sorted.size() * static_cast<std::size_t>(transparentPercent) / 100;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(cut), sorted.end());
  const double threshold = cut < sorted.size() ? sorted[cut] : 1e300;

  Sprite cell{width, height, keyed ? 0 : -1, {}, 0};
  cell.pixels.reserve(inside.size());
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const int x = static_cast<int>(i % static_cast<std::size_t>(width));
    const int y = static_cast<int>(i / static_cast<std::size_t>(width));
    const bool opaque = !keyed || inside[i] >= threshold;
    cell.pixels.push_back(opaque ? Shade(inside[i] - threshold, x, y) : 0);
    cell.opaquePixels += opaque ? 1 : 0;
  }
  return cell;
}

}  // namespace kelvo::bench
