/*
 * Finds a near palette entry for each target colour by scanning a list ordered by red, inside a
 * window that shrinks as better entries turn up. FindNearestMany splits its input into runs:
 * targets within 0..255 go to a block search picked for the processor, and the rest go one at a
 * time to FindNearest. Both take a starting candidate per target, which sets the first window.
 */
#include "kelvo/color/nearest_color.h"

#include <algorithm>
#include <cstdlib>

namespace kelvo::color {

namespace {

// The cut to 16 bits changes nothing for targets in 0..255, but wraps beyond: a difference of
// 40000 becomes -25536.
std::int16_t Difference(std::int32_t channel, std::int32_t target) {
  return static_cast<std::int16_t>(std::abs(channel - target));
}

std::int16_t Largest(std::int16_t a, std::int16_t b, std::int16_t c) {
  return std::max(a, std::max(b, c));
}

// A window edge as a start[] subscript. Targets outside 0..255 (only an
// opacity outside 0..100 makes them) could otherwise reach past the table.
int Bucket(std::int32_t red) { return std::clamp(red, 0, 256); }

}  // namespace

// The result points into the index, so the index must outlive it. The wide start table is passed
// from its middle, so subscripts down to -kWideBias stay inside it.
SearchTables TablesOf(const RedIndex& index) {
  return {{index.red.data(), index.green.data(), index.blue.data()},
          {index.narrowRed.data(), index.narrowGreen.data(), index.narrowBlue.data()},
          index.index.data(),
          index.startWide.data() + RedIndex::kWideBias,
          RedIndex::kListed};
}

// An entry wins with a smaller sum of channel differences, but only if green and blue also stay
// within the best entry's largest difference. From a best of 10, 10, 10 an entry with green off by
// 11 is passed over even when its sum is 11. The starting candidate can therefore affect the
// answer.
std::uint8_t FindNearest(const RedIndex& index, const KELVOCOLOR* palette, Target target,
                         std::uint8_t startCandidate) {
  const KELVOCOLOR& first = palette[startCandidate];
  const std::int16_t firstRed = Difference(first.red, target.red);
  const std::int16_t firstGreen = Difference(first.green, target.green);
  const std::int16_t firstBlue = Difference(first.blue, target.blue);

  std::uint8_t best = startCandidate;
  auto bestSum = static_cast<std::int16_t>(firstRed + firstGreen + firstBlue);
  std::int16_t bound = Largest(firstRed, firstGreen, firstBlue);

  // For red 100 and a bound of 20 the scan runs from start[80] to start[120].
  int pos = index.start[Bucket(target.red - bound)];
  int end = index.start[Bucket(std::min(target.red + bound, 255))];
  // The end is inclusive, so the second test keeps pos inside the listed entries.
  for (; pos <= end && pos < RedIndex::kListed; ++pos) {
    const std::int16_t green = Difference(index.green[pos], target.green);
    if (green > bound) continue;
    const std::int16_t blue = Difference(index.blue[pos], target.blue);
    if (blue > bound) continue;
    const std::int16_t red = Difference(index.red[pos], target.red);
    const auto sum = static_cast<std::int16_t>(red + green + blue);
    // On a tie the earlier find stays, and with it the starting candidate.
    if (sum >= bestSum) continue;

    best = index.index[pos];
    bestSum = sum;
    if (sum == 0) break;
    bound = Largest(red, green, blue);
    // The window narrows; the scan never moves back.
    const int low = index.start[Bucket(target.red - bound + 1)];
    // One short of the new edge, because the loop's ++pos follows.
    if (low > pos) pos = low - 1;
    end = index.start[Bucket(std::min(target.red + bound, 256))];
  }
  return best;
}

namespace {

using SearchManyFunction = void (*)(const SearchTables&, const KELVOCOLOR*, const Target*,
                                    const std::uint8_t*, std::uint8_t*, std::size_t);

// Takes the widest instruction set the processor offers. Null means there is no block search, and
// FindNearestMany then uses FindNearest throughout.
SearchManyFunction ChooseSearch() {
#ifdef KELVO_X86_SEARCH
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw")) return SearchManyAvx512;
  return __builtin_cpu_supports("avx2") ? SearchManyAvx2 : SearchManySse2;
#else
  return nullptr;
#endif
}

bool InColourRange(const Target& t) {
  return t.red >= 0 && t.red <= 255 && t.green >= 0 && t.green <= 255 && t.blue >= 0 &&
         t.blue <= 255;
}

}  // namespace

// Needs a start and room for a result for each target.
void FindNearestMany(const RedIndex& index, const KELVOCOLOR* palette,
                     std::span<const Target> targets, std::span<const std::uint8_t> starts,
                     std::uint8_t* results) {
  // Chosen once, at the first call.
  static const SearchManyFunction searchMany = ChooseSearch();
  const SearchTables tables = TablesOf(index);
  const std::size_t count = targets.size();
  for (std::size_t i = 0; i < count;) {
    // Runs of ordinary targets go to the block search; a target outside the
    // colour range (only odd opacities make one) needs the 16-bit wrap.
    std::size_t end = i;
    while (end < count && InColourRange(targets[end]) && searchMany != nullptr) ++end;
    // With only the sixth of ten targets out of range, this handles five, FindNearest one, and the
    // next round the last four.
    if (end > i) searchMany(tables, palette, &targets[i], &starts[i], results + i, end - i);
    if (end < count) {
      results[end] = FindNearest(index, palette, targets[end], starts[end]);
      ++end;
    }
    i = end;
  }
}

}  // namespace kelvo::color
