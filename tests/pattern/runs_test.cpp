// Runs made from rows 64 pixels at a time, against the rule applied pixel by
// pixel, at every width around the 64-pixel steps and at many key densities.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kelvo/pattern/runs.h"

namespace kelvo::testing {
namespace {

// A run is some skipped pixels followed by some copied ones, and a key pixel after a copied one
// starts the next run. With key 0, {5, 0, 0, 7} gives (0, 1) and (2, 1).
std::vector<std::uint32_t> ReferenceRuns(const std::vector<std::uint8_t>& row, int key) {
  std::vector<std::uint32_t> runs;
  std::uint32_t skipped = 0, copied = 0;
  for (const std::uint8_t pixel : row) {
    if (pixel == key) {
      if (copied > 0) {
        runs.push_back(pattern::RunWord(skipped, copied));
        skipped = copied = 0;
      }
      ++skipped;
    } else {
      ++copied;
    }
  }
  // The last run is pushed even when it copies nothing: a row of 5 key pixels gives (5, 0).
  runs.push_back(pattern::RunWord(skipped, copied));
  return runs;
}

TEST(MakeRowRuns, MatchesThePixelByPixelRule) {
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    std::mt19937 random(seed);
    // 400 seeds try each width from 1 to 200 twice, crossing 64, 128 and 192.
    const auto width = static_cast<std::uint32_t>(1 + seed % 200);
    const int percentKeyed = static_cast<int>(random() % 101);
    const int key = static_cast<int>(random() % 3);
    std::vector<std::uint8_t> row(width);
    for (std::uint8_t& pixel : row) {
      // Keys are 0 to 2 and other pixels 3 to 7, so no pixel matches the key by accident.
      pixel = static_cast<int>(random() % 100) < percentKeyed ? static_cast<std::uint8_t>(key)
                                                              : static_cast<std::uint8_t>(3 + random() % 5);
    }
    std::vector<std::uint32_t> runs(pattern::RowRunCapacity(width));
    runs.resize(pattern::MakeRowRuns(row.data(), width, key, runs.data()));
    ASSERT_EQ(runs, ReferenceRuns(row, key)) << "seed " << seed << ", width " << width;
  }
}

TEST(MakeRowRuns, KeyOutsideTheIndicesMatchesNothing) {
  const std::vector<std::uint8_t> row(70, 0);
  // Cut to eight bits, 256 would become 0 and match the whole row.
  for (const int key : {-1, 256}) {
    std::uint32_t runs[36];
    ASSERT_EQ(pattern::MakeRowRuns(row.data(), 70, key, runs), 1u);
    EXPECT_EQ(runs[0], pattern::RunWord(0, 70));
  }
}

}  // namespace
}  // namespace kelvo::testing
