#include "examples/sample_archive/sample_palette.h"

#include <algorithm>

namespace sample {
namespace {

struct Rgb {
  int red, green, blue;
};

// Each ramp runs from a cool shadow through its own colour to a warm light.
struct RampAnchors {
  Rgb dark, mid, light;
};

constexpr int kFirstRampIndex = 10;
constexpr int kStepsPerRamp = 16;
constexpr int kFireSteps = 11;

constexpr RampAnchors kAnchors[] = {
    {{20, 18, 30}, {110, 108, 122}, {240, 240, 234}},  // Grey
    {{40, 8, 24}, {190, 40, 44}, {255, 196, 168}},     // Red
    {{50, 16, 16}, {222, 112, 32}, {255, 228, 156}},   // Orange
    {{48, 28, 16}, {214, 162, 34}, {255, 250, 196}},   // Gold
    {{60, 30, 36}, {210, 140, 104}, {255, 232, 206}},  // Skin
    {{30, 16, 16}, {122, 74, 42}, {222, 184, 134}},    // Wood
    {{10, 36, 24}, {82, 160, 44}, {222, 250, 146}},    // Leaf
    {{8, 22, 28}, {32, 102, 74}, {152, 212, 156}},     // Forest
    {{10, 30, 62}, {62, 152, 212}, {212, 246, 255}},   // Sky
    {{12, 10, 52}, {44, 72, 192}, {172, 202, 255}},    // Blue
    {{22, 10, 42}, {112, 62, 162}, {232, 202, 255}},   // Violet
    {{42, 10, 32}, {202, 62, 132}, {255, 202, 232}},   // Pink
    {{52, 36, 26}, {192, 152, 102}, {255, 242, 204}},  // Sand
    {{16, 22, 36}, {92, 112, 142}, {226, 236, 246}},   // Steel
    {{84, 12, 12}, {255, 122, 22}, {255, 255, 204}},   // Fire
};

// The display keeps these 20 colours at both ends of a palette display's
// system palette; holding them here too makes the archive look the same
// whether or not the display merges them in.
constexpr Rgb kStaticColours[20] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

int FirstIndex(Ramp ramp) { return kFirstRampIndex + static_cast<int>(ramp) * kStepsPerRamp; }

int Lerp(int a, int b, int numerator, int denominator) {
  return a + (b - a) * numerator / denominator;
}

Rgb Shade(const RampAnchors& anchors, int step, int steps) {
  const int half = (steps - 1) / 2;
  const int last = steps - 1;
  const Rgb& from = step <= half ? anchors.dark : anchors.mid;
  const Rgb& to = step <= half ? anchors.mid : anchors.light;
  const int at = step <= half ? step : step - half;
  const int span = step <= half ? half : last - half;
  return {Lerp(from.red, to.red, at, span), Lerp(from.green, to.green, at, span),
          Lerp(from.blue, to.blue, at, span)};
}

KELVOCOLOR Entry(const Rgb& c) {
  return {static_cast<std::uint8_t>(c.blue), static_cast<std::uint8_t>(c.green),
          static_cast<std::uint8_t>(c.red), 0};
}

}  // namespace

int RampLength(Ramp ramp) { return ramp == Ramp::Fire ? kFireSteps : kStepsPerRamp; }

std::uint8_t RampIndex(Ramp ramp, int step) {
  return static_cast<std::uint8_t>(FirstIndex(ramp) + std::clamp(step, 0, RampLength(ramp) - 1));
}

std::array<KELVOCOLOR, 256> SamplePalette() {
  std::array<KELVOCOLOR, 256> palette{};
  for (int i = 0; i < 10; ++i) {
    palette[static_cast<std::size_t>(i)] = Entry(kStaticColours[i]);
    palette[static_cast<std::size_t>(246 + i)] = Entry(kStaticColours[10 + i]);
  }
  for (int r = 0; r <= static_cast<int>(Ramp::Fire); ++r) {
    const Ramp ramp = static_cast<Ramp>(r);
    const int steps = RampLength(ramp);
    for (int step = 0; step < steps; ++step) {
      palette[RampIndex(ramp, step)] = Entry(Shade(kAnchors[r], step, steps));
    }
  }
  palette[kKey] = Entry({255, 0, 255});
  return palette;
}

}  // namespace sample
