// Greyscale: each colour becomes the palette entry nearest to its point on
// the ramp from one palette entry (dark) to another (light).
#include <algorithm>
#include <array>

#include "kelvo/color/mix.h"
#include "kelvo/color/nearest_color.h"
#include "kelvo/color/rop_index.h"
#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"

extern "C" {

void TblGrayScale(const KELVOCOLOR* palette, uint8_t* tbl, int16_t first, int32_t last,
                  uint8_t dark, uint8_t light) {
  using namespace kelvo::color;
  if (tbl == nullptr) return kelvo::Fail(KELVO_ERR_INVALID_HANDLE, "TblGrayScale");
  // Entries outside the palette and the TBL do not exist.
  const int from = std::max<int>(first, 0);
  const int to = std::min<int>(last, 255);
  if (from > to) return;

  const RedIndex index(palette);
  const KELVOCOLOR& lo = palette[dark];
  const KELVOCOLOR& hi = palette[light];
  std::array<Target, 256> targets;
  std::array<std::uint8_t, 256> starts;
  const int count = to - from + 1;
  for (int n = 0; n < count; ++n) {
    const KELVOCOLOR& c = palette[from + n];
    // Luminance in percent, green weighing four, red two and blue one.
    const std::int32_t lum = ((4 * c.green + 2 * c.red + c.blue) * 100) / 1785;
    targets[n] = {MixChannel(lo.red, hi.red, lum), MixChannel(lo.green, hi.green, lum),
                  MixChannel(lo.blue, hi.blue, lum)};
    starts[n] = lum >= 50 ? light : dark;
  }
  FindNearestMany(index, palette, std::span(targets).first(count),
                  std::span(starts).first(count), tbl + from);
}

void GrayScaleRop(const KELVOCOLOR* palette, uint8_t* table, uint8_t first, uint8_t last,
                  uint8_t dark, uint8_t light) {
  if (table == nullptr) return kelvo::Fail(KELVO_ERR_ROP_NOT_CREATED, "GrayScaleRop");
  std::array<std::uint8_t, kelvo::color::kTblSize> tbl;
  TblInit(tbl.data());
  TblGrayScale(palette, tbl.data(), first, last, dark, light);
  RopFromTbl(table, tbl.data(), first, last);
}

}  // extern "C"
