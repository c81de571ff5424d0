// The 1:1 ROP blitter's walk of whole rows against the pixel-by-pixel
// lookup: every run length up to 80 (each block size and tail), runs that
// meet, rows that end on a skip or on a copy, at every destination offset
// within a block; exact bytes in the runs, none elsewhere.
#include "kelvo/draw/rop_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/run_rows.h"

namespace kelvo::draw {
namespace {

using testing::EncodeRow;
using testing::RunSpec;

constexpr std::uint8_t kBackground = 0x5A;
constexpr std::ptrdiff_t kGuard = 64;

std::vector<std::uint8_t> Table() {
  std::vector<std::uint8_t> table(65536);
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<std::uint8_t>((i >> 8) * 7 + (i & 0xFF) * 13 + 1);
  }
  return table;
}

std::vector<std::uint8_t> Pixels(std::size_t n, unsigned seed) {
  std::vector<std::uint8_t> p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(seed + 29 * i + (i >> 2));
  return p;
}

std::int32_t WidthOf(const std::vector<RunSpec>& runs) {
  std::size_t width = 0;
  for (const RunSpec& run : runs) width += run.skip + run.pixels.size();
  return static_cast<std::int32_t>(width);
}

// Rows of one width: the row of runs of length n between others, as the
// first row, and its neighbours in the picture.
std::vector<std::vector<RunSpec>> Rows(std::uint32_t n) {
  const std::uint32_t other = n % 5 + 1;
  return {
      {{0, Pixels(n, 1)}, {1, Pixels(other, 2)}, {2, {}}},
      {{1, Pixels(other, 3)}, {0, Pixels(n, 4)}, {1, Pixels(1, 5)}},
      {{3, Pixels(n + other, 6)}, {0, {}}},
      {{n + other + 3, {}}},
  };
}

// What the walk must leave: each copied pixel looked up with the
// destination byte under it, the rest untouched.
void LookUp(std::uint8_t* row, const std::vector<RunSpec>& runs, const std::vector<std::uint8_t>& table) {
  std::size_t at = 0;
  for (const RunSpec& run : runs) {
    at += run.skip;
    for (const std::uint8_t s : run.pixels) {
      row[at] = table[s * 256u + row[at]];
      ++at;
    }
  }
}

TEST(RopWholeRows, MatchesThePixelByPixelLookup) {
  const std::vector<std::uint8_t> table = Table();
  for (std::uint32_t n = 1; n <= 80; ++n) {
    const std::vector<std::vector<RunSpec>> rows = Rows(n);
    const std::int32_t width = WidthOf(rows.front());
    // Source rows an odd number of bytes apart: a row may start anywhere.
    std::vector<std::vector<std::uint8_t>> encoded;
    std::size_t srcStep = 1;
    for (const auto& runs : rows) {
      ASSERT_EQ(WidthOf(runs), width);
      encoded.push_back(EncodeRow(runs, 0xC3));
      srcStep = std::max(srcStep, encoded.back().size() | 1);
    }
    std::vector<std::uint8_t> source(srcStep * rows.size(), 0xC3);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::copy(encoded[r].begin(), encoded[r].end(), source.begin() + static_cast<std::ptrdiff_t>(r * srcStep));
    }
    for (std::ptrdiff_t offset = 0; offset < 16; ++offset) {
      for (const bool upward : {false, true}) {
        SCOPED_TRACE("n " + std::to_string(n) + " offset " + std::to_string(offset) +
                     (upward ? " upward" : " downward"));
        // Destination rows a pitch apart with guards between them; drawn
        // from the last row upwards as the blitters do, or downwards.
        const std::ptrdiff_t pitch = width + kGuard;
        const auto height = static_cast<std::ptrdiff_t>(rows.size());
        std::vector<std::uint8_t> before(static_cast<std::size_t>(pitch * height + kGuard));
        for (std::size_t i = 0; i < before.size(); ++i) {
          before[i] = static_cast<std::uint8_t>(kBackground + 3 * i);
        }
        std::vector<std::uint8_t> expected = before;
        std::vector<std::uint8_t> drawn = before;
        const std::ptrdiff_t first = kGuard / 2 + offset + (upward ? (height - 1) * pitch : 0);
        const std::ptrdiff_t dstStep = upward ? -pitch : pitch;
        for (std::ptrdiff_t r = 0; r < height; ++r) {
          LookUp(expected.data() + first + r * dstStep, rows[static_cast<std::size_t>(r)], table);
        }
        RopWholeRows(source.data(), static_cast<std::ptrdiff_t>(srcStep), drawn.data() + first, dstStep,
                     static_cast<std::int32_t>(height), width, table.data());
        ASSERT_EQ(drawn, expected);
      }
    }
  }
}

}  // namespace
}  // namespace kelvo::draw
