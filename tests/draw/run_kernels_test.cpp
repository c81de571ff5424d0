// The whole-run steps of the copy, mirrored copy, fill and ROP blitters, for
// every run length that takes a different path: exact bytes inside the run,
// none outside.
#include "kelvo/draw/run_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "draw/run_rows.h"
#include "kelvo/pattern/runs.h"

namespace kelvo::draw {
namespace {

constexpr std::size_t kGuard = 80;
constexpr std::uint8_t kGuardByte = 0xA5;

std::vector<std::uint8_t> Pixels(std::size_t n, unsigned seed) {
  std::vector<std::uint8_t> p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(seed + 37 * i + (i >> 3));
  return p;
}

// A run of n bytes placed at an odd offset inside guard bytes, so unaligned
// blocks and stores past either end would show.
struct GuardedRow {
  explicit GuardedRow(std::size_t n, unsigned seed) : bytes(n + 2 * kGuard + 1, kGuardByte) {
    const std::vector<std::uint8_t> p = Pixels(n, seed);
    std::copy(p.begin(), p.end(), bytes.begin() + kGuard + 1);
  }
  std::uint8_t* run() { return bytes.data() + kGuard + 1; }
  void ExpectGuardsUntouched(std::size_t n) const {
    for (std::size_t i = 0; i <= kGuard; ++i) ASSERT_EQ(bytes[i], kGuardByte) << "before, n " << n;
    for (std::size_t i = kGuard + 1 + n; i < bytes.size(); ++i) {
      ASSERT_EQ(bytes[i], kGuardByte) << "after, n " << n;
    }
  }
  std::vector<std::uint8_t> bytes;
};

TEST(RunKernels, CopiesCopyExactlyTheRun) {
  std::vector<void (*)(std::uint8_t*, const std::uint8_t*, std::size_t)> copies = {CopyRunInline};
  if (HasMaskedCopy()) copies.push_back(CopyRunMasked);
  for (auto copy : copies) {
    for (std::size_t n = 0; n <= 300; ++n) {
      const std::vector<std::uint8_t> source = Pixels(n, 3);
      GuardedRow row(n, 200);
      copy(row.run(), source.data(), n);
      ASSERT_TRUE(std::equal(source.begin(), source.end(), row.run())) << "n " << n;
      row.ExpectGuardsUntouched(n);
    }
  }
}

// The masked copy lines its stores up with the destination's cache lines
// on long runs: every offset from a line start takes another head.
TEST(RunKernels, MaskedCopyIsExactAtEveryDestinationOffset) {
  if (!HasMaskedCopy()) GTEST_SKIP() << "no masked stores on this processor";
  for (const std::size_t n : {64u, 65u, 192u, 193u, 255u, 256u, 257u, 320u, 700u}) {
    const std::vector<std::uint8_t> source = Pixels(n, 9);
    for (std::size_t offset = 0; offset < 64; ++offset) {
      std::vector<std::uint8_t> bytes(n + 2 * kGuard + 64, kGuardByte);
      auto* line = reinterpret_cast<std::uint8_t*>(
          (reinterpret_cast<std::uintptr_t>(bytes.data()) + kGuard + 63) & ~std::uintptr_t{63});
      CopyRunMasked(line + offset, source.data(), n);
      ASSERT_TRUE(std::equal(source.begin(), source.end(), line + offset))
          << "n " << n << " offset " << offset;
      const auto first = static_cast<std::size_t>(line + offset - bytes.data());
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i >= first && i < first + n) continue;
        ASSERT_EQ(bytes[i], kGuardByte) << "n " << n << " offset " << offset << " byte " << i;
      }
    }
  }
}

// Whole rows copied by the masked walk, which takes narrower blocks for
// patterns of at most 16 and at most 32 columns: each width on either side
// of those edges, rows of one run, of ragged runs and of none, bottom row
// first, at every destination offset within a line; only the copied pixels
// change, and they are the pattern's.
TEST(RunKernels, MaskedRowWalkCopiesExactlyTheOpaquePixels) {
  if (!HasMaskedCopy()) GTEST_SKIP() << "no masked stores on this processor";
  struct Case {
    std::uint32_t width;
    int percentKeyed;
  };
  const Case cases[] = {{1, 0},   {7, 40},  {15, 30}, {16, 0},  {16, 50}, {17, 0},  {17, 25}, {25, 20},
                        {31, 60}, {32, 0},  {32, 35}, {33, 0},  {33, 45}, {64, 30}, {65, 0},  {200, 20},
                        {40, 100}};
  constexpr std::int32_t kRows = 9;
  constexpr std::ptrdiff_t kDstStep = 300;
  for (const Case& c : cases) {
    std::mt19937 random(c.width * 101 + static_cast<std::uint32_t>(c.percentKeyed));
    const std::size_t pitch = pattern::PlainPitch(c.width) + 4 * pattern::RowRunCapacity(c.width);
    std::vector<std::uint8_t> image(pitch * kRows, 0);
    std::vector<std::uint8_t> pixels(c.width * kRows);
    for (std::int32_t r = 0; r < kRows; ++r) {
      std::uint8_t* row = pixels.data() + r * c.width;
      for (std::uint32_t x = 0; x < c.width; ++x) {
        // Keyed pixels come in short blobs, so that runs are ragged.
        const bool blob = x > 0 && row[x - 1] == 0 && random() % 2 == 0;
        const bool keyed = blob || static_cast<int>(random() % 100) < c.percentKeyed;
        row[x] = keyed ? 0 : static_cast<std::uint8_t>(1 + random() % 255);
      }
      std::vector<std::uint32_t> runs(pattern::RowRunCapacity(c.width));
      runs.resize(pattern::MakeRowRuns(row, c.width, 0, runs.data()));
      pattern::WriteRowRuns(runs.data(), runs.size(), row, image.data() + r * pitch);
    }
    for (std::size_t offset = 0; offset < 64; ++offset) {
      std::vector<std::uint8_t> screen(kGuard + kDstStep * kRows + kGuard, kGuardByte);
      std::uint8_t* dst = screen.data() + kGuard + offset;
      // Bottom row first: the last row of the image is the top of the screen.
      CopyRowsMasked(image.data() + (kRows - 1) * pitch, -static_cast<std::ptrdiff_t>(pitch), dst, kDstStep,
                     kRows, static_cast<std::int32_t>(c.width));
      for (std::size_t i = 0; i < screen.size(); ++i) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(kGuard + offset);
        const std::ptrdiff_t y = at < 0 ? -1 : at / kDstStep;
        const std::ptrdiff_t x = at < 0 ? -1 : at % kDstStep;
        std::uint8_t expected = kGuardByte;
        if (y >= 0 && y < kRows && x < static_cast<std::ptrdiff_t>(c.width)) {
          const auto source = static_cast<std::size_t>(kRows - 1 - y) * c.width + static_cast<std::size_t>(x);
          const std::uint8_t p = pixels[source];
          if (p != 0) expected = p;
        }
        ASSERT_EQ(screen[i], expected)
            << "width " << c.width << " offset " << offset << " row " << y << " column " << x;
      }
    }
  }
}

// Rows of one width in the shapes the masked row copy tells apart: one run
// across the whole width (copied under one mask when the width is at most
// 64), and rows that start or end transparent or are ragged all along,
// mixed so that each kind follows each other.
std::vector<std::vector<testing::RunSpec>> RowsOfWidth(std::uint32_t width) {
  const auto pixels = [&](std::uint32_t n, unsigned seed) { return Pixels(n, seed); };
  std::vector<testing::RunSpec> ragged;
  for (std::uint32_t at = 0, i = 0; at < width; ++i) {
    const std::uint32_t skip = std::min(width - at, i % 3);
    const std::uint32_t copy = std::min(width - at - skip, 1 + (i * 5) % 7);
    ragged.push_back({skip, pixels(copy, i)});
    at += skip + copy;
  }
  std::vector<std::vector<testing::RunSpec>> rows = {{{0, pixels(width, 1)}}, ragged, {{0, pixels(width, 2)}}};
  if (width > 1) {
    rows.push_back({{1, pixels(width - 1, 3)}});
    rows.push_back({{0, pixels(width - 1, 4)}, {1, {}}});
    rows.push_back({{0, pixels(width, 5)}});
  }
  rows.push_back({{width, {}}});  // transparent all along
  return rows;
}

// The masked row copy, against the runs decoded one by one: rows walked
// bottom-up as the blitters do, exact pixels, transparent columns and the
// bytes between rows untouched.
TEST(RunKernels, MaskedRowCopyDrawsEveryRowsRuns) {
  if (!HasMaskedCopy()) GTEST_SKIP() << "no masked stores on this processor";
  for (const std::uint32_t width : {1u, 2u, 7u, 8u, 16u, 33u, 63u, 64u, 65u, 100u, 300u}) {
    const auto rows = RowsOfWidth(width);
    std::vector<std::vector<std::uint8_t>> encoded;
    std::size_t pitch = 4;
    for (const auto& runs : rows) {
      encoded.push_back(testing::EncodeRow(runs, 0x5A));
      pitch = std::max(pitch, encoded.back().size());
    }
    std::vector<std::uint8_t> source(pitch * rows.size(), 0x5A);
    for (std::size_t r = 0; r < rows.size(); ++r) std::copy(encoded[r].begin(), encoded[r].end(), &source[r * pitch]);
    const std::size_t dstPitch = width + 2 * kGuard;
    std::vector<std::uint8_t> screen(dstPitch * rows.size(), kGuardByte);
    std::vector<std::uint8_t> expected = screen;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Source row r lands r rows up from the bottom destination row.
      std::uint8_t* row = &expected[(rows.size() - 1 - r) * dstPitch + kGuard];
      std::uint32_t at = 0;
      for (const testing::RunSpec& run : rows[r]) {
        at += run.skip;
        std::copy(run.pixels.begin(), run.pixels.end(), row + at);
        at += static_cast<std::uint32_t>(run.pixels.size());
      }
    }
    CopyRowsMasked(source.data(), static_cast<std::ptrdiff_t>(pitch), &screen[(rows.size() - 1) * dstPitch + kGuard],
                   -static_cast<std::ptrdiff_t>(dstPitch), static_cast<std::int32_t>(rows.size()),
                   static_cast<std::int32_t>(width));
    for (std::size_t i = 0; i < screen.size(); ++i) {
      ASSERT_EQ(screen[i], expected[i]) << "width " << width << " row " << i / dstPitch << " byte "
                                        << static_cast<long>(i % dstPitch) - static_cast<long>(kGuard);
    }
  }
}

TEST(RunKernels, HalvingTakesEveryOtherPixelAndOnlyTheColumnsAsked) {
  for (std::size_t columns = 0; columns <= 80; ++columns) {
    // The byte before the first pixel and exactly the pixels up to the last
    // one shown, so a read past either would show under the sanitizer.
    const std::vector<std::uint8_t> source = Pixels(columns == 0 ? 1 : 2 * columns, 21);
    GuardedRow row(columns, 200);
    HalveRun(row.run(), source.data() + 1, columns);
    for (std::size_t j = 0; j < columns; ++j) {
      ASSERT_EQ(row.run()[j], source[1 + 2 * j]) << "columns " << columns << " column " << j;
    }
    row.ExpectGuardsUntouched(columns);
  }
}

TEST(RunKernels, DoublingWritesEachPixelTwiceAndOnlyTheColumnsAsked) {
  for (std::size_t columns = 0; columns <= 80; ++columns) {
    // Exactly the pixels the columns show, so a read past them would show under the sanitizer.
    const std::vector<std::uint8_t> source = Pixels((columns + 1) / 2, 21);
    GuardedRow row(columns, 99);
    DoubleRun(row.run(), source.data(), columns);
    GuardedRow mirrored(columns, 99);
    DoubleRunReversed(mirrored.run(), source.data(), columns);
    for (std::size_t j = 0; j < columns; ++j) {
      ASSERT_EQ(row.run()[j], source[j / 2]) << "columns " << columns << " column " << j;
      ASSERT_EQ(mirrored.run()[j], source[(columns - 1 - j) / 2])
          << "mirrored, columns " << columns << " column " << j;
    }
    row.ExpectGuardsUntouched(columns);
    mirrored.ExpectGuardsUntouched(columns);
  }
}

TEST(RunKernels, MirroredCopyReversesExactlyTheRun) {
  for (std::size_t n = 0; n <= 70; ++n) {
    const std::vector<std::uint8_t> source = Pixels(n, 5);
    GuardedRow row(n, 77);
    CopyRunReversed(row.run(), source.data(), n);
    ASSERT_TRUE(std::equal(source.rbegin(), source.rend(), row.run())) << "n " << n;
    row.ExpectGuardsUntouched(n);
  }
}

TEST(RunKernels, FillWritesExactlyTheBlock) {
  for (std::size_t n = 0; n <= 40; ++n) {
    GuardedRow row(n, 11);
    FillRun(row.run(), 0x3C, n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(row.run()[i], 0x3C) << "n " << n;
    row.ExpectGuardsUntouched(n);
  }
}

TEST(RunKernels, RopLooksEveryPairUpAndWritesOnlyTheRun) {
  std::vector<std::uint8_t> table(65536);
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<std::uint8_t>((i >> 8) * 7 + (i & 0xFF) * 13 + 1);
  }
  for (std::size_t n = 0; n <= 70; ++n) {
    const std::vector<std::uint8_t> source = Pixels(n, 9);
    GuardedRow row(n, 101);
    const std::vector<std::uint8_t> before(row.run(), row.run() + n);
    RopRun(row.run(), source.data(), n, table.data());
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(row.run()[i], table[source[i] * 256u + before[i]]) << "n " << n << " pixel " << i;
    }
    row.ExpectGuardsUntouched(n);
  }
}

}  // namespace
}  // namespace kelvo::draw
