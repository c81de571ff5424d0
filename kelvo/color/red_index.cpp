/*
 * Builds the red index in two passes over the palette: the first counts listed entries per red
 * value to find where each red starts, the second drops each entry into its place.
 */
#include "kelvo/color/red_index.h"

#include <algorithm>

namespace kelvo::color {

namespace {
constexpr bool IsListed(int i) { return i != 8 && i != 9 && i != 246 && i != 247; }
}  // namespace

RedIndex::RedIndex(const KELVOCOLOR* palette) {
  // Counting sort by red keeps equal reds in palette order.
  std::array<int, 257> count{};
  // Counting one slot up makes the running sum exclusive: reds 0, 0 and 5 give start[0] = 0,
  // start[1] to start[5] = 2 and start[6] = 3.
  for (int i = 0; i < 256; ++i) {
    if (IsListed(i)) ++count[palette[i].red + 1];
  }
  for (int r = 1; r <= 256; ++r) count[r] += count[r - 1];
  for (int r = 0; r <= 256; ++r) start[r] = static_cast<std::int16_t>(count[r]);
  for (int i = 0; i < static_cast<int>(startWide.size()); ++i) {
    startWide[i] = start[std::clamp(i - kWideBias, 0, 256)];
  }

  std::array<int, 256> next{};
  for (int r = 0; r < 256; ++r) next[r] = count[r];
  for (int i = 0; i < 256; ++i) {
    if (!IsListed(i)) continue;
    const KELVOCOLOR& c = palette[i];
    const int pos = next[c.red]++;
    red[pos] = c.red;
    green[pos] = c.green;
    blue[pos] = c.blue;
    narrowRed[pos] = c.red;
    narrowGreen[pos] = c.green;
    narrowBlue[pos] = c.blue;
    index[pos] = static_cast<std::uint8_t>(i);
  }
}

}  // namespace kelvo::color
