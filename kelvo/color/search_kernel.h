// The nearest-colour search examining several list positions at a time.
//
// The outcome at a position depends only on the positions before it: the
// state (best sum, bound, window) changes only when a candidate is
// accepted. So a block of positions is tested against the current state at
// once, and the first position that passes is the one the one-at-a-time
// search would accept next; everything before it would have been passed over.
//
// Lane arithmetic is 16-bit without the wrap-around of the one-at-a-time
// search, so callers hand in only targets inside 0..255, where nothing wraps.
// A search whose start candidate's sum is below 256 runs on byte lanes,
// twice as many per block: byte sums saturate at 255, which still compares
// right against a best sum that low, and the best sum only falls.
//
// This header is included by one file per instruction set, each compiled for
// that set, so it uses nothing but its own code and the intrinsics passed in
// through `Lanes`, keeping every instantiation private to its file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::color {

template <class Element>
struct ChannelArrays {
  const Element* red;
  const Element* green;
  const Element* blue;
};

// Views of the red index's arrays (see RedIndex).
struct SearchTables {
  ChannelArrays<std::int16_t> wide;
  ChannelArrays<std::uint8_t> narrow;
  const std::uint8_t* index;
  const std::int16_t* startAt;  // startAt[r] for r in -256..511
  int listed;
};

struct Target {
  std::int32_t red;
  std::int32_t green;
  std::int32_t blue;
};

template <class Lanes>
struct SearchKernel {
  static int Abs(int v) { return v < 0 ? -v : v; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }

  using Element = typename Lanes::Element;
  using Mask = typename Lanes::Mask;

  // Mask bits of lanes 0..lane, and of lanes lane..kWidth - 1.
  static Mask LanesUpTo(int lane) {
    const int bits = Lanes::kBitsPerLane * (Min(lane, Lanes::kWidth - 1) + 1);
    return bits == 64 ? ~Mask{0} : static_cast<Mask>((std::uint64_t{1} << bits) - 1);
  }
  static Mask LanesFrom(int lane) { return ~Mask{0} << (Lanes::kBitsPerLane * lane); }

  static const ChannelArrays<Element>& ChannelsOf(const SearchTables& t) {
    if constexpr (sizeof(Element) == 1) {
      return t.narrow;
    } else {
      return t.wide;
    }
  }

  static std::uint8_t Search(const SearchTables& t, const KELVOCOLOR* palette, Target target,
                             std::uint8_t startCandidate) {
    const KELVOCOLOR& first = palette[startCandidate];
    const int firstRed = Abs(first.red - target.red);
    const int firstGreen = Abs(first.green - target.green);
    const int firstBlue = Abs(first.blue - target.blue);
    int bestPos = -1;
    int bestSum = firstRed + firstGreen + firstBlue;
    int bound = Max(firstRed, Max(firstGreen, firstBlue));
    int pos = t.startAt[target.red - bound];
    int last = Min(t.startAt[Min(target.red + bound, 255)], t.listed - 1);

    const auto red = Lanes::Splat(target.red);
    const auto green = Lanes::Splat(target.green);
    const auto blue = Lanes::Splat(target.blue);
    auto boundLanes = Lanes::Splat(bound);
    auto sumLanes = Lanes::Splat(bestSum);
    const ChannelArrays<Element>& channels = ChannelsOf(t);
    alignas(64) Element sums[Lanes::kWidth];
    alignas(64) Element farthest[Lanes::kWidth];
    while (pos <= last) {
      // One block's differences serve every state change inside it.
      const int base = pos;
      const auto dRed = Lanes::AbsDiff(Lanes::Load(channels.red + base), red);
      const auto dGreen = Lanes::AbsDiff(Lanes::Load(channels.green + base), green);
      const auto dBlue = Lanes::AbsDiff(Lanes::Load(channels.blue + base), blue);
      const auto sum = Lanes::Add(Lanes::Add(dRed, dGreen), dBlue);
      const auto nearer = Lanes::Max(dGreen, dBlue);
      Mask passed = Lanes::Passing(nearer, sum, boundLanes, sumLanes) & LanesUpTo(last - base);
      pos = base + Lanes::kWidth;
      if (passed == 0) continue;
      Lanes::Store(sums, sum);
      Lanes::Store(farthest, Lanes::Max(nearer, dRed));
      do {
        const int lane = Lanes::FirstLane(passed);
        bestPos = base + lane;
        bestSum = sums[lane];
        if (bestSum == 0) break;
        bound = farthest[lane];
        boundLanes = Lanes::Splat(bound);
        sumLanes = Lanes::Splat(bestSum);
        last = Min(t.startAt[target.red + bound], t.listed - 1);
        pos = Max(bestPos + 1, t.startAt[target.red - bound + 1]);
        if (pos > last || pos >= base + Lanes::kWidth) break;
        passed = Lanes::Passing(nearer, sum, boundLanes, sumLanes) & LanesFrom(pos - base) &
                 LanesUpTo(last - base);
        pos = base + Lanes::kWidth;
      } while (passed != 0);
      if (bestSum == 0) break;
    }
    return bestPos < 0 ? startCandidate : t.index[bestPos];
  }
};

template <class WideLanes, class NarrowLanes>
void SearchManyOn(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                  const std::uint8_t* starts, std::uint8_t* results, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const KELVOCOLOR& first = palette[starts[i]];
    const Target& target = targets[i];
    const int firstSum = SearchKernel<WideLanes>::Abs(first.red - target.red) +
                         SearchKernel<WideLanes>::Abs(first.green - target.green) +
                         SearchKernel<WideLanes>::Abs(first.blue - target.blue);
    results[i] = firstSum < 256 ? SearchKernel<NarrowLanes>::Search(t, palette, target, starts[i])
                                : SearchKernel<WideLanes>::Search(t, palette, target, starts[i]);
  }
}

// One entry per instruction set.
void SearchManySse2(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                    const std::uint8_t* starts, std::uint8_t* results, std::size_t count);
void SearchManyAvx2(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                    const std::uint8_t* starts, std::uint8_t* results, std::size_t count);
void SearchManyAvx512(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                      const std::uint8_t* starts, std::uint8_t* results, std::size_t count);

}  // namespace kelvo::color
