/*
 * Makes three palettes of different character: one reduced from a rendered picture, one regular
 * and one random. For the first, a scene is rendered to 8-bit pixels, which are then partitioned
 * into boxes whose mean colours become the entries. The other two are filled in directly. Nothing
 * is read from disk, and entries are initialised in the order blue, green, red, zero.
 */
#include "bench_palettes.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace kelvo::bench {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

std::uint8_t Channel(double v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}

// A sky gradient over grass, a sun, and three lit spheres: the soft ramps
// and few hues of real artwork.
std::vector<Rgb> RenderScene(int size) {
  struct Sphere {
    double x, y, radius, r, g, b;
  };
  const Sphere spheres[] = {{0.30, 0.62, 0.16, 0.85, 0.20, 0.15},
                            {0.62, 0.70, 0.20, 0.20, 0.45, 0.85},
                            {0.82, 0.45, 0.10, 0.95, 0.80, 0.25}};
  // Direction to the light, close to unit length. y grows downwards, so negative x and y put it at
  // the upper left, and positive z points to the viewer.
  const double lx = -0.5, ly = -0.6, lz = 0.62;
  std::vector<Rgb> pixels;
  pixels.reserve(static_cast<std::size_t>(size) * size);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const double x = (px + 0.5) / size, y = (py + 0.5) / size;
      double r, g, b;
      if (y < 0.55) {
        r = 0.35 + 0.4 * y;
        g = 0.55 + 0.35 * y;
        b = 0.95 - 0.2 * y;
        const double sun = std::hypot(x - 0.15, y - 0.15);
        if (sun < 0.12) r = g = 1.0 - sun, b = 0.7;
      } else {
        const double t = (y - 0.55) / 0.45;
        r = 0.25 - 0.1 * t + 0.05 * std::sin(x * 40);
        g = 0.55 - 0.25 * t;
        b = 0.15;
      }
      // Later spheres overwrite earlier ones where they overlap.
      for (const Sphere& s : spheres) {
        const double dx = (x - s.x) / s.radius, dy = (y - s.y) / s.radius;
        const double d2 = dx * dx + dy * dy;
        if (d2 >= 1.0) continue;
        const double dz = std::sqrt(1.0 - d2);
        const double lambert = std::max(0.0, dx * lx + dy * ly + dz * lz);
        // The high power keeps the highlight near the middle: at the centre the base is 0.962 and
        // the shine about 0.21.
        const double shine = std::pow(std::max(0.0, dz * 0.9 + lambert * 0.1), 40.0);
        r = s.r * (0.15 + 0.85 * lambert) + shine;
        g = s.g * (0.15 + 0.85 * lambert) + shine;
        b = s.b * (0.15 + 0.85 * lambert) + shine;
      }
      pixels.push_back({Channel(r), Channel(g), Channel(b)});
    }
  }
  return pixels;
}

// Median cut: split the box with the widest channel range at its median
// until there are 256 boxes; each box gives its mean colour.
Palette MedianCut(std::vector<Rgb> pixels) {
  struct Box {
    std::size_t begin, end;
  };
  auto range = [&](const Box& box, int channel) {
    std::uint8_t lo = 255, hi = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      const std::uint8_t v = channel == 0 ? pixels[i].r : channel == 1 ? pixels[i].g : pixels[i].b;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return hi - lo;
  };
  // Boxes are half-open ranges that together cover the pixels without overlap; splitting reorders
  // pixels only inside the chosen box.
  std::vector<Box> boxes{{0, pixels.size()}};
  while (boxes.size() < 256) {
    int bestBox = -1, bestChannel = 0, bestRange = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      for (int c = 0; c < 3; ++c) {
        const int r = range(boxes[i], c);
        // Strictly greater, so a box of one colour is not chosen and ties go to the earlier box
        // and channel.
        if (r > bestRange) bestBox = static_cast<int>(i), bestChannel = c, bestRange = r;
      }
    }
    // With no box left to split, the remaining entries stay zero.
    if (bestBox < 0) break;
    // A copy, because its slot is overwritten below while box.end is still needed.
    const Box box = boxes[bestBox];
    const auto key = [bestChannel](const Rgb& p) {
      return bestChannel == 0 ? p.r : bestChannel == 1 ? p.g : p.b;
    };
    // A chosen box has at least two pixels, so neither half is empty and the mean below does not
    // divide by zero. A box from 10 to 13 splits at 11.
    const std::size_t mid = box.begin + (box.end - box.begin) / 2;
    std::nth_element(pixels.begin() + box.begin, pixels.begin() + mid, pixels.begin() + box.end,
                     [&](const Rgb& a, const Rgb& b) { return key(a) < key(b); });
    boxes[bestBox] = {box.begin, mid};
    boxes.push_back({mid, box.end});
  }
  Palette palette{};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    double r = 0, g = 0, b = 0;
    const double n = static_cast<double>(boxes[i].end - boxes[i].begin);
    for (std::size_t p = boxes[i].begin; p < boxes[i].end; ++p) {
      r += pixels[p].r, g += pixels[p].g, b += pixels[p].b;
    }
    palette[i] = {static_cast<std::uint8_t>(b / n + 0.5), static_cast<std::uint8_t>(g / n + 0.5),
                  static_cast<std::uint8_t>(r / n + 0.5), 0};
  }
  return palette;
}

// Entry 36r + 6g + b holds the cube colour, filling 0 to 215; 40 greys take the rest.
Palette CubeWithGreys() {
  Palette palette{};
  int i = 0;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        palette[i++] = {static_cast<std::uint8_t>(b * 51), static_cast<std::uint8_t>(g * 51),
                        static_cast<std::uint8_t>(r * 51), 0};
      }
    }
  }
  for (int n = 0; i < 256; ++i, ++n) {
    // n runs from 0 to 39, giving 0, 6, 13 and so on up to 255. Only the end greys, black and
    // white, repeat cube entries.
    const auto grey = static_cast<std::uint8_t>(n * 255 / 39);
    palette[i] = {grey, grey, grey, 0};
  }
  return palette;
}

Palette RandomColours() {
  // The fixed seed gives the same colours on every run with the same standard library.
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> channel(0, 255);
  Palette palette{};
  for (KELVOCOLOR& c : palette) {
    c = {static_cast<std::uint8_t>(channel(rng)), static_cast<std::uint8_t>(channel(rng)),
         static_cast<std::uint8_t>(channel(rng)), 0};
  }
  return palette;
}

}  // namespace

// Each call renders and quantises afresh, rescanning the boxes for every split, so it belongs
// outside timed code.
std::vector<NamedPalette> BenchPalettes() {
  return {{"scene", MedianCut(RenderScene(256))},
          {"cube", CubeWithGreys()},
          {"random", RandomColours()}};
}

}  // namespace kelvo::bench
