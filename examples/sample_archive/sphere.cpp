#include <algorithm>
#include <cmath>

#include "examples/sample_archive/artwork.h"
#include "examples/sample_archive/shading.h"

namespace sample {
namespace {

constexpr double kCentreX = 31.5;
constexpr double kCentreY = 30.5;
constexpr double kRadius = 29.0;

// Under the marble, a shadow of every other pixel lets the ground show through.
void DrawShadow(PixelCanvas& canvas) {
  for (int y = 60; y < 72; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double dx = (x - 34.0) / 26.0;
      const double dy = (y - 64.5) / 5.5;
      const double d = dx * dx + dy * dy;
      if (d > 1.0) continue;
      if ((x + y) % 2 == 0) canvas.Set(x, y, RampIndex(Ramp::Grey, d < 0.45 ? 1 : 3));
    }
  }
}

constexpr double kLight[3] = {-0.48, -0.62, 0.62};

// The marble's colour where its surface faces along the unit normal n.
std::uint8_t MarbleIndex(double nx, double ny, double nz, int x, int y) {
  const double diffuse = std::max(0.0, nx * kLight[0] + ny * kLight[1] + nz * kLight[2]);
  // The mirror direction of the light about the normal, seen from the front.
  const double reflectZ = 2 * diffuse * nz - kLight[2];
  const double specular = std::pow(std::max(0.0, reflectZ), 24);
  if (specular > 0.55) return kWhite;
  if (specular > 0.3) return RampIndex(Ramp::Sky, 14);
  // Light bounced up from the ground tints the lower right rim.
  const double bounce = std::max(0.0, 0.55 * nx + 0.7 * ny - 0.3 * nz);
  if (bounce > 0.58 && diffuse < 0.25) return Shade(Ramp::Violet, 4, 7, (bounce - 0.58) * 3, x, y);
  return Shade(Ramp::Blue, 1, 14, 0.08 + 0.9 * diffuse * diffuse, x, y);
}

}  // namespace

PixelCanvas DrawSphere() {
  PixelCanvas canvas(64, 72);
  DrawShadow(canvas);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double nx = (x - kCentreX) / kRadius;
      const double ny = (y - kCentreY) / kRadius;
      const double r2 = nx * nx + ny * ny;
      if (r2 <= 1.0) canvas.Set(x, y, MarbleIndex(nx, ny, std::sqrt(1.0 - r2), x, y));
    }
  }
  canvas.Outline(RampIndex(Ramp::Blue, 0));
  return canvas;
}

}  // namespace sample
