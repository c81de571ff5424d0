/*
 * Builds the rocket on one 32 x 60 canvas, part by part, with dithered ramp steps for most
 * surfaces. Where parts overlap the later one wins, so the window must follow the hull, and the
 * front fin both hull and nozzle. The window, front fin and flame have row numbers of their own
 * and do not follow a change to the body constants.
 */
#include <algorithm>
#include <cmath>

#include "examples/sample_archive/artwork.h"
#include "examples/sample_archive/shading.h"

namespace sample {
namespace {

// Halfway between columns 15 and 16, so the 32 columns mirror evenly about it.
constexpr double kAxis = 15.5;
constexpr int kNoseTop = 2;
constexpr int kBodyTop = 16;
constexpr int kBodyBottom = 42;
constexpr double kBodyHalf = 6.5;

// Brightness across a cylinder lit from the upper left: 0 at the shadowed
// right edge, 1 a little left of the axis.
double AcrossCylinder(double x, double half) {
  const double n = std::clamp((x - kAxis) / half, -1.0, 1.0);
  // Peaks at n = -0.35 with 0.985; the left edge, n = -1, gets 0.465, and the right edge comes to
  // -0.365, clamped to 0.
  return std::clamp(0.95 - 0.9 * std::abs(n + 0.35) - 0.1 * n, 0.0, 1.0);
}

double HalfWidthAt(int y) {
  if (y < kNoseTop) return 0;
  // The + 1 gives the tip row a half width of about 1.5, four columns, and lets row 15 reach the
  // full 6.5, so the nose meets the body without a step.
  if (y < kBodyTop) return kBodyHalf * std::pow((y - kNoseTop + 1.0) / (kBodyTop - kNoseTop), 0.55);
  if (y <= kBodyBottom) return kBodyHalf;
  return 0;
}

void DrawHull(PixelCanvas& canvas) {
  for (int y = kNoseTop; y <= kBodyBottom; ++y) {
    const double half = HalfWidthAt(y);
    for (int x = 0; x < 32; ++x) {
      if (std::abs(x - kAxis) > half) continue;
      const double t = AcrossCylinder(x, half);
      const bool painted = y < kBodyTop || (y >= 34 && y <= 36);
      canvas.Set(x, y,
                 painted ? Shade(Ramp::Red, 2, 13, t, x, y) : Shade(Ramp::Steel, 3, 15, t, x, y));
    }
  }
}

void DrawWindow(PixelCanvas& canvas) {
  constexpr double cx = 15.5, cy = 24.5;
  for (int y = 19; y <= 30; ++y) {
    for (int x = 9; x <= 22; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d > 4.6) continue;
      if (d > 3.4) {
        canvas.Set(x, y, Shade(Ramp::Gold, 3, 11, 0.5 - (x - cx + y - cy) / 9.0, x, y));
      } else {
        canvas.Set(x, y, Shade(Ramp::Sky, 3, 12, 0.8 - (x - cx + y - cy + 4) / 10.0, x, y));
      }
    }
  }
  canvas.Set(14, 22, kWhite);
  canvas.Set(13, 23, RampIndex(Ramp::Sky, 15));
}

// A swept fin on each side: column `out` pixels from the body runs from
// 30 + 1.6 out down to 44 + 0.8 out.
void DrawSideFins(PixelCanvas& canvas) {
  // The hull's outermost columns are 9 and 22, so out = 1 lands right beside them in columns 8 and
  // 23.
  const int leftEdge = static_cast<int>(kAxis - kBodyHalf);
  const int rightEdge = static_cast<int>(kAxis + kBodyHalf);
  for (int out = 1; out <= 7; ++out) {
    const int left = leftEdge - out, right = rightEdge + out;
    // For out = 1 this covers rows 32 to 44, for out = 7 rows 42 to 49.
    for (int y = static_cast<int>(std::ceil(30 + out * 1.6)); y <= 44 + out * 0.8; ++y) {
      canvas.Set(left, y, Shade(Ramp::Red, 4, 12, 0.8 - out * 0.06, left, y));
      canvas.Set(right, y, Shade(Ramp::Red, 1, 8, 0.55 - out * 0.06, right, y));
    }
  }
}

// The fin that faces us, seen edge on.
void DrawFrontFin(PixelCanvas& canvas) {
  for (int y = 37; y <= 50; ++y) {
    canvas.Set(15, y, RampIndex(Ramp::Red, y < 39 ? 12 : 10));
    canvas.Set(16, y, RampIndex(Ramp::Red, y < 39 ? 8 : 5));
  }
}

void DrawNozzle(PixelCanvas& canvas) {
  for (int y = kBodyBottom + 1; y <= 46; ++y) {
    const double half = 3.5 + (y - kBodyBottom) * 0.5;
    for (int x = 0; x < 32; ++x) {
      if (std::abs(x - kAxis) > half) continue;
      canvas.Set(x, y, Shade(Ramp::Grey, 2, 9, AcrossCylinder(x, half), x, y));
    }
  }
}

// The flame is drawn after the outline: fire has no dark rim.
void DrawFlame(PixelCanvas& canvas) {
  for (int y = 47; y < 60; ++y) {
    const double along = (y - 47) / 13.0;
    // Shrinks from 5 in the top row to about 1.2 in the last and never reaches 0, which the
    // division below relies on.
    const double half = 4.5 * (1 - along * along) + 0.5;
    for (int x = 0; x < 32; ++x) {
      const double across = std::abs(x - kAxis) / half;
      // Halving y gives rows 48 and 49, and each pair after them, the same noise, so the ragged
      // edge moves in two-row steps.
      const double flicker = 0.25 * Noise(x, y / 2, 7);
      if (across > 1.0 - flicker * along) continue;
      const double heat = 1.15 - 0.7 * across - 0.6 * along + flicker;
      canvas.Set(x, y, Shade(Ramp::Fire, 2, 10, heat, x, y));
    }
  }
}

}  // namespace

PixelCanvas DrawRocket() {
  PixelCanvas canvas(32, 60);
  DrawSideFins(canvas);
  DrawHull(canvas);
  DrawWindow(canvas);
  DrawNozzle(canvas);
  DrawFrontFin(canvas);
  canvas.Outline(RampIndex(Ramp::Grey, 0));
  DrawFlame(canvas);
  return canvas;
}

}  // namespace sample
