/*
 * Checks the headless window that stands in for a real one: its canvas, the requests it records
 * and the handle that refers to it. Drawing goes through the canvas's device context and is read
 * back from the selected bitmap. Live bitmap counts taken before and after a window's scope show
 * that its canvas is freed with it.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

#include "kelvo/platform/display.h"
#include "kelvo/platform/window.h"
#include "platform/display_canvas.h"

namespace kelvo::platform::testing {
namespace {

using WindowTest = DisplayTest;

TEST_F(WindowTest, HeadlessCanvasIsAScreenFormatBitmapToReadBack) {
  const int live = LiveBitmapCount();
  {
    HeadlessWindow window(5, 3);
    int width = 0;
    int height = 0;
    window.ClientSize(&width, &height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);

    Palette colours = kelvo::testing::UniformPalette(Rgb(0, 0, 0));
    // Colour 9 is (10, 20, 30), which reads back as 0x0A141E from the 32-bit canvas.
    colours[9] = Rgb(10, 20, 30);
    Canvas frame = Canvas::Dib8(2, 2, colours);
    frame.Fill(9);
    // The 2 by 2 frame covers x 3 to 4 and y 1 to 2. Pixel (4, 2) is its far corner, and (2, 2)
    // lies just outside and stays 0.
    ASSERT_NE(BitBlt(window.CanvasDC(), 3, 1, 2, 2, frame.dc(), 0, 0), 0);

    const BitmapPixels p = PixelsOf(SelectedBitmap(window.CanvasDC()));
    ASSERT_EQ(p.width, 5);
    ASSERT_EQ(p.height, 3);
    ASSERT_EQ(p.bitsPerPixel, 32);
    const auto pixel = [&](int x, int y) {
      return reinterpret_cast<const std::uint32_t*>(p.top + y * p.pitch)[x];
    };
    EXPECT_EQ(pixel(4, 2), 0x0A141Eu);
    EXPECT_EQ(pixel(2, 2), 0u);
  }
  EXPECT_EQ(LiveBitmapCount(), live);

  // The depth must be set before the window is made, as the canvas takes the screen's format.
  SetScreenBitsPerPixel(8);
  HeadlessWindow indexed(2, 2);
  EXPECT_EQ(PixelsOf(SelectedBitmap(indexed.CanvasDC())).bitsPerPixel, 8);
}

TEST_F(WindowTest, HeadlessWindowSurvivesARefusedCanvas) {
  const int live = LiveBitmapCount();
  // Makes the window's own canvas bitmap fail. The context must still exist, holding a bitmap only
  // 1 pixel wide.
  FailNthBitmap(1);
  {
    HeadlessWindow window(4, 4);
    EXPECT_NE(window.CanvasDC(), nullptr);
    EXPECT_EQ(PixelsOf(SelectedBitmap(window.CanvasDC())).width, 1);
  }
  EXPECT_EQ(LiveBitmapCount(), live);
}

TEST_F(WindowTest, HeadlessWindowRecordsWhatTheLibraryAsks) {
  HeadlessWindow window(4, 4);
  EXPECT_FALSE(window.IsVisible());
  window.Show(true);
  EXPECT_TRUE(window.IsVisible());
  window.Invalidate();
  EXPECT_TRUE(window.IsInvalid());
  window.Update();
  EXPECT_FALSE(window.IsInvalid());

  const KELVORECT area{1, 2, 3, 4};
  window.ConfineCursor(&area);
  ASSERT_NE(window.CursorConfinement(), nullptr);
  EXPECT_EQ(window.CursorConfinement()->bottom, 4);
  window.ConfineCursor(nullptr);
  EXPECT_EQ(window.CursorConfinement(), nullptr);
}

TEST_F(WindowTest, HandlesGoStaleWhenTheWindowGoes) {
  auto window = std::make_unique<HeadlessWindow>(2, 2);
  KELVOWINDOW handle = HandleOf(window.get());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(WindowOf(handle), window.get());
  EXPECT_EQ(HandleOf(nullptr), nullptr);

  SetActiveWindow(handle);
  EXPECT_EQ(ActiveWindow(), handle);
  // Destroying the window must make its handle resolve to null and clear the active window, with
  // no call from the owner.
  window.reset();
  EXPECT_EQ(WindowOf(handle), nullptr);
  EXPECT_EQ(ActiveWindow(), nullptr);
  SetActiveWindow(nullptr);
}

}  // namespace
}  // namespace kelvo::platform::testing
