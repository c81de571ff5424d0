/*
 * Turns brightness into palette indices and supplies the noise that roughens surfaces; results
 * depend on the arguments alone, so a redrawn picture comes out identical.
 */
#include "examples/sample_archive/shading.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

std::uint32_t Hash(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  v ^= v >> 16;
  return v;
}

double SmoothStep(double t) { return t * t * (3 - 2 * t); }

}  // namespace

std::uint8_t Shade(Ramp ramp, int dark, int light, double t, int x, int y) {
  // Thresholds run from 1/32 to 31/32. With dark 2, light 13 and t = 0.5 the level is 5.5, so half
  // the cells give step 7 and half step 8; at t = 1 the sum stays below 12, so the step never
  // passes light.
  const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
  const double level = std::clamp(t, 0.0, 1.0) * (light - dark);
  return RampIndex(ramp, dark + static_cast<int>(std::floor(level + threshold)));
}

double Noise(int x, int y, std::uint32_t seed) {
  const std::uint32_t h = Hash(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^
                               Hash(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77U));
  return (h & 0xFFFFFF) / 16777216.0;
}

double SmoothNoise(double x, double y, double cell, std::uint32_t seed) {
  const double gx = x / cell;
  const double gy = y / cell;
  // Floor, unlike a plain cast, also rounds negative coordinates down, which keeps the fractions
  // below in [0, 1).
  const int ix = static_cast<int>(std::floor(gx));
  const int iy = static_cast<int>(std::floor(gy));
  const double fx = SmoothStep(gx - ix);
  const double fy = SmoothStep(gy - iy);
  const double top = std::lerp(Noise(ix, iy, seed), Noise(ix + 1, iy, seed), fx);
  const double bottom = std::lerp(Noise(ix, iy + 1, seed), Noise(ix + 1, iy + 1, seed), fx);
  return std::lerp(top, bottom, fy);
}

}  // namespace sample
