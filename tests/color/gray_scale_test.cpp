/*
 * Checks the gray mapping, which turns the luminance of a palette entry into a colour between a
 * dark and a light entry and then searches the palette for a match. The expected values come from
 * the same arithmetic written out here plus a reference search, and from small palettes where the
 * start candidate decides the result. Other tests cover ranges beyond the table, the
 * two-dimensional variant and a null table.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "color/reference_search.h"
#include "kelvo/color/rop_index.h"
#include "kelvo/kelvo.h"
#include "support/error_recorder.h"
#include "support/palettes.h"

namespace kelvo::color {
namespace {

using testing::Palette;
using testing::Rgb;

// The casts narrow without a check, so callers must keep first within 16 signed bits and dark and
// light within 0 to 255. Entries outside first to last keep the value TblInit gave them.
std::array<std::uint8_t, 256> GrayTbl(const Palette& palette, int first, int last, int dark,
                                      int light) {
  std::array<std::uint8_t, 256> tbl;
  TblInit(tbl.data());
  TblGrayScale(palette.data(), tbl.data(), static_cast<std::int16_t>(first), last,
               static_cast<std::uint8_t>(dark), static_cast<std::uint8_t>(light));
  return tbl;
}

TEST(GrayScaleTest, EqualsTheStepByStepSearch) {
  for (std::uint32_t seed : {4u, 5u}) {
    const Palette palette = seed == 4 ? testing::CubePalette() : testing::RandomPalette(seed);
    const testing::ReferenceSearch reference(palette.data());
    for (auto [dark, light] : {std::pair{0, 255}, {255, 0}, {17, 200}}) {
      const auto tbl = GrayTbl(palette, 0, 255, dark, light);
      // Dark and light are palette indices, not gray levels; the ramp runs between the colours
      // stored there, which need not be gray.
      const KELVOCOLOR &lo = palette[dark], &hi = palette[light];
      for (int i = 0; i < 256; ++i) {
        const KELVOCOLOR& c = palette[i];
        // A percentage. The weights add up to 7 and 7 * 255 is 1785, so white gives exactly 100.
        // The multiplication comes before the division to keep the fraction.
        const int lum = ((4 * c.green + 2 * c.red + c.blue) * 100) / 1785;
        // Integer division truncates toward zero, also on a falling ramp: from 200 to 50 at
        // luminance 33 the step is -4950 / 100 = -49, giving 151.
        const int r = lo.red + ((hi.red - lo.red) * lum) / 100;
        const int g = lo.green + ((hi.green - lo.green) * lum) / 100;
        const int b = lo.blue + ((hi.blue - lo.blue) * lum) / 100;
        ASSERT_EQ(tbl[i], reference(r, g, b, lum >= 50 ? light : dark)) << i;
      }
    }
  }
}

TEST(GrayScaleTest, StartCandidateFollowsLuminance) {
  // Dark and light are reserved entries, so they are chosen only as the
  // start candidate; each target is exact for its own end.
  Palette palette = testing::UniformPalette(Rgb(128, 128, 128));
  palette[8] = Rgb(0, 0, 0);
  palette[9] = Rgb(255, 255, 255);
  palette[20] = Rgb(255, 255, 255);  // luminance 100
  palette[21] = Rgb(0, 0, 0);        // luminance 0
  const auto tbl = GrayTbl(palette, 20, 21, 8, 9);
  // Entry 20 is just as white as entry 9, but an equal match does not replace the start candidate.
  EXPECT_EQ(tbl[20], 9);
  EXPECT_EQ(tbl[21], 8);
}

TEST(GrayScaleTest, LuminanceFiftyStartsFromLight) {
  // Entry 30: (4*120 + 2*150 + 112) * 100 / 1785 = 892 * 100 / 1785 = 49.
  // Entry 31: (4*120 + 2*150 + 113) * 100 / 1785 = 893 * 100 / 1785 = 50.
  // The ramp is flat (dark and light the same colour) and no listed entry is
  // near it, so the start candidate stays.
  Palette palette = testing::UniformPalette(Rgb(255, 0, 255));
  palette[8] = Rgb(60, 60, 60);
  palette[9] = Rgb(60, 60, 60);
  palette[30] = Rgb(150, 120, 112);
  palette[31] = Rgb(150, 120, 113);
  const auto tbl = GrayTbl(palette, 30, 31, 8, 9);
  // Entries 8 and 9 have the same colour, so the index returned reveals which of them the search
  // started from.
  EXPECT_EQ(tbl[30], 8);
  EXPECT_EQ(tbl[31], 9);
}

TEST(GrayScaleTest, RangesOutsideThePaletteTouchNothingOutside) {
  const Palette palette = testing::RandomPalette(6);
  const auto full = GrayTbl(palette, 0, 255, 0, 255);

  auto partial = GrayTbl(palette, 10, 20, 0, 255);
  // Outside the range the table is the identity, so entry 9 must still be 9.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(partial[i], i >= 10 && i <= 20 ? full[i] : i) << i;

  // Guard bytes around the TBL must survive ranges that leave 0..255.
  std::vector<std::uint8_t> guarded(256 + 64, 0xEE);
  // The table sits in the middle of the buffer, with 32 guard bytes before and after it.
  std::uint8_t* tbl = guarded.data() + 32;
  TblInit(tbl);
  // The range is expected to be cut to 0..255, giving the same table as the full range.
  TblGrayScale(palette.data(), tbl, -32768, 100000, 0, 255);
  for (int i = 0; i < 32; ++i) ASSERT_EQ(guarded[i], 0xEE);
  for (int i = 0; i < 32; ++i) ASSERT_EQ(guarded[256 + 32 + i], 0xEE);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(tbl[i], full[i]);
}

TEST(GrayScaleTest, GrayScaleRopRowsTakeTheGreyOfTheirSource) {
  const Palette palette = testing::CubePalette();
  const auto tbl = GrayTbl(palette, 0, 255, 0, 255);
  std::vector<std::uint8_t> table(kRopSize);
  RopInit(table.data());
  GrayScaleRop(palette.data(), table.data(), 0, 255, 0, 255);
  for (unsigned s = 0; s < 256; ++s) {
    // The destination plays no part: all 256 entries of a source row hold the same gray.
    for (unsigned d = 0; d < 256; ++d) ASSERT_EQ(table[RopIndex(s, d)], tbl[s]);
  }
}

TEST(GrayScaleTest, NullTblIsAnInvalidHandle) {
  // Created before the call, so that it is in place when the error is raised.
  testing::ErrorRecorder errors;
  const Palette palette = testing::CubePalette();
  TblGrayScale(palette.data(), nullptr, 0, 255, 0, 255);
  EXPECT_EQ(errors.Subjects(), std::vector<std::string>{"TblGrayScale"});
  EXPECT_NE(errors.Boxes()[0].text.find("ハンドルが無効です"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::color
