// Drawing into a device context's bitmap in a palette colour: which pixels
// a rectangle and a line cover, clipping, and the value each format stores.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "kelvo/platform/display.h"
#include "platform/display_canvas.h"

namespace kelvo::platform::testing {
namespace {

using Points = std::set<std::pair<int, int>>;

// Holds one palette for each test. Device() selects it into a new canvas, the drawing calls look
// up their index through the context, and Colour() gives the value a 32-bit pixel should then
// hold.
class DisplayDrawTest : public DisplayTest {
 protected:
  // Entry i of the palette is (17i, 17i, 255 - i); 16 entries, 15 near white.
  void SetUp() override {
    KELVOLOGPALETTE logical{0x300, 16, {}};
    for (int i = 0; i < 16; ++i) {
      // 17 * 15 is 255, so the largest entry just fits a byte.
      const auto grey = static_cast<std::uint8_t>(17 * i);
      logical.entries[i] = {grey, grey, static_cast<std::uint8_t>(255 - i), KELVO_PC_NOCOLLAPSE};
    }
    palette_ = CreatePalette(&logical);
  }
  void TearDown() override {
    DeletePalette(palette_);
    DisplayTest::TearDown();
  }
  // The 32-bit pixel for entry i, as 0x00RRGGBB: entry 5 is (85, 85, 250), or 0x5555FA.
  static std::uint32_t Colour(int i) {
    const auto grey = static_cast<std::uint32_t>(17 * i);
    return grey << 16 | grey << 8 | static_cast<std::uint32_t>(255 - i);
  }
  Canvas Device(int width, int height) const {
    Canvas canvas = Canvas::Device(width, height);
    SelectPalette(canvas.dc(), palette_, true);
    return canvas;
  }
  // Collects the pixels that are not zero, relying on a new canvas being all zero. No palette
  // colour can be missed, since blue is at least 240 in each.
  static Points Drawn(const Canvas& canvas) {
    Points drawn;
    const BitmapPixels p = canvas.pixels();
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (canvas.At(x, y) != 0) drawn.insert({x, y});
      }
    }
    return drawn;
  }
  KELVOPALETTE palette_ = nullptr;
};

TEST_F(DisplayDrawTest, RectangleIsFilledClippedWithRightAndBottomExclusive) {
  Canvas canvas = Device(4, 3);
  // Clipped to the 4 by 3 bitmap, this leaves columns 0 and 1 of rows 1 and 2.
  const KELVORECT rect{-2, 1, 2, 9};
  EXPECT_EQ(FillRectWithPaletteColour(canvas.dc(), &rect, 5), 1);
  EXPECT_EQ(Drawn(canvas), (Points{{0, 1}, {1, 1}, {0, 2}, {1, 2}}));
  EXPECT_EQ(canvas.At(1, 2), Colour(5));

  // Its left edge equals the width, so nothing is covered. The call still returns 1, and the four
  // pixels from before remain.
  const KELVORECT outside{4, 0, 9, 3};
  EXPECT_EQ(FillRectWithPaletteColour(canvas.dc(), &outside, 5), 1);
  EXPECT_EQ(Drawn(canvas).size(), 4u);
}

TEST_F(DisplayDrawTest, LineIsBresenhamWithoutItsEndPoint) {
  // On the line to (5, 2), y grows by 0.4 per column: 0, 0.4, 0.8, 1.2, 1.6 round to 0, 0, 1, 1,
  // 2. Drawn backwards it covers the same inner pixels, but (5, 2) is now included and (0, 0) left
  // out.
  struct Case {
    int x0, y0, x1, y1;
    Points expected;
  } const cases[] = {
      {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {1, 3, 1, 0, {{1, 3}, {1, 2}, {1, 1}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}}},
      {2, 2, 2, 2, {}},
      {-2, 1, 2, 1, {{0, 1}, {1, 1}}},  // clipped at the left
      {-100, -100, -1, 900000000, {}},  // its box misses the bitmap
  };
  for (const Case& c : cases) {
    Canvas canvas = Device(6, 4);
    // Success does not mean a pixel was set: the line from a point to itself and the one beside
    // the bitmap also return 1.
    EXPECT_EQ(DrawLineInPaletteColour(canvas.dc(), c.x0, c.y0, c.x1, c.y1, 3), 1);
    EXPECT_EQ(Drawn(canvas), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

TEST_F(DisplayDrawTest, PixelTakesThePaletteEntryInTheBitmapsOwnFormat) {
  Palette tableColours{};
  tableColours[1] = Rgb(119, 119, 247);  // entry 7 of the pen's palette, one step off
  // The expected value is what the format stores: a packed colour in 32 bits, a colour table index
  // in 8, a single bit in monochrome.
  struct Case {
    const char* name;
    Canvas canvas;
    int index;
    std::uint32_t expected;
  };
  std::vector<Case> cases;
  cases.push_back({"true colour", Device(2, 1), 7, Colour(7)});
  cases.push_back({"index past the palette: entry 0", Device(2, 1), 300, Colour(0)});
  cases.push_back({"8-bit DIB section: its nearest entry", Canvas::Dib8(2, 1, tableColours), 7, 1});
  cases.push_back({"monochrome: nearer white", Canvas::Monochrome(2, 1), 15, 1});
  cases.push_back({"monochrome: nearer black", Canvas::Monochrome(2, 1), 1, 0});
  for (Case& c : cases) {
    // The DIB section and monochrome canvases do not come from Device(), so they have not had the
    // palette selected yet.
    SelectPalette(c.canvas.dc(), palette_, true);
    // Starts the pixel one bit away from the expected value. Otherwise the case that expects 0
    // could pass with nothing drawn.
    c.canvas.Set(1, 0, c.expected ^ 1u);
    EXPECT_EQ(SetPixelToPaletteColour(c.canvas.dc(), 1, 0, c.index), 1) << c.name;
    EXPECT_EQ(c.canvas.At(1, 0), c.expected) << c.name;
    // Column 2 is just past the 2-wide bitmap; clipping it away still counts as success.
    EXPECT_EQ(SetPixelToPaletteColour(c.canvas.dc(), 2, 0, c.index), 1) << c.name << ": outside";
  }
}

TEST_F(DisplayDrawTest, EightBitScreenDeviceBitmapTakesTheRealizedSystemEntry) {
  SetScreenBitsPerPixel(8);
  Canvas canvas = Device(2, 1);
  // The pixel below is stored as a system palette index, so the entries need their system slots
  // first. All 16 are mapped, starting at slot 10.
  ASSERT_EQ(RealizePalette(canvas.dc()), 16);
  EXPECT_EQ(SetPixelToPaletteColour(canvas.dc(), 0, 0, 4), 1);
  EXPECT_EQ(canvas.At(0, 0), 14u) << "entry 4 took system slot 10 + 4";
}

TEST_F(DisplayDrawTest, NothingIsDrawnWithoutADeviceContextOrRectangle) {
  Canvas canvas = Device(2, 2);
  const KELVORECT rect{0, 0, 2, 2};
  // A handle that was valid once and whose context is gone: each drawing call must return 0 for
  // it.
  KELVODC stale = CreateMemoryDC();
  DeleteDC(stale);
  EXPECT_EQ(FillRectWithPaletteColour(stale, &rect, 1), 0);
  // Here the context is good and only the rectangle is missing.
  EXPECT_EQ(FillRectWithPaletteColour(canvas.dc(), nullptr, 1), 0);
  EXPECT_EQ(DrawLineInPaletteColour(stale, 0, 0, 2, 2, 1), 0);
  EXPECT_EQ(SetPixelToPaletteColour(stale, 0, 0, 1), 0);
  EXPECT_TRUE(Drawn(canvas).empty());
}

}  // namespace
}  // namespace kelvo::platform::testing
