// The five operations: what each writes on the columns the pattern covers.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "draw/row_draw.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {
namespace {

constexpr std::uint8_t kBackground = 0xEE;

// Each row of the operation table: the same operation in the six mappings.
constexpr std::array<PATBLITTER, 6> kCopies = {BlitCopy,         BlitCopyMirror,
                                               BlitCopyScale,    BlitCopyScaleMirror,
                                               BlitCopyScaleDot, BlitCopyScaleDotMirror};
// Index m selects the same mapping in all four arrays, so kRops[m], kStipples[m] and kShades[m]
// can be checked against kCopies[m]. Entries 0 and 1 must stay the unscaled pair, because
// MappingSetup and RowWidth decide on m < 2.
constexpr std::array<PATBLITTER, 6> kRops = {BlitRop,         BlitRopMirror,
                                             BlitRopScale,    BlitRopScaleMirror,
                                             BlitRopScaleDot, BlitRopScaleDotMirror};
constexpr std::array<PATBLITTER, 6> kStipples = {BlitStipple,         BlitStippleMirror,
                                                 BlitStippleScale,    BlitStippleScaleMirror,
                                                 BlitStippleScaleDot, BlitStippleScaleDotMirror};
constexpr std::array<PATBLITTER, 6> kShades = {BlitShade,         BlitShadeMirror,
                                               BlitShadeScale,    BlitShadeScaleMirror,
                                               BlitShadeScaleDot, BlitShadeScaleDotMirror};

// Nine source columns: skips at both ends and in the middle, indices 0 and 255 included.
const std::vector<RunSpec> kRuns = {{1, {9, 200, 7}}, {2, {0, 255}}, {1, {}}};

// 1:1 for the first two mappings, enlarged otherwise.
RowSetup MappingSetup(std::size_t mapping, const std::uint8_t* table) {
  RowSetup setup;
  // 384 / 256 enlarges by one and a half, so block widths vary: source columns 0, 1, 2 and 3 start
  // at 0, 1, 3 and 4, giving blocks of one, two and one columns.
  setup.scaleX = mapping < 2 ? 256 : 384;
  setup.clipLeft = 1;
  setup.clipRight = 1;
  setup.table = table;
  return setup;
}

// Values climb from 10 in steps of 3, reaching 46 at 13 columns, and none equals a pixel of kRuns
// (9, 200, 7, 0, 255). A column that a copy wrote therefore differs from the ramp, which is how
// the silhouette test finds it.
std::vector<std::uint8_t> Ramp(std::size_t size) {
  std::vector<std::uint8_t> row(size);
  for (std::size_t i = 0; i < size; ++i) row[i] = static_cast<std::uint8_t>(10 + 3 * i);
  return row;
}

// The skips and pixels of kRuns add up to 1 + 3 + 2 + 2 + 1 = 9 columns. At 384 that is 9 * 384 /
// 256 = 13.5, cut to 13.
std::size_t RowWidth(std::size_t mapping) { return mapping < 2 ? 9 : 13; }

TEST(BlitOperations, RopThroughTheIdentityTableEqualsCopy) {
  std::vector<std::uint8_t> rop(65536);
  RopInit(rop.data());
  for (std::size_t m = 0; m < 6; ++m) {
    const std::vector<std::uint8_t> before = Ramp(RowWidth(m));
    const std::vector<std::uint8_t> copied = DrawRow(kCopies[m], kRuns, MappingSetup(m, nullptr), before);
    // Without this check the next comparison would also hold if both blitters drew nothing.
    EXPECT_NE(copied, before);
    EXPECT_EQ(DrawRow(kRops[m], kRuns, MappingSetup(m, rop.data()), before), copied) << m;
  }
}

TEST(BlitOperations, TransparentRopHidesItsIndex) {
  std::vector<std::uint8_t> rop(65536);
  RopInit(rop.data());
  // Transparency comes from the table alone: the entries for source 7 now give back the
  // destination, so the same blitters leave those columns at the background, whether a pixel
  // covers one column or a block of two.
  TransparentRop(rop.data(), 7);
  const std::vector<RunSpec> runs = {{0, {7, 3, 7, 4}}};
  RowSetup setup;
  setup.table = rop.data();
  EXPECT_EQ(DrawRow(BlitRop, runs, setup, std::vector<std::uint8_t>(4, kBackground)),
            (std::vector<std::uint8_t>{kBackground, 3, kBackground, 4}));
  setup.scaleX = 512;
  EXPECT_EQ(DrawRow(BlitRopScale, runs, setup, std::vector<std::uint8_t>(8, kBackground)),
            (std::vector<std::uint8_t>{kBackground, kBackground, 3, 3, kBackground, kBackground,
                                       4, 4}));
}

TEST(BlitOperations, EnlargedPixelsCombineWithEachColumnsOwnDestination) {
  std::vector<std::uint8_t> sum(65536);
  // The two bytes of the index are the two pixels being combined. A sum is symmetric, so the
  // result does not depend on which byte holds the destination; the cast keeps it modulo 256.
  for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = static_cast<std::uint8_t>((i >> 8) + i);
  std::array<std::uint8_t, 256> plusOne{};
  for (std::size_t i = 0; i < plusOne.size(); ++i) plusOne[i] = static_cast<std::uint8_t>(i + 1);
  const std::vector<RunSpec> runs = {{0, {1, 2}}};
  const std::vector<std::uint8_t> before = {10, 20, 30, 40};
  RowSetup setup;
  setup.scaleX = 512;
  setup.table = sum.data();
  // Source 1 covers columns 0 and 1, source 2 columns 2 and 3: 10 + 1, 20 + 1, 30 + 2, 40 + 2.
  // Computing one result per block and repeating it would give 11, 11, 32, 32.
  EXPECT_EQ(DrawRow(BlitRopScale, runs, setup, before), (std::vector<std::uint8_t>{11, 21, 32, 42}));
  setup.table = plusOne.data();
  // Shading looks up the destination only, so neither the source values 1 and 2 nor the mirroring
  // shows in the result.
  EXPECT_EQ(DrawRow(BlitShadeScaleMirror, runs, setup, before),
            (std::vector<std::uint8_t>{11, 21, 31, 41}));
}

TEST(BlitOperations, AColumnTwoRunsReachIsCombinedOnce) {
  std::vector<std::uint8_t> sum(65536);
  for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = static_cast<std::uint8_t>((i >> 8) + i);
  // At 180 the second run's first pixel lands on column 0, which the first run wrote.
  const std::vector<RunSpec> runs = {{0, {1}}, {0, {2, 3, 4, 5}}};
  RowSetup setup;
  setup.scaleX = 180;
  setup.table = sum.data();
  // Column 0 is 10 + 2, the second run's pixel on the original destination; adding it to the 11
  // left by the first run would give 13. The 5 also falls on column 2 (720 / 256), but the 4 got
  // there first.
  EXPECT_EQ(DrawRow(BlitRopScale, runs, setup, {10, 10, 10}),
            (std::vector<std::uint8_t>{12, 13, 14}));
}

TEST(BlitOperations, TblMapsTheSourcePixel) {
  std::array<std::uint8_t, 256> inverse{};
  for (std::size_t i = 0; i < inverse.size(); ++i) inverse[i] = static_cast<std::uint8_t>(255 - i);
  const std::vector<RunSpec> runs = {{1, {1, 2}}};
  RowSetup setup;
  setup.table = inverse.data();
  EXPECT_EQ(DrawRow(BlitTbl, runs, setup, std::vector<std::uint8_t>(3, kBackground)),
            (std::vector<std::uint8_t>{kBackground, 254, 253}));
  setup.scaleX = 512;
  EXPECT_EQ(DrawRow(BlitTblScaleMirror, runs, setup, std::vector<std::uint8_t>(6, kBackground)),
            (std::vector<std::uint8_t>{253, 253, 254, 254, kBackground, kBackground}));
}

TEST(BlitOperations, ShadeToZeroPaintsTheSilhouetteAndIdentityChangesNothing) {
  const std::array<std::uint8_t, 256> zero{};
  std::array<std::uint8_t, 256> identity{};
  TblInit(identity.data());
  for (std::size_t m = 0; m < 6; ++m) {
    const std::vector<std::uint8_t> before = Ramp(RowWidth(m));
    const std::vector<std::uint8_t> copied = DrawRow(kCopies[m], kRuns, MappingSetup(m, nullptr), before);
    std::vector<std::uint8_t> silhouette = before;
    // The copy serves as a mask: wherever it changed the ramp, the shade blitter must write the
    // zero table's value, and every other column must keep its old one.
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (copied[i] != before[i]) silhouette[i] = 0;
    }
    EXPECT_EQ(DrawRow(kShades[m], kRuns, MappingSetup(m, zero.data()), before), silhouette) << m;
    EXPECT_EQ(DrawRow(kShades[m], kRuns, MappingSetup(m, identity.data()), before), before) << m;
  }
}

TEST(BlitStipple, AlternatingBytesWriteEvenOrOddAbsoluteColumnsOnly) {
  for (std::size_t m = 0; m < 6; ++m) {
    for (const std::int32_t x : {0, 3, -5}) {
      for (const std::uint8_t bits : {std::uint8_t{0xAA}, std::uint8_t{0x55}}) {
        SCOPED_TRACE(::testing::Message() << "mapping " << m << " x " << x << " bits " << +bits);
        RowSetup setup = MappingSetup(m, nullptr);
        setup.x = x;
        setup.stipple = bits;
        const std::vector<std::uint8_t> before(RowWidth(m), kBackground);
        std::vector<std::uint8_t> expected = DrawRow(kCopies[m], kRuns, setup, before);
        for (std::size_t i = 0; i < expected.size(); ++i) {
          // The stipple goes by x + i, not by the offset within the row: at x = 3 the first column
          // is odd. Comparing with 0 also suits negative columns, since -5 % 2 is -1 in C++.
          const bool even = (x + static_cast<std::int32_t>(i)) % 2 == 0;
          // 0xAA has bit 7 set, which belongs to even columns, and 0x55 is its complement. Columns
          // whose bit is clear go back to the background.
          if (even != (bits == 0xAA)) expected[i] = kBackground;
        }
        EXPECT_EQ(DrawRow(kStipples[m], kRuns, setup, before), expected);
      }
    }
  }
}

TEST(BlitStipple, EachRowTakesTheNextByteAndByteZeroLeavesItsRow) {
  const std::vector<std::uint8_t> row = EncodeRow({{0, {1, 2, 3, 4}}});
  std::vector<std::uint8_t> source;
  for (int r = 0; r < 4; ++r) source.insert(source.end(), row.begin(), row.end());
  std::vector<std::uint8_t> dest(16, kBackground);
  PATSPAN span{};
  span.scaleX = 256;
  span.width = 4;
  span.rows = 4;
  span.src = source.data();
  span.srcStep = static_cast<std::int32_t>(row.size());
  span.dst = dest.data();
  span.dstStep = 4;
  // Rows use the bytes from the lowest up: 0xAA writes columns 0 and 2, 0x00 nothing, 0xFF the
  // full row, and 0x00 nothing again.
  span.stipple = 0x00FF00AA;
  BlitStipple(&span);

  constexpr std::uint8_t E = kBackground;
  EXPECT_EQ(dest, (std::vector<std::uint8_t>{1, E, 3, E, E, E, E, E, 1, 2, 3, 4, E, E, E, E}));
  // The pattern turns right by 8 bits a row, so four rows bring it round to its starting value,
  // while rows has counted down to 0 and dst has moved on by 4 * 4 bytes.
  EXPECT_EQ(span.stipple, 0x00FF00AAu);
  EXPECT_EQ(span.rows, 0);
  EXPECT_EQ(span.dst, dest.data() + 16);

  span.rows = 3;
  span.dst = dest.data();
  BlitStippleScaleDotMirror(&span);
  // Three rows turn it by 24 bits, to 0xFF00AA00, so a caller that continues with the same span
  // picks up at the right byte.
  EXPECT_EQ(span.stipple, std::rotr(0x00FF00AAu, 24));
}

}  // namespace
}  // namespace kelvo::testing
