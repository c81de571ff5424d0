/*
 * Checks the palette search that finds a close colour by walking entries sorted by red inside a
 * window that narrows with each better match. Hand-made palettes pin down behaviour that a plain
 * nearest-colour search would not have: what ties do, which entries are reserved, and which better
 * entries are skipped. Random palettes then compare the search with a reference, and the batch and
 * vector versions with the one-by-one search, so the variants must agree even where the result is
 * not the closest colour.
 */
#include "kelvo/color/nearest_color.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "color/reference_search.h"
#include "support/palettes.h"

namespace kelvo::color {
namespace {

using testing::Palette;
using testing::Rgb;

// Builds the index anew for every call, so a test may change the palette between searches.
std::uint8_t Search(const Palette& palette, Target target, int start) {
  const RedIndex index(palette.data());
  return FindNearest(index, palette.data(), target, static_cast<std::uint8_t>(start));
}

TEST(RedIndexTest, ListsAllButTheReservedEntriesByRedThenIndex) {
  Palette palette = testing::UniformPalette(Rgb(200, 0, 0));
  palette[3] = Rgb(10, 0, 0);
  palette[8] = Rgb(5, 0, 0);  // reserved: never listed
  palette[100] = Rgb(10, 0, 0);
  palette[7] = Rgb(255, 0, 0);
  const RedIndex index(palette.data());
  EXPECT_EQ(index.index[0], 3);
  EXPECT_EQ(index.index[1], 100);
  EXPECT_EQ(index.index[2], 0);
  EXPECT_EQ(index.index[RedIndex::kListed - 1], 7);
  // start[r] is the first position whose red is at least r. Reds 0 to 10 give 0, and red 11 gives
  // 2 because the two entries of red 10 come before it. The extra slot 256 holds the end of the
  // list, so the end of a window can be looked up even for red 255.
  EXPECT_EQ(index.start[0], 0);
  EXPECT_EQ(index.start[10], 0);
  EXPECT_EQ(index.start[11], 2);
  EXPECT_EQ(index.start[255], RedIndex::kListed - 1);
  EXPECT_EQ(index.start[256], RedIndex::kListed);
}

TEST(NearestColorTest, TiesKeepTheStartCandidate) {
  Palette palette = testing::UniformPalette(Rgb(0, 0, 0));
  palette[40] = Rgb(100, 100, 110);
  palette[41] = Rgb(100, 110, 100);  // same sum, later
  // Both entries differ from the target by a sum of 10. Starting from 41, entry 40 is no
  // improvement; starting from black, 40 is met first since equal reds are ordered by index.
  EXPECT_EQ(Search(palette, {100, 100, 100}, 41), 41);
  EXPECT_EQ(Search(palette, {100, 100, 100}, 0), 40);
}

TEST(NearestColorTest, ReservedEntryWinsOnlyAsStartCandidate) {
  Palette palette = testing::UniformPalette(Rgb(0, 0, 0));
  palette[8] = Rgb(50, 60, 70);
  palette[30] = Rgb(52, 60, 70);
  // Entry 8 matches exactly but is not listed, so the search cannot reach it from another start.
  // From entry 0 the best listed one is 30, with a sum of 2.
  EXPECT_EQ(Search(palette, {50, 60, 70}, 8), 8);
  EXPECT_EQ(Search(palette, {50, 60, 70}, 0), 30);
}

TEST(NearestColorTest, FirstWindowIncludesTheEntryAtItsRedEnd) {
  // Start (108,108,108) is 8 away per channel; the entry of red 109 lies
  // beyond that bound in red but is the first entry at red >= 108, so it is
  // examined and, with a smaller sum, accepted.
  Palette palette = testing::UniformPalette(Rgb(0, 0, 0));
  palette[8] = Rgb(108, 108, 108);
  palette[60] = Rgb(109, 100, 100);
  // The sum falls from 24 for the start to 9 for entry 60.
  EXPECT_EQ(Search(palette, {100, 100, 100}, 8), 60);
}

TEST(NearestColorTest, NarrowedWindowSkipsTheRestOfAnAcceptedRed) {
  // After (90,95,100) is accepted the bound is 10, so the window restarts at
  // red 91 and the better (90,100,100) behind it is never examined.
  Palette palette = testing::UniformPalette(Rgb(0, 0, 0));
  palette[8] = Rgb(0, 0, 0);
  palette[20] = Rgb(90, 95, 100);
  palette[21] = Rgb(90, 100, 100);
  // Entry 20 has a sum of 15 and entry 21 one of 10, yet 20 is the required answer. A search that
  // looked at every entry would fail here.
  EXPECT_EQ(Search(palette, {100, 100, 100}, 8), 20);
}

TEST(NearestColorTest, GreenOrBlueBeyondTheBoundIsDroppedWhateverItsSum) {
  // Start (110,110,110): bound 10, sum 30. Entries 50 and 51 have sum 11
  // but one channel 11 away, so only entry 52 (sum 18) is accepted.
  Palette palette = testing::UniformPalette(Rgb(0, 0, 0));
  palette[8] = Rgb(110, 110, 110);
  palette[50] = Rgb(100, 111, 100);
  palette[51] = Rgb(100, 100, 111);
  palette[52] = Rgb(100, 109, 109);
  // A candidate must pass two tests: each of green and blue within the bound, and a smaller sum.
  // Entry 52 is 9 away in both, and its 18 is below 30.
  EXPECT_EQ(Search(palette, {100, 100, 100}, 8), 52);
}

TEST(NearestColorTest, MatchesAStepByStepTranscriptionOnManyPalettes) {
  // A fixed seed makes a failure repeatable; the message gives the palette seed, target and start
  // needed to replay it.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> channel(0, 255);
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    const Palette palette =
        seed % 2 ? testing::RandomPalette(seed) : testing::CoarsePalette(seed);
    const RedIndex index(palette.data());
    const testing::ReferenceSearch reference(palette.data());
    for (int n = 0; n < 400; ++n) {
      const Target t{channel(rng), channel(rng), channel(rng)};
      // Drawn from all 256 indices, so reserved entries also occur as starts.
      const int start = channel(rng);
      ASSERT_EQ(FindNearest(index, palette.data(), t, static_cast<std::uint8_t>(start)),
                reference(t.red, t.green, t.blue, start))
          << "seed " << seed << " target " << t.red << "," << t.green << "," << t.blue
          << " start " << start;
    }
  }
}

TEST(NearestColorTest, ManyAtOnceEqualsOneByOne) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> channel(0, 255);
  std::uniform_int_distribution<int> wide(-3000, 3000);
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    const Palette palette =
        seed % 2 ? testing::RandomPalette(seed) : testing::CoarsePalette(seed);
    const RedIndex index(palette.data());
    std::vector<Target> targets;
    std::vector<std::uint8_t> starts;
    for (int n = 0; n < 512; ++n) {
      // Mostly ordinary targets; some far outside the colour range.
      auto pick = [&] { return n % 8 == 7 ? wide(rng) : channel(rng); };
      // Braces evaluate the calls from left to right, so the random numbers go to red, green and
      // blue in a fixed order. One target in eight may lie outside 0..255, up to 3000 either way.
      targets.push_back({pick(), pick(), pick()});
      starts.push_back(static_cast<std::uint8_t>(channel(rng)));
    }
    // Sized beforehand, because the batch search is handed a bare pointer and cannot grow the
    // vector.
    std::vector<std::uint8_t> results(targets.size());
    FindNearestMany(index, palette.data(), targets, starts, results.data());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      ASSERT_EQ(results[i], FindNearest(index, palette.data(), targets[i], starts[i]))
          << "seed " << seed << " case " << i;
    }
  }
}

#if defined(__x86_64__)
TEST(NearestColorTest, EveryInstructionSetAgreesWithTheOneByOneSearch) {
  std::vector<void (*)(const SearchTables&, const KELVOCOLOR*, const Target*,
                       const std::uint8_t*, std::uint8_t*, std::size_t)>
      kernels{SearchManySse2};
  // SSE2 belongs to every x86-64 processor, so that kernel always runs. The wider ones are added
  // only if the processor has them, since calling them elsewhere would stop the test with an
  // illegal instruction.
  if (__builtin_cpu_supports("avx2")) kernels.push_back(SearchManyAvx2);
  if (__builtin_cpu_supports("avx512bw")) kernels.push_back(SearchManyAvx512);
  std::mt19937 rng(13);
  std::uniform_int_distribution<int> channel(0, 255);
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    const Palette palette =
        seed % 2 ? testing::RandomPalette(seed) : testing::CoarsePalette(seed);
    const RedIndex index(palette.data());
    const SearchTables tables = TablesOf(index);
    std::vector<Target> targets;
    std::vector<std::uint8_t> starts;
    // 500 is not a multiple of 8, 16, 32 or 64, so a kernel working in blocks of such a size also
    // has to handle a remainder: 500 = 7 * 64 + 52.
    for (int n = 0; n < 500; ++n) {
      targets.push_back({channel(rng), channel(rng), channel(rng)});
      starts.push_back(static_cast<std::uint8_t>(channel(rng)));
    }
    for (auto kernel : kernels) {
      // A fresh vector for each kernel, so that results left by the previous one cannot hide
      // entries it failed to write.
      std::vector<std::uint8_t> results(targets.size());
      kernel(tables, palette.data(), targets.data(), starts.data(), results.data(),
             results.size());
      for (std::size_t i = 0; i < targets.size(); ++i) {
        ASSERT_EQ(results[i], FindNearest(index, palette.data(), targets[i], starts[i]))
            << "seed " << seed << " case " << i;
      }
    }
  }
}
#endif

}  // namespace
}  // namespace kelvo::color
