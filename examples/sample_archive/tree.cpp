/*
 * Paints a tree on a 48 x 64 canvas in layers: trunk, crown over its upper part, apples on the
 * crown, then grass. The grass asks the canvas what is already drawn, so it has to come after the
 * trunk, and the outline comes last to rim the finished shape. Noise with fixed seeds roughens
 * bark, leaves and grass the same way on each run.
 */
#include <algorithm>
#include <cmath>

#include "examples/sample_archive/artwork.h"
#include "examples/sample_archive/shading.h"

namespace sample {
namespace {

// A ball's centre and radius in pixels.
struct Blob {
  double x, y, r;
};

// The crown is a cluster of leafy balls.
constexpr Blob kCrown[] = {{24, 21, 15},  {12, 28, 10}, {36, 27, 10.5}, {17, 12, 9},
                           {31, 11, 9.5}, {24, 32, 10}, {8, 20, 6},     {40, 18, 6}};

constexpr double kLight[3] = {-0.55, -0.6, 0.58};

void DrawTrunk(PixelCanvas& canvas) {
  for (int y = 26; y <= 58; ++y) {
    // The foot widens from a half width of 2.8 at row 52 to 7 at row 58.
    const double flare = y > 52 ? (y - 52) * 0.7 : 0;
    const double half = 2.8 + flare;
    for (int x = 0; x < 48; ++x) {
      const double n = (x - 23.5) / half;
      if (std::abs(n) > 1) continue;
      // Stretching x and squeezing y makes the noise change quickly across the trunk and slowly
      // along it, which gives upright streaks of bark.
      const double bark = SmoothNoise(x * 3.0, y * 0.5, 2.5, 11) - 0.5;
      const double t = 0.75 - 0.6 * std::abs(n + 0.3) - 0.1 * n + 0.5 * bark;
      canvas.Set(x, y, Shade(Ramp::Wood, 1, 11, t, x, y));
    }
  }
}

void DrawCrown(PixelCanvas& canvas) {
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      double best = 0;
      double n[3] = {0, 0, 0};
      for (const Blob& b : kCrown) {
        const double dx = (x - b.x) / b.r, dy = (y - b.y) / b.r;
        // This is the square of the unit normal's z, hence the root below. It is relative to each
        // ball's own radius, so a small ball can win over a larger one near its centre.
        const double height = 1 - dx * dx - dy * dy;
        if (height > best) {
          best = height;
          n[0] = dx;
          n[1] = dy;
          n[2] = std::sqrt(height);
        }
      }
      // Leaves fringe the balls' edges rather than ending in a clean curve.
      if (best <= 0 || best < 0.12 * Noise(x, y, 3)) continue;
      const double diffuse = std::max(0.0, n[0] * kLight[0] + n[1] * kLight[1] + n[2] * kLight[2]);
      const double clumps = SmoothNoise(x, y, 2.6, 5) - 0.5;
      // Lightens the top and darkens the bottom: about +0.49 at row 0, nothing at row 22, -0.56 at
      // row 47.
      const double overall = (22.0 - y) / 45.0;
      canvas.Set(x, y,
                 Shade(Ramp::Leaf, 1, 13, 0.1 + 0.7 * diffuse + 0.6 * clumps + overall, x, y));
    }
  }
}

void DrawApples(PixelCanvas& canvas) {
  constexpr int kApples[][2] = {{14, 30}, {33, 22}, {26, 36}, {20, 18}, {38, 31}};
  for (const auto& a : kApples) {
    const int x = a[0], y = a[1];
    canvas.Set(x, y - 1, RampIndex(Ramp::Red, 8));
    canvas.Set(x - 1, y, RampIndex(Ramp::Red, 8));
    canvas.Set(x, y, RampIndex(Ramp::Red, 13));
    canvas.Set(x + 1, y, RampIndex(Ramp::Red, 7));
    canvas.Set(x, y + 1, RampIndex(Ramp::Red, 5));
    canvas.Set(x - 1, y + 1, RampIndex(Ramp::Red, 6));
    canvas.Set(x + 1, y + 1, RampIndex(Ramp::Red, 4));
    canvas.Set(x, y + 2, RampIndex(Ramp::Red, 3));
  }
}

void DrawGrass(PixelCanvas& canvas) {
  for (int x = 8; x < 40; ++x) {
    const double edge = std::abs(x - 23.5) / 16.0;
    // Near the middle this gives 5 to 8 rows; at the outer columns it can be 0, which draws no
    // blade.
    const int height = static_cast<int>(6 * (1 - edge * edge) + 3 * Noise(x, 0, 17));
    for (int i = 0; i < height; ++i) {
      // Blades grow up from row 62, leaving row 63 clear for the outline.
      const int y = 62 - i;
      // Higher up, drawn pixels are kept, so the grass stands behind the trunk, whose last row is
      // 58.
      if (!canvas.IsClear(x, y) && i > 1) continue;
      canvas.Set(x, y, Shade(Ramp::Leaf, 2, 10, 0.2 + i / 8.0 + 0.3 * Noise(x, y, 19), x, y));
    }
  }
}

}  // namespace

PixelCanvas DrawTree() {
  PixelCanvas canvas(48, 64);
  DrawTrunk(canvas);
  DrawCrown(canvas);
  DrawApples(canvas);
  DrawGrass(canvas);
  canvas.Outline(RampIndex(Ramp::Forest, 0));
  return canvas;
}

}  // namespace sample
