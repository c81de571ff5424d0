// The bridge from a pattern to the display's drawing calls: drawing goes
// back into the pattern's rows and runs, on a true-colour and on a palette
// screen; what cannot be carried is refused untouched; a failed select
// leaves a record that neither writes back twice nor names a deleted bitmap;
// no bitmap or palette outlives the bridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/memory.h"
#include "pattern/bmp_bytes.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"
#include "support/palettes.h"
#include "support/temp_dir.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;

// Every entry differs in red, so each colour comes back as its own index.
Palette DistinctColours() {
  Palette colours{};
  for (int i = 0; i < 256; ++i)
    colours[static_cast<std::size_t>(i)] = Rgb(i, 255 - i, (7 * i) & 255);
  return colours;
}

// Runs on a true-colour screen (32) and on a palette screen (8).
class PatternDcTest : public StoreTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // Counted before the test creates anything, so that TearDown measures just what this test left
    // behind.
    liveBitmaps_ = platform::LiveBitmapCount();
    livePalettes_ = platform::LivePaletteCount();
    platform::SetScreenBitsPerPixel(GetParam());
  }
  void TearDown() override {
    // These switches outlive a test. They are reset here, not in the test bodies, because a failed
    // ASSERT leaves a body early and would pass its setting on to the next test.
    platform::SetScreenBitsPerPixel(32);
    platform::FailNthBitmap(0);
    platform::FailNthAllocation(0);
    KelvoBytesPerPixel = 1;
    // Compared before the store is torn down: a bitmap or palette still tied to a pattern counts
    // as a leak.
    EXPECT_EQ(platform::LiveBitmapCount(), liveBitmaps_) << "a bitmap leaked";
    EXPECT_EQ(platform::LivePaletteCount(), livePalettes_) << "a palette leaked";
    StoreTest::TearDown();
  }
  // A blank w x h pattern with its runs, all key colour 0 (transparent).
  static void AllocKeyed(int number, int width, int height) {
    const Palette colours = DistinctColours();
    KELVOSURFACE surface;
    ASSERT_EQ(PatAlloc2(&surface, number, width, height, colours.data(), 0, 0), number);
    // Unlocking builds the runs from the blank rows; DecodeRuns reads those runs, not the rows.
    ASSERT_EQ(PatUnlock(&surface, number), 1);
  }
  static void Pixel(const PATDC& record, int x, int y, int index) {
    // A failed ASSERT returns from this helper alone, and the calling test carries on.
    ASSERT_EQ(platform::SetPixelToPaletteColour(record.dc, x, y, index), 1);
  }
  int liveBitmaps_ = 0;
  int livePalettes_ = 0;
};

// The generator names the two variants 32Bits and 8Bits, so a failure report tells which screen it
// came from.
INSTANTIATE_TEST_SUITE_P(Screens, PatternDcTest, ::testing::Values(32, 8),
                         [](const ::testing::TestParamInfo<int>& screen) {
                           return std::to_string(screen.param) + "Bits";
                         });

TEST_P(PatternDcTest, OpenHoldsAPlaceholderAndCloseReleasesEverything) {
  PATDC record;
  ASSERT_EQ(PatDCOpen(&record), 1);
  EXPECT_EQ(record.pattern, -1);
  ASSERT_NE(record.dc, nullptr);
  EXPECT_EQ(record.palette, nullptr);
  EXPECT_EQ(platform::SelectedBitmap(record.dc), record.bitmap);
  const platform::BitmapPixels placeholder = platform::PixelsOf(record.bitmap);
  EXPECT_EQ(placeholder.width, 1);
  EXPECT_EQ(placeholder.bitsPerPixel, 8);
  // The context's own bitmap is set aside in the record while the placeholder is selected.
  EXPECT_NE(record.oldBitmap, record.bitmap);

  EXPECT_EQ(PatDCClose(&record), 1);
  EXPECT_EQ(record.dc, nullptr);
  // The first close cleared dc, which makes a second one a harmless 0.
  EXPECT_EQ(PatDCClose(&record), 0);
  EXPECT_EQ(PatDCSelect(&record, -1), -1) << "no device context";
  EXPECT_EQ(PatDCSelect(nullptr, -1), -1);
}

TEST_P(PatternDcTest, SelectingNoneWritesTheDrawingBackIntoPattern4AndReturns4) {
  AllocKeyed(4, 8, 5);
  PATDC record;
  ASSERT_EQ(PatDCOpen(&record), 1);
  // The result is the number held before, so -1 here means that none was held. A refused select
  // also returns -1, which is why record.pattern has to be checked as well.
  ASSERT_EQ(PatDCSelect(&record, 4), -1);
  EXPECT_EQ(record.pattern, 4);
  EXPECT_EQ(platform::SelectedPalette(record.dc), record.palette);
  const platform::BitmapPixels device = platform::PixelsOf(record.bitmap);
  EXPECT_EQ(device.bitsPerPixel, GetParam()) << "the screen's format";
  EXPECT_EQ(device.width, 8);
  EXPECT_EQ(device.height, 5);

  // Right and bottom are exclusive: the fill covers columns 1 to 3 and rows 1 and 2.
  const KELVORECT rect{1, 1, 4, 3};
  ASSERT_EQ(platform::FillRectWithPaletteColour(record.dc, &rect, 20), 1);
  ASSERT_EQ(platform::DrawLineInPaletteColour(record.dc, 0, 4, 7, 4, 30), 1);
  // 245 is the last index below the static colours that a palette display keeps at 246 to 255.
  Pixel(record, 7, 0, 245);

  EXPECT_EQ(PatDCSelect(&record, -1), 4);
  EXPECT_EQ(record.pattern, -1);
  EXPECT_EQ(record.palette, nullptr);
  const Rows expected = {
      {-1, -1, -1, -1, -1, -1, -1, 245}, {-1, 20, 20, 20, -1, -1, -1, -1},
      {-1, 20, 20, 20, -1, -1, -1, -1},  {-1, -1, -1, -1, -1, -1, -1, -1},
      {30, 30, 30, 30, 30, 30, 30, -1},  // the line's end point is not drawn
  };
  EXPECT_EQ(DecodeRuns(PatSlots[4]), expected);
  EXPECT_EQ(PatDCClose(&record), 1);
}

TEST_P(PatternDcTest, BmpFileBitmapIsWrittenBackIntoItsImageAndDrawsSo) {
  TempDir dir;
  Bmp bmp{.width = 6, .height = 3};
  const auto path = dir.path() / "P.BMP";
  WriteFileBytes(path, bmp.Build().bytes);
  ASSERT_EQ(PatEntryBitmap(0, 1, path.string().c_str(), 0, 0, 0, -1, nullptr), 1);

  PATDC record;
  ASSERT_EQ(PatDCOpen(&record), 1);
  ASSERT_EQ(PatDCSelect(&record, 0), -1);
  Pixel(record, 2, 1, 77);
  // The end point (5, 3) is not drawn and lies below the picture, so the line covers all three
  // rows of column 5.
  ASSERT_EQ(platform::DrawLineInPaletteColour(record.dc, 5, 0, 5, 3, 200), 1);
  EXPECT_EQ(PatDCClose(&record), 1) << "closing takes the pattern out";

  // Picture row y is stored row 2 - y, whose pixels were 16 * stored row + x.
  Rows expected(3, std::vector<int>(6));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) expected[y][x] = x == 5 ? 200 : 16 * (2 - y) + x;
  }
  expected[1][2] = 77;
  // Rows of 6 pixels are padded to 8 bytes, and picture row 1 of 3 is also stored row 1, so pixel
  // (2, 1) is at 1 * 8 + 2.
  EXPECT_EQ(PatSlots[0].dib[1 * 8 + 2], 77) << "the file image holds the drawing";
  EXPECT_EQ(DecodeRuns(PatSlots[0]), expected);

  KELVODIBHEADER header{};
  header.size = sizeof header;
  header.width = 6;
  // A negative height makes the target top-down, so target row y is picture row y in the
  // comparison below.
  header.height = -3;
  header.planes = 1;
  header.bitCount = 8;
  std::vector<std::uint8_t> target(8 * 3, 0);
  PATDRAW request{};
  request.stipple = 0xFFFFFFFFu;
  ASSERT_EQ(PatDrawToDib(&header, target.data(), &request), 1);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(target[static_cast<std::size_t>(y * 8 + x)], expected[y][x]) << x << "," << y;
  }
}

TEST_P(PatternDcTest, ResourceBitmapIsDrawnOnButNeverWrittenBack) {
  ASSERT_EQ(PatEntryBitmap(0, 1, "SHEET", 1, 0, 0, -1, nullptr), 1);
  const Rows before = DecodeRuns(PatSlots[0]);
  // Kept as an address: the same pointer afterwards shows that the runs were not even rebuilt.
  const std::uint8_t* runs = PatSlots[0].runs;
  PATDC record;
  ASSERT_EQ(PatDCOpen(&record), 1);
  ASSERT_EQ(PatDCSelect(&record, 0), -1);
  const KELVORECT all{0, 0, 8, 4};
  ASSERT_EQ(platform::FillRectWithPaletteColour(record.dc, &all, 99), 1);
  // The 0 is the number of the pattern given up, not a failure.
  EXPECT_EQ(PatDCSelect(&record, -1), 0);
  EXPECT_EQ(PatSlots[0].runs, runs);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), before);
  EXPECT_EQ(PatDCClose(&record), 1);
}

// Each is refused with the record, the held pattern and the display as they were.
TEST_P(PatternDcTest, PatternsTheBridgeCannotCarryAreRefusedUntouched) {
  // The 8 x 4 sheet in 2 x 2 cells fills slots 0 to 7, and the archive's three patterns take 8 to
  // 10.
  ASSERT_EQ(PatEntryBitmap(0, 8, "SHEET", 1, 2, 2, -1, nullptr), 8);
  ASSERT_EQ(PatEntryDAR(8, 3, KelvoMainModule(), "ARROWS", "DAR", nullptr), 3);
  ASSERT_EQ(PatAlloc(11, 4, 4, 1, -1), 11);
  AllocKeyed(12, 2, 2);
  AllocKeyed(13, 3, 3);
  // Freed while 13 is still in use, so PatCount stays 14 and 12 is a free slot inside the range.
  PatFree(12);
  ASSERT_EQ(PatSlots[11].dib, nullptr) << "plain form only";
  ASSERT_EQ(PatSlots[8].dib, nullptr) << "runs only";
  ASSERT_EQ(PatCount, 14u);

  PATDC record;
  ASSERT_EQ(PatDCOpen(&record), 1);
  ASSERT_EQ(PatDCSelect(&record, 13), -1);
  // Left pending on purpose: a refusal must neither write this pixel back nor lose it.
  Pixel(record, 1, 1, 50);
  // Cell 0 is the top-left one: its bottom row is the sheet's third stored row.
  const std::uint8_t* sheet = PatSlots[0].dib - 2 * 8;
  // The whole sheet is copied, not just cell 0, so a stray write into a neighbouring cell shows
  // too.
  const std::vector<std::uint8_t> sheetBytes(sheet, sheet + 4 * 8);
  const int bitmaps = platform::LiveBitmapCount();
  const int palettes = platform::LivePaletteCount();
  const struct {
    const char* name;
    int number;
  } cases[] = {
      {"cell of a larger bitmap", 1},
      {"archive pattern without DIB rows", 8},
      {"plain pattern without DIB rows", 11},
      {"free slot", 12},
      {"not below PatCount", 14},
      {"far out of range", 5000},
  };
  for (const auto& c : cases) {
    const PATDC held = record;
    // Refusal has to come before the held pattern is let go, unlike the failures in the next test,
    // which leave the record holding none.
    EXPECT_EQ(PatDCSelect(&record, c.number), -1) << c.name;
    EXPECT_EQ(record.pattern, held.pattern) << c.name;
    EXPECT_EQ(record.bitmap, held.bitmap) << c.name;
    EXPECT_EQ(record.palette, held.palette) << c.name;
    EXPECT_EQ(platform::LiveBitmapCount(), bitmaps) << c.name;
    EXPECT_EQ(platform::LivePaletteCount(), palettes) << c.name;
  }
  EXPECT_EQ(std::vector<std::uint8_t>(sheet, sheet + 4 * 8), sheetBytes);
  // Getting 13 back proves that it was still held after all the refusals.
  EXPECT_EQ(PatDCSelect(&record, -1), 13);
  EXPECT_EQ(DecodeRuns(PatSlots[13])[1][1], 50) << "the held pattern kept its drawing";
  EXPECT_EQ(PatDCClose(&record), 1);
}

TEST_P(PatternDcTest, FailedSelectHoldsNoPatternSoCloseDoesNotWriteBackTwice) {
  const struct {
    const char* name;
    void (*arm)();
  } cases[] = {
      {"no device bitmap", [] { platform::FailNthBitmap(1); }},
      {"no palette", [] { KelvoBytesPerPixel = 4; }},
  };
  for (const auto& c : cases) {
    AllocKeyed(4, 3, 3);
    AllocKeyed(5, 3, 3);
    PATDC record;
    ASSERT_EQ(PatDCOpen(&record), 1);
    ASSERT_EQ(PatDCSelect(&record, 5), -1);
    KELVOPALETTE heldPalette = record.palette;
    Pixel(record, 1, 1, 40);

    // Armed after pattern 5 is selected and drawn on, so the failure strikes while switching from
    // 5 to 4.
    c.arm();
    EXPECT_EQ(PatDCSelect(&record, 4), -1) << c.name;
    platform::FailNthBitmap(0);
    KelvoBytesPerPixel = 1;

    EXPECT_EQ(record.pattern, -1) << c.name;
    // Record and context must name the same live bitmap, or the close below would work on a
    // deleted one.
    EXPECT_EQ(platform::SelectedBitmap(record.dc), record.bitmap) << c.name;
    EXPECT_EQ(platform::PixelsOf(record.bitmap).width, 1) << c.name << ": a live placeholder";
    // The palette stays in the record although no pattern does, so that closing can still release
    // it; TearDown's count checks this.
    EXPECT_EQ(record.palette, heldPalette) << c.name;
    EXPECT_EQ(platform::SelectedPalette(record.dc), heldPalette) << c.name << ": selected again";
    EXPECT_EQ(DecodeRuns(PatSlots[5])[1][1], 40) << c.name << ": written back once";

    // Drawn on after the failure: a second write-back would undo this.
    KELVOSURFACE surface;
    ASSERT_EQ(PatLock(&surface, 5), 1);
    surface.bits[surface.topOffset] = 61;
    // One row down and one column right is pixel (1, 1), 40 until now. A second write-back would
    // restore the 40 and wipe out the 61.
    surface.bits[surface.topOffset + surface.pitch + 1] = 60;
    ASSERT_EQ(PatUnlock(&surface, 5), 1);
    EXPECT_EQ(PatDCClose(&record), 1) << c.name;
    EXPECT_EQ(DecodeRuns(PatSlots[5]), (Rows{{61, -1, -1}, {-1, 60, -1}, {-1, -1, -1}})) << c.name;
    // Pattern 4 was never successfully selected, so it stays blank.
    EXPECT_EQ(DecodeRuns(PatSlots[4]), Rows(3, std::vector<int>(3, -1))) << c.name;
  }
}

// The placeholder is a nicety of the platform: the bridge works without it.
TEST_P(PatternDcTest, WithoutMemoryForAPlaceholderTheContextsOwnBitmapStandsIn) {
  AllocKeyed(4, 2, 2);
  PATDC record;
  // Armed after AllocKeyed, so the failure hits the placeholder and not the pattern.
  platform::FailNthAllocation(1);
  ASSERT_EQ(PatDCOpen(&record), 1);
  EXPECT_EQ(record.bitmap, record.oldBitmap);
  ASSERT_EQ(PatDCSelect(&record, 4), -1);
  Pixel(record, 0, 1, 33);
  // Taking the pattern out asks for a placeholder again, so the failure is armed a second time;
  // the drawing must still reach the pattern.
  platform::FailNthAllocation(1);
  EXPECT_EQ(PatDCSelect(&record, -1), 4);
  EXPECT_EQ(record.bitmap, record.oldBitmap);
  EXPECT_EQ(DecodeRuns(PatSlots[4]), (Rows{{-1, -1}, {33, -1}}));
  EXPECT_EQ(PatDCClose(&record), 1);
}

}  // namespace
}  // namespace kelvo::testing
