/*
 * Checks the table that mixes each source colour over each destination colour at a given opacity
 * and stores the palette index nearest to the mix. Small hand-made palettes pin down ties and
 * rounding, and larger ones are compared pair by pair with ReferenceSearch. The start candidate
 * matters throughout: the search begins at the source entry from 50% up and at the destination
 * entry below that, and a tie leaves it in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "color/reference_search.h"
#include "kelvo/color/rop_index.h"
#include "kelvo/kelvo.h"
#include "support/palettes.h"

namespace kelvo::color {
namespace {

using testing::Palette;
using testing::Rgb;
using Table = std::vector<std::uint8_t>;

Table Translucent(const Palette& palette, int opacity) {
  Table table(kRopSize);
  RopInit(table.data());
  TranslucentRop(palette.data(), table.data(), 0, 255, opacity);
  return table;
}

// Entries 200 to 255 repeat earlier colours, and 254 repeats 251 as well, so
// whole rows and columns share their searches.
Palette WithRepeatedColours(std::uint32_t seed) {
  Palette palette = testing::RandomPalette(seed);
  // Entry 200 copies entry 0, 201 copies 7, and 251 copies 157, since 251 * 7 = 1757.
  for (int i = 200; i < 256; ++i) palette[i] = palette[(i * 7) % 200];
  palette[254] = palette[251];
  return palette;
}

TEST(TranslucentRopTest, PureOpacitiesNeedNoSearch) {
  const Palette palette = testing::RandomPalette(3);
  const Table opaque = Translucent(palette, 100);
  const Table clear = Translucent(palette, 0);
  for (unsigned s = 0; s < 256; ++s) {
    for (unsigned d = 0; d < 256; ++d) {
      // The index itself must come back, even if another entry has the same colour.
      ASSERT_EQ(opaque[RopIndex(s, d)], s);
      ASSERT_EQ(clear[RopIndex(s, d)], d);
    }
  }
}

TEST(TranslucentRopTest, UniformPaletteKeepsTheStartCandidate) {
  const Palette palette = testing::UniformPalette(Rgb(12, 34, 56));
  for (int opacity : {1, 33, 49, 50, 75, 99}) {
    const Table t = Translucent(palette, opacity);
    for (unsigned s = 0; s < 256; ++s) {
      for (unsigned d = 0; d < 256; ++d) {
        // All entries are equally near, so the result reveals which start candidate was used.
        ASSERT_EQ(t[RopIndex(s, d)], opacity >= 50 ? s : d) << "opacity " << opacity;
      }
    }
  }
}

TEST(TranslucentRopTest, MixTruncatesTowardZero) {
  // Black over white at 33%: red 255 + (-8415 / 100) = 171. Only entry 40
  // has that red, so it alone is exact.
  Palette palette = testing::UniformPalette(Rgb(0, 0, 0));
  palette[1] = Rgb(0, 0, 0);
  palette[2] = Rgb(255, 255, 255);
  palette[40] = Rgb(171, 171, 171);
  palette[41] = Rgb(172, 172, 172);
  const Table t = Translucent(palette, 33);
  // The search starts at entry 2, white. Entry 41 is off by one in each channel, a sum of 3, so 40
  // wins with a sum of 0.
  EXPECT_EQ(t[RopIndex(1, 2)], 40);
}

TEST(TranslucentRopTest, EqualsTheStepByStepSearchOnEveryPair) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    const Palette palette = seed == 4   ? WithRepeatedColours(seed)
                            : seed == 3 ? testing::CubePalette()
                            : seed == 2 ? testing::CoarsePalette(seed)
                                        : testing::RandomPalette(seed);
    // Built once per palette, since its sorted order does not depend on the opacity.
    const testing::ReferenceSearch reference(palette.data());
    // 49 and 50 lie on either side of the change of start candidate.
    for (int opacity : {1, 33, 49, 50, 75}) {
      const Table t = Translucent(palette, opacity);
      for (int s = 0; s < 256; ++s) {
        for (int d = 0; d < 256; ++d) {
          const KELVOCOLOR &src = palette[s], &dst = palette[d];
          // The product is taken before the division, which drops the fraction toward zero: 10
          // over 20 at 33% is 20 + (-330 / 100) = 17.
          const int r = dst.red + ((src.red - dst.red) * opacity) / 100;
          const int g = dst.green + ((src.green - dst.green) * opacity) / 100;
          const int b = dst.blue + ((src.blue - dst.blue) * opacity) / 100;
          ASSERT_EQ(t[RopIndex(s, d)], reference(r, g, b, opacity >= 50 ? s : d))
              << "seed " << seed << " opacity " << opacity << " s " << s << " d " << d;
        }
      }
    }
  }
}

TEST(TranslucentRopTest, RowRangeLimitsTheRowsBuilt) {
  // The rows built repeat colours of rows outside the range, and two of them
  // repeat each other.
  const Palette palette = WithRepeatedColours(9);
  for (int opacity : {40, 50}) {
    Table t(kRopSize, 0xAA);
    TranslucentRop(palette.data(), t.data(), 250, 255, opacity);
    const Table full = Translucent(palette, opacity);
    for (std::size_t i = 0; i < kRopSize; ++i) {
      // Rows lie one after another, so the bytes from RopIndex(250, 0) to the end are the six rows
      // asked for, and those before must keep the 0xAA fill.
      ASSERT_EQ(t[i], i >= RopIndex(250, 0) ? full[i] : 0xAA) << "opacity " << opacity << " " << i;
    }
  }
}

TEST(TranslucentRopTest, OpacityOutsideThePercentRangeStaysInsideTheTables) {
  // The mix leaves 0..255 and may overflow 32 bits; the table must still be
  // built from palette indices without reading outside the red index.
  const Palette palette = testing::RandomPalette(5);
  // A difference of 255 at 400% already gives 1020. The last value is the lowest int, written as a
  // subtraction because 2147483648 does not fit an int.
  for (int opacity : {-250, 101, 400, 2000000000, -2147483647 - 1}) {
    Table t(kRopSize, 0);
    TranslucentRop(palette.data(), t.data(), 0, 255, opacity);
    // No values are compared here: the test passes once each call has returned.
    SUCCEED();
  }
}

}  // namespace
}  // namespace kelvo::color
