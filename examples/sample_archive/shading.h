// Shading with ordered dithering: a brightness becomes a ramp step, mixed
// with its neighbour step in a fixed 4 x 4 pattern so that a smooth light
// reads as a few flat bands with a crisp dither between them.
#pragma once

#include <cstdint>

#include "examples/sample_archive/sample_palette.h"

namespace sample {

// t from 0 (darkest) to 1 maps onto the steps from `dark` to `light`.
std::uint8_t Shade(Ramp ramp, int dark, int light, double t, int x, int y);

// A repeatable pseudo-random value in [0, 1) for a point and a seed.
double Noise(int x, int y, std::uint32_t seed);
// Smooth noise in [0, 1): value noise over a grid `cell` pixels wide.
double SmoothNoise(double x, double y, double cell, std::uint32_t seed);

}  // namespace sample
