// The translucent ROP: each (source, destination) pair becomes the palette
// entry nearest to their mix at the given opacity.
#include <array>

#include "kelvo/color/mix.h"
#include "kelvo/color/nearest_color.h"
#include "kelvo/color/rop_index.h"
#include "kelvo/core/parallel.h"
#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"

namespace kelvo::color {
namespace {

void BuildTranslucentRow(const RedIndex& index, const KELVOCOLOR* palette, std::uint8_t* row,
                         int source, std::int32_t opacity) {
  const KELVOCOLOR& s = palette[source];
  std::array<Target, 256> targets;
  std::array<std::uint8_t, 256> starts;
  for (int d = 0; d < 256; ++d) {
    const KELVOCOLOR& dst = palette[d];
    targets[d] = {MixChannel(dst.red, s.red, opacity), MixChannel(dst.green, s.green, opacity),
                  MixChannel(dst.blue, s.blue, opacity)};
    // The nearer end of the mix is the better first guess.
    starts[d] = static_cast<std::uint8_t>(opacity >= 50 ? source : d);
  }
  FindNearestMany(index, palette, targets, starts, row);
}

}  // namespace
}  // namespace kelvo::color

extern "C" void TranslucentRop(const KELVOCOLOR* palette, uint8_t* table, uint8_t first,
                               uint8_t last, int32_t opacity) {
  using namespace kelvo::color;
  if (table == nullptr) return kelvo::Fail(KELVO_ERR_ROP_NOT_CREATED, "TranslucentRop");
  if (opacity == 100) {
    for (int s = first; s <= last; ++s) VisibleRop(table, static_cast<uint8_t>(s));
    return;
  }
  if (opacity == 0) {
    for (int s = first; s <= last; ++s) TransparentRop(table, static_cast<uint8_t>(s));
    return;
  }
  const RedIndex index(palette);
  // Below this many rows another thread costs more than it saves.
  constexpr int kRowsPerThread = 8;
  kelvo::ForEachInParallel(first, last, kRowsPerThread, [&](int s) {
    BuildTranslucentRow(index, palette, table + RopIndex(s, 0), s, opacity);
  });
}
