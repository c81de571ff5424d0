/*
 * Checks how palette handles and archive colours reach the pictures, the window and the swatch.
 * The tests drive form_ through its handlers, then compare the fake view, the device contexts and
 * the platform's live-object counts with expected values. Counts are relative to palettesAtStart_
 * and bitmapsAtStart_, so objects that existed earlier do not matter. Display settings are changed
 * before OpenSample, since the effect of opening is what gets examined.
 */
#include <gtest/gtest.h>

#include <array>

#include "app/form1_fixture.h"
#include "app/sample_archive.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"

namespace tintora::testing {
namespace {

namespace platform = kelvo::platform;

TEST_F(Form1Test, EachPaletteHandleIsReleasedOnceReplaced) {
  // Captures by reference, so a call compares against the handle the form holds at that moment; a
  // context still holding a replaced handle would no longer match.
  const auto expectOneLiveHandleEverywhere = [&] {
    EXPECT_EQ(platform::LivePaletteCount(), palettesAtStart_ + 1);
    EXPECT_EQ(platform::PaletteEntryCount(form_->PaletteHandle), 256);
    EXPECT_EQ(view_.image1.palette(), form_->PaletteHandle);
    EXPECT_EQ(view_.image2.palette(), form_->PaletteHandle);
    for (KELVODC dc : {view_.image1.dc(), view_.image2.dc(), view_.window.CanvasDC()}) {
      EXPECT_EQ(platform::SelectedPalette(dc), form_->PaletteHandle);
    }
    // The two surfaces' sections, nothing left behind by resizing.
    EXPECT_EQ(platform::LiveBitmapCount(), bitmapsAtStart_ + 2);
  };
  OpenSample(2);
  expectOneLiveHandleEverywhere();
  for (int width : {300, 600, 300}) {
    SCOPED_TRACE(width);
    view_.clientWidth = width;
    form_->FormResize();
    expectOneLiveHandleEverywhere();
  }
  // The first archive's palette is still held here, so a count that stays at start + 1 proves the
  // replaced handle was released.
  OpenSample(3);
  expectOneLiveHandleEverywhere();
}

TEST_F(Form1Test, WhileNoPaletteMayBeSelectedTheDeviceContextsKeepTheirOwn) {
  KelvoNoPalette = 1;
  OpenSample(1);
  for (KELVODC dc : {view_.image1.dc(), view_.image2.dc(), view_.window.CanvasDC()}) {
    EXPECT_EQ(platform::SelectedPalette(dc), platform::DefaultPalette());
  }
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0));
}

TEST_F(Form1Test, OnAPaletteDisplayTheArchiveColoursAreRealised) {
  platform::SetScreenBitsPerPixel(8);
  OpenSample(1);
  // The first entry after the ten static colours is the archive's.
  KELVOPALETTEENTRY shown{};
  KELVODC screen = platform::GetScreenDC();
  platform::GetSystemPaletteEntries(screen, 10, 1, &shown);
  platform::ReleaseScreenDC(screen);
  const KELVOCOLOR expected = SamplePalette()[10];
  EXPECT_EQ(shown.red, expected.red);
  EXPECT_EQ(shown.green, expected.green);
  EXPECT_EQ(shown.blue, expected.blue);
}

TEST_F(Form1Test, TheSwatchShowsThePaletteEntryInsideABlackFrame) {
  OpenSample(1);
  view_.positions[UpDown::UpDown1] = 200;
  // Earlier draws are dropped, so entries 0 and 1 below come from this click.
  view_.swatchDraws.clear();
  const std::uint32_t brush = view_.swatchBrush;
  const std::uint32_t pen = view_.swatchPen;
  form_->UpDown1Click();

  const KELVOCOLOR entry = SamplePalette()[200];
  // Red sits in the lowest byte: red 1, green 2, blue 3 gives 1 + 512 + 196608 = 197121.
  const std::uint32_t colour = entry.red + entry.green * 256u + entry.blue * 65536u;
  ASSERT_EQ(view_.swatchDraws.size(), 2u);
  const FakeForm1View::SwatchDraw& frame = view_.swatchDraws[0];
  EXPECT_TRUE(frame.filled);
  EXPECT_EQ(frame.brush, 0u);
  EXPECT_EQ((std::array{frame.rect.left, frame.rect.top, frame.rect.right, frame.rect.bottom}),
            (std::array{0, 0, 257, 25}));
  const FakeForm1View::SwatchDraw& inside = view_.swatchDraws[1];
  EXPECT_FALSE(inside.filled);
  EXPECT_EQ(inside.brush, colour);
  EXPECT_EQ(inside.pen, pen);
  // Two pixels of frame stay visible on each side: 257 - 2 = 255 and 25 - 2 = 23.
  EXPECT_EQ((std::array{inside.rect.left, inside.rect.top, inside.rect.right, inside.rect.bottom}),
            (std::array{2, 2, 255, 23}));
  EXPECT_EQ(view_.swatchBrush, brush);
  EXPECT_EQ(view_.swatchPen, pen);
}

}  // namespace
}  // namespace tintora::testing
