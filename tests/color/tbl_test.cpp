/*
 * Checks the 256-byte tables that map a colour index to a palette index, from the plain identity
 * to the nearest match for a whole set of colours. Matching is compared with ReferenceSearch, and
 * blending with plain matching or with a mix worked out by hand. The helpers return tables by
 * value, so results can be compared whole.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "color/reference_search.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "support/error_recorder.h"
#include "support/palettes.h"

namespace kelvo::color {
namespace {

using testing::Palette;
using testing::Rgb;
using Tbl = std::array<std::uint8_t, 256>;

Tbl Match(const Palette& palette, const Palette& colours) {
  Tbl tbl{};
  TblColorMatch(tbl.data(), palette.data(), colours.data());
  return tbl;
}

Tbl IdentityTbl() {
  Tbl tbl;
  TblInit(tbl.data());
  return tbl;
}

// Running out of memory gives a null pointer and no error box, whereas CreateRop reports it.
TEST(TblTest, CreateTblGivesTheIdentityAndFailsQuietly) {
  testing::ErrorRecorder errors;
  std::uint8_t* tbl = CreateTbl();
  ASSERT_NE(tbl, nullptr);
  EXPECT_TRUE(std::equal(tbl, tbl + 256, IdentityTbl().begin()));
  DeleteTbl(tbl);
  platform::FailNthAllocation(1);
  EXPECT_EQ(CreateTbl(), nullptr);
  EXPECT_TRUE(errors.Boxes().empty());
}

TEST(TblTest, MatchingAPaletteToItselfIsTheIdentity) {
  // Reserved entries included: every start candidate is already exact.
  for (const Palette& palette : {testing::RandomPalette(1), testing::CoarsePalette(2)}) {
    EXPECT_EQ(Match(palette, palette), IdentityTbl());
  }
}

TEST(TblTest, MatchEqualsTheStepByStepSearch) {
  const Palette palette = testing::CubePalette();
  const Palette colours = testing::RandomPalette(12);
  const testing::ReferenceSearch reference(palette.data());
  const Tbl tbl = Match(palette, colours);
  for (int i = 0; i < 256; ++i) {
    // i is passed as the start candidate, so colour i is first measured against palette entry i
    // and keeps it on a tie.
    ASSERT_EQ(tbl[i], reference(colours[i].red, colours[i].green, colours[i].blue, i)) << i;
  }
}

TEST(TblTest, BlendMixesEachColourTowardTheBlendColour) {
  const Palette palette = testing::RandomPalette(21);
  const Palette colours = testing::RandomPalette(22);
  Tbl blended{};
  // The blend colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, here 255,
  // 128 and 0. At 0% it must have no effect.
  TblBlendColor(blended.data(), palette.data(), colours.data(), 0x00FF8000, 0);
  EXPECT_EQ(blended, Match(palette, colours));

  // At 30%: red 200 + (255 - 200) * 30 / 100 = 216, green 10 + (128 - 10) * 30 / 100 = 45,
  // blue 90 + (0 - 90) * 30 / 100 = 63 (truncated toward zero from -27).
  Palette one = testing::UniformPalette(Rgb(200, 10, 90));
  Palette target = testing::UniformPalette(Rgb(0, 0, 0));
  // The other entries are black, so 77 is the sole exact match for the mix.
  target[77] = Rgb(216, 45, 63);
  TblBlendColor(blended.data(), target.data(), one.data(), 0xAAFF8000, 30);
  EXPECT_EQ(blended[3], 77);  // bits 24..31 of the blend colour are not read
}

TEST(TblTest, ColorMatchRefusesANullTbl) {
  testing::ErrorRecorder errors;
  const Palette palette = testing::CubePalette();
  TblColorMatch(nullptr, palette.data(), palette.data());
  TblBlendColor(nullptr, palette.data(), palette.data(), 0, 50);
  // The blend reports under the name TblColorMatch too, not under its own.
  EXPECT_EQ(errors.Subjects(), (std::vector<std::string>{"TblColorMatch", "TblColorMatch"}));
}

}  // namespace
}  // namespace kelvo::color
