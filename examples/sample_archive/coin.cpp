#include <algorithm>
#include <cmath>
#include <numbers>

#include "examples/sample_archive/artwork.h"
#include "examples/sample_archive/shading.h"

namespace sample {
namespace {

constexpr double kCentre = 11.5;

// Distance from the centre to a five-pointed star's edge in a direction.
double StarRadius(double angle) {
  constexpr double kPoint = 7.0, kNotch = 3.2;
  const double sector = 2 * std::numbers::pi / 5;
  double a = std::fmod(angle + std::numbers::pi / 2 + 10 * sector, sector);
  a = std::abs(a - sector / 2) / (sector / 2);
  return kNotch + (kPoint - kNotch) * a;
}

}  // namespace

PixelCanvas DrawCoin() {
  PixelCanvas canvas(24, 24);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const double dx = x - kCentre, dy = y - kCentre;
      const double d = std::hypot(dx, dy);
      if (d > 10.8) continue;
      // Facing the light (upper left) is +1, facing away -1.
      const double facing = d > 0 ? -(dx + dy) / (d * std::numbers::sqrt2) : 0;
      double t;
      if (d > 8.6) {
        t = 0.55 + 0.42 * facing;  // the raised rim
      } else if (d > 7.6) {
        t = 0.45 - 0.35 * facing;  // the rim's inner wall, lit on the far side
      } else if (const double star = StarRadius(std::atan2(dy, dx)); d <= star - 1) {
        t = 0.78;  // the embossed star's top
      } else if (d <= star) {
        t = 0.6 + 0.4 * facing;  // its bevel
      } else {
        t = 0.3 + 0.06 * facing;
      }
      canvas.Set(x, y, Shade(Ramp::Gold, 2, 15, t, x, y));
    }
  }
  canvas.Outline(RampIndex(Ramp::Wood, 1));
  // A glint on the rim.
  canvas.Set(6, 4, kWhite);
  canvas.Set(5, 5, RampIndex(Ramp::Gold, 15));
  canvas.Set(4, 7, RampIndex(Ramp::Gold, 15));
  return canvas;
}

}  // namespace sample
