/*
 * Paints the picture by formula, layer over layer from the sky down to the cottage, each one
 * overwriting what lies beneath. The mountains, hills and meadow each have a function giving the
 * top row for a column, and are filled from there to the bottom edge, so the next layer has no
 * gaps to hide. Noise with fixed seeds varies the outlines and textures, and Shade turns a
 * brightness into an index within part of a colour ramp.
 */
#include <algorithm>
#include <cmath>

#include "examples/sample_archive/artwork.h"
#include "examples/sample_archive/shading.h"

namespace sample {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 120;
constexpr double kSunX = 262, kSunY = 24, kSunRadius = 10;

// Smooth noise along a line, four octaves, in [0, 1).
double Fractal(double x, double cell, std::uint32_t seed) {
  double sum = 0, weight = 0, amplitude = 1;
  for (int octave = 0; octave < 4; ++octave) {
    sum += amplitude * SmoothNoise(x, 0, cell, seed + static_cast<std::uint32_t>(octave));
    weight += amplitude;
    amplitude *= 0.5;
    cell *= 0.5;
  }
  // The weights add up to 1 + 0.5 + 0.25 + 0.125 = 1.875; dividing by them brings the sum back to
  // the range of a single octave.
  return sum / weight;
}

// Folds the noise about its middle to make sharp ridges. Noise of 0.5 gives ridged = 1 and row 26,
// the highest peak; noise near 0 or 1 gives row 78. Smaller rows are higher up.
double MountainTop(double x) {
  const double ridged = 1 - std::abs(2 * Fractal(x, 70, 100) - 1);
  return 78 - 52 * ridged * ridged;
}
// Stays within rows 71 to 85, while the meadow's top below stays within 89 to 103.
double HillTop(double x) { return 78 + 14 * (Fractal(x, 45, 200) - 0.5); }
double MeadowTop(double x) { return 96 + 4 * std::sin(x / 29) + 6 * (Fractal(x, 60, 300) - 0.5); }

// An ellipse around (96, 109), spanning columns 34 to 158 and rows 102 to 116.
bool InLake(int x, int y) {
  const double dx = (x - 96) / 62.0, dy = (y - 109) / 7.0;
  return dx * dx + dy * dy <= 1;
}

void DrawSun(PixelCanvas& canvas) {
  // The fixed window has to contain the disc and its shimmer: 16 pixels around (262, 24) reach
  // columns 246 to 278 and rows 8 to 40.
  for (int y = 0; y < 50; ++y) {
    for (int x = 230; x < 295; ++x) {
      const double d = std::hypot(x - kSunX, y - kSunY);
      if (d <= kSunRadius) {
        canvas.Set(x, y, Shade(Ramp::Fire, 6, 10, 1.2 - d / kSunRadius * 0.7, x, y));
      } else if (d <= kSunRadius + 3 && (x + y) % 2 == 0) {
        canvas.Set(x, y, RampIndex(Ramp::Gold, 13));  // a shimmer around the disc
      } else if (d <= kSunRadius + 6 && x % 4 == 0 && y % 4 == 0) {
        canvas.Set(x, y, RampIndex(Ramp::Gold, 11));
      }
    }
  }
}

struct Puff {
  double x, y, r;
};

void DrawCloud(PixelCanvas& canvas, const Puff* puffs, int count) {
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Gathers the extent of the puffs that cover this pixel; a top still at 1e9 means that none
      // does. The bottom is cut at 0.6 of the radius to flatten the cloud: the puff at row 19 with
      // radius 10 spans rows 9 to 25, not 29.
      double top = 1e9, bottom = -1e9;
      for (int i = 0; i < count; ++i) {
        const Puff& p = puffs[i];
        if (std::hypot(x - p.x, y - p.y) > p.r) continue;
        top = std::min(top, p.y - p.r);
        bottom = std::max(bottom, p.y + p.r * 0.6);
      }
      if (top > 1e8 || y > bottom) continue;
      // Fades from 1.05 at the top towards 0.25 at the base; the + 1 keeps the divisor above zero.
      const double t = 1.05 - (y - top) / (bottom - top + 1) * 0.8;
      canvas.Set(x, y, Shade(Ramp::Steel, 8, 15, t, x, y));
    }
  }
}

void DrawClouds(PixelCanvas& canvas) {
  constexpr Puff kWest[] = {{40, 24, 7}, {52, 19, 10}, {66, 22, 8}, {78, 25, 5}};
  constexpr Puff kMiddle[] = {{150, 12, 5}, {160, 9, 7}, {171, 12, 5}};
  constexpr Puff kEast[] = {{196, 40, 5}, {206, 35, 8}, {219, 38, 6}};
  DrawCloud(canvas, kWest, 4);
  DrawCloud(canvas, kMiddle, 3);
  DrawCloud(canvas, kEast, 3);
}

// Faces turned to the sun (on the right) are lit; snow lies on the peaks.
void DrawMountains(PixelCanvas& canvas) {
  for (int x = 0; x < kWidth; ++x) {
    const double top = MountainTop(x);
    for (int y = static_cast<int>(std::ceil(top)); y < kHeight; ++y) {
      const double depth = y - top;
      const double sx = x - depth * 0.7;  // slopes run down and away from the ridge
      // Rows grow downwards, so a positive slope means that the ridge falls to the right, towards
      // the sun.
      const double slope = MountainTop(sx + 1.5) - MountainTop(sx - 1.5);
      const double lit = slope > 0.4 ? 0.35 : 0.0;
      // Brightens lower rows until the cap at row 74, where 44 / 110 reaches 0.4.
      const double haze = std::min(0.4, (y - 30) / 110.0);
      // Only ridges above row 52 carry snow, and higher ones carry more: a top at row 32 adds (52
      // - 32) * 0.25 = 5 rows to the uneven 4 to 8.
      const bool snow = top < 52 && depth < 4 + 4 * SmoothNoise(x, y, 3, 41) + (52 - top) * 0.25;
      if (snow) {
        canvas.Set(x, y, Shade(Ramp::Steel, 9, 15, 0.3 + lit * 2, x, y));
      } else {
        canvas.Set(x, y, Shade(Ramp::Violet, 3, 10, 0.1 + lit + haze, x, y));
      }
    }
  }
}

void DrawPine(PixelCanvas& canvas, int x, int baseY, int height) {
  for (int row = 0; row < height; ++row) {
    const int y = baseY - height + row;
    // Widens from 0.5 at the tip to just under 4.1 at the bottom, so testing dx from -4 to 4 is
    // enough.
    const double half = 0.5 + row * 3.6 / height;
    for (int dx = -4; dx <= 4; ++dx) {
      if (std::abs(dx) > half) continue;
      const double t = dx < 0 ? 0.3 : 0.75;  // lit on the sun's side
      canvas.Set(x + dx, y, Shade(Ramp::Forest, 1, 6, t + 0.2 * Noise(x + dx, y, 51), x + dx, y));
    }
  }
  canvas.Set(x, baseY, RampIndex(Ramp::Wood, 2));
}

void DrawHills(PixelCanvas& canvas) {
  for (int x = 0; x < kWidth; ++x) {
    const double top = HillTop(x);
    const double slope = HillTop(x + 2) - HillTop(x - 2);
    for (int y = static_cast<int>(std::ceil(top)); y < kHeight; ++y) {
      const double t = 0.55 + 0.12 * slope - (y - top) / 40;
      canvas.Set(x, y, Shade(Ramp::Forest, 3, 10, t, x, y));
    }
  }
  // The step is at least 4, so the loop ends; with noise below 1, gaps are 4 to 8 columns and
  // heights 8 to 15.
  for (int x = 3; x < kWidth; x += 4 + static_cast<int>(5 * Noise(x, 0, 61))) {
    const int height = 8 + static_cast<int>(8 * Noise(x, 1, 61));
    // The base sits three rows inside the hill, so the trunk does not float above a slope.
    DrawPine(canvas, x, static_cast<int>(HillTop(x)) + 3, height);
  }
}

void DrawMeadow(PixelCanvas& canvas) {
  for (int x = 0; x < kWidth; ++x) {
    const double top = MeadowTop(x);
    for (int y = static_cast<int>(std::ceil(top)); y < kHeight; ++y) {
      if (InLake(x, y)) {
        // Integer division gives six neighbouring columns the same noise, which makes the glints
        // short horizontal dashes.
        const double shimmer = Noise(x / 6, y, 71) < 0.25 ? 0.35 : 0.0;
        canvas.Set(x, y, Shade(Ramp::Sky, 4, 13, 0.25 + (y - 102) / 30.0 + shimmer, x, y));
      } else if (InLake(x, y - 1) || InLake(x, y + 1) || InLake(x - 2, y) || InLake(x + 2, y)) {
        canvas.Set(x, y, Shade(Ramp::Sand, 5, 11, 0.5, x, y));  // the shore
      } else {
        // Halving y makes each blade two rows high.
        const double blades = Noise(x, y / 2, 81);
        const double t = 0.85 - (y - top) / 50 + 0.3 * (blades - 0.5);
        // A rare blade is a flower instead.
        if (blades > 0.985) {
          canvas.Set(x, y, RampIndex(Ramp::Pink, 12));
        } else if (blades < 0.012) {
          canvas.Set(x, y, RampIndex(Ramp::Gold, 14));
        } else {
          canvas.Set(x, y, Shade(Ramp::Leaf, 4, 13, t, x, y));
        }
      }
    }
  }
}

// A cottage of planks under a red gable roof, its right end lit by the sun.
constexpr int kCottageLeft = 214, kCottageRight = 238, kEaves = 96, kGround = 108;
// Row kEaves belongs to both walls and roof, and the roof is drawn later and covers it.
constexpr int kRoofTop = 84, kRidgeX = 226;

void DrawWalls(PixelCanvas& canvas) {
  for (int y = kEaves; y <= kGround; ++y) {
    const bool plankEdge = (y - kEaves) % 3 == 0;
    for (int x = kCottageLeft; x <= kCottageRight; ++x) {
      const double t = x > 232 ? 0.8 : plankEdge ? 0.55 : 0.45;
      canvas.Set(x, y, Shade(Ramp::Sand, 6, 12, t, x, y));
    }
  }
  // The door and window overwrite the planks, so they have to come after them.
  for (int y = 101; y <= kGround; ++y) {
    canvas.Set(220, y, RampIndex(Ramp::Wood, 3));  // the door
    canvas.Set(221, y, RampIndex(Ramp::Wood, 5));
  }
  // A lit window: four panes in a wooden frame.
  for (int y = 98; y <= 104; ++y) {
    for (int x = 227; x <= 233; ++x) {
      // Frame lines at both edges and the middle of a 7 x 7 square leave four panes of 2 x 2.
      const bool frame = x == 227 || x == 233 || x == 230 || y == 98 || y == 104 || y == 101;
      canvas.Set(x, y, frame ? RampIndex(Ramp::Wood, 2) : RampIndex(Ramp::Gold, y < 101 ? 14 : 12));
    }
  }
}

void DrawRoof(PixelCanvas& canvas) {
  for (int y = kRoofTop; y <= kEaves; ++y) {
    // At the eaves the reach is 96 - 84 + 2 = 14, so the roof spans columns 212 to 240 and
    // overhangs the walls by two on each side.
    const int reach = y - kRoofTop + 2;
    for (int x = kRidgeX - reach; x <= kRidgeX + reach; ++x) {
      canvas.Set(x, y, Shade(Ramp::Red, 3, 10, x < kRidgeX ? 0.35 : 0.8, x, y));
    }
  }
  // The roof starts at row 88 in column 232 and at row 89 in column 233, so the chimney's foot
  // overlaps it without a gap.
  for (int y = 82; y < 90; ++y) {
    canvas.Set(232, y, RampIndex(Ramp::Grey, 5));  // the chimney
    canvas.Set(233, y, RampIndex(Ramp::Grey, 8));
  }
}

// Smoke drifts away from the chimney in thinning puffs.
void DrawSmoke(PixelCanvas& canvas) {
  constexpr Puff kSmoke[] = {{233, 78, 2.2}, {236, 73, 2.6}, {240, 67, 2.4}, {245, 62, 2}};
  for (const Puff& puff : kSmoke) {
    for (int y = static_cast<int>(puff.y - 3); y <= puff.y + 3; ++y) {
      for (int x = static_cast<int>(puff.x - 3); x <= puff.x + 3; ++x) {
        // The checkerboard test leaves every other pixel as it was, so the background shows
        // through the smoke.
        if ((x + y) % 2 == 0 && std::hypot(x - puff.x, y - puff.y) <= puff.r) {
          canvas.Set(x, y, RampIndex(Ramp::Grey, 13));
        }
      }
    }
  }
}

}  // namespace

PixelCanvas DrawLandscape() {
  PixelCanvas canvas(kWidth, kHeight);
  // The order of the calls is the depth order, and swapping two can hide a layer: the mountains
  // fill down to the last row and would cover hills drawn before them. No call fills the open sky,
  // which keeps the canvas's initial value.
  DrawSun(canvas);
  DrawClouds(canvas);
  DrawMountains(canvas);
  DrawHills(canvas);
  DrawMeadow(canvas);
  DrawWalls(canvas);
  DrawRoof(canvas);
  DrawSmoke(canvas);
  return canvas;
}

}  // namespace sample
