// A picture's rows of runs written into memory that held anything before:
// every byte of every row up to the pitch is the row's runs or zero, and
// nothing past the picture's last row is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kelvo/pattern/picture_runs.h"
#include "kelvo/pattern/runs.h"

namespace kelvo::testing {
namespace {

constexpr std::uint8_t kKey = 0;
constexpr std::uint8_t kDirt = 0xCD;

// Rows of very different lengths: some all key (one word), some full of
// short runs, so that the pitch leaves tails from a word to far past 64 bytes.
std::vector<std::uint8_t> Pixels(std::uint32_t width, std::size_t rows, std::ptrdiff_t stride, std::mt19937& random) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * rows, kDirt);
  for (std::size_t r = 0; r < rows; ++r) {
    const int percentKeyed = r % 3 == 0 ? 100 : static_cast<int>(random() % 101);
    for (std::uint32_t x = 0; x < width; ++x) {
      pixels[r * static_cast<std::size_t>(stride) + x] =
          static_cast<int>(random() % 100) < percentKeyed ? kKey : static_cast<std::uint8_t>(1 + random() % 200);
    }
  }
  return pixels;
}

// Row by row: the runs MakeRowRuns makes, written by WriteRowRuns, zeros up to the pitch.
std::vector<std::uint8_t> ExpectedRows(const pattern::DibRows& picture, const pattern::RunLayout& layout) {
  std::vector<std::uint8_t> rows(picture.rows * layout.pitch, 0);
  for (std::size_t r = 0; r < picture.rows; ++r) {
    std::vector<std::uint32_t> runs(pattern::RowRunCapacity(picture.width));
    const std::int32_t key = layout.keyed ? picture.key : -1;
    const std::size_t count = pattern::MakeRowRuns(picture.Row(r), picture.width, key, runs.data());
    pattern::WriteRowRuns(runs.data(), count, picture.Row(r), rows.data() + r * layout.pitch);
  }
  return rows;
}

TEST(WritePictureRuns, EveryByteUpToEachRowsPitchIsItsRunsOrZero) {
  std::mt19937 random(11);
  for (const std::uint32_t width : {1u, 3u, 16u, 31u, 32u, 33u, 64u, 65u, 100u, 200u, 320u}) {
    for (const std::int32_t key : {std::int32_t{kKey}, std::int32_t{-1}}) {
      const std::size_t rows = 1 + random() % 12;
      const auto stride = static_cast<std::ptrdiff_t>(width + random() % 5);
      const std::vector<std::uint8_t> pixels = Pixels(width, rows, stride, random);
      const pattern::DibRows picture{pixels.data(), stride, width, rows, key};
      pattern::RunWords words(width, rows);
      std::size_t used = 0;
      pattern::RunLayout layout;
      ASSERT_TRUE(pattern::MakePictureRuns(picture, words, used, layout));
      const std::vector<std::uint8_t> expected = ExpectedRows(picture, layout);
      // Dirt before and after the picture's rows, as in a block shared with other pictures.
      constexpr std::size_t kMargin = 128;
      std::vector<std::uint8_t> block(expected.size() + 2 * kMargin, kDirt);
      const std::uint32_t* after = pattern::WritePictureRuns(picture, layout, words.words(), block.data() + kMargin);
      const std::string where = "width " + std::to_string(width) + ", key " + std::to_string(key);
      EXPECT_EQ(after, words.words() + used) << where;
      EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + kMargin, block.end() - kMargin), expected) << where;
      EXPECT_TRUE(std::all_of(block.begin(), block.begin() + kMargin, [](std::uint8_t b) { return b == kDirt; }))
          << where;
      EXPECT_TRUE(std::all_of(block.end() - kMargin, block.end(), [](std::uint8_t b) { return b == kDirt; })) << where;
    }
  }
}

}  // namespace
}  // namespace kelvo::testing
