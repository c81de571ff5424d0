// Device bitmaps made from 8-bit DIB pixels and read back into them: the
// screen's format, row order, colour conversion both ways, and what is
// left alone.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kelvo/platform/display.h"
#include "platform/display_canvas.h"

namespace kelvo::platform::testing {
namespace {

using DibBitmapsTest = DisplayTest;

// Colours that differ in red, so every one is found exactly: entry i is (i, 255 - i, 7i).
Palette DistinctColours() {
  Palette colours{};
  // Blue wraps to stay within a byte: entry 100 has 700 & 255 = 188.
  for (int i = 0; i < 256; ++i)
    colours[static_cast<std::size_t>(i)] = Rgb(i, 255 - i, (7 * i) & 255);
  return colours;
}

// Packs a colour as 0x00RRGGBB, the layout the 32-bit pixels are compared in: entry 1, (1, 254,
// 7), gives 0x01FE07. The top byte is zero.
std::uint32_t RgbOf(const KELVOCOLOR& c) {
  return std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
}

// An 8-bit DIB in memory: `pictureRows` top row first, stored as the sign of height says.
struct Dib {
  KELVODIBHEADER header;
  std::vector<std::uint8_t> bits;

  // Needs at least one row, and every row as long as the first, since the width is taken from row
  // 0 and the fill loop indexes each row up to it.
  Dib(const std::vector<std::vector<int>>& pictureRows, bool topDown) {
    const int height = static_cast<int>(pictureRows.size());
    const int width = static_cast<int>(pictureRows[0].size());
    // The header comes first: Stride() and At() below both read their sizes from it.
    header = DibHeader(width, topDown ? -height : height, 8);
    // 0xEE marks the padding, which the loop never overwrites. With a width of 3, byte 3 of each
    // stored row keeps it.
    bits.assign(Stride() * static_cast<std::size_t>(height), 0xEE);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) At(x, y) = static_cast<std::uint8_t>(pictureRows[y][x]);
    }
  }
  // Rows are padded to a multiple of four bytes: width 3 takes 4, width 4 takes 4, width 5 takes
  // 8.
  std::size_t Stride() const {
    return (static_cast<std::size_t>(header.width) + 3) & ~std::size_t{3};
  }
  // Takes picture coordinates, row 0 at the top, whichever way the rows are stored. In a bottom-up
  // DIB of height 2, picture row 0 is stored row 1. There is no bounds check.
  std::uint8_t& At(int x, int y) {
    const int height = header.height < 0 ? -header.height : header.height;
    const int stored = header.height < 0 ? y : height - 1 - y;
    return bits[static_cast<std::size_t>(stored) * Stride() + static_cast<std::size_t>(x)];
  }
};

TEST_F(DibBitmapsTest, DeviceBitmapTakesEachPictureRowThroughTheColourTable) {
  const Palette colours = DistinctColours();
  for (const bool topDown : {false, true}) {
    Dib dib({{1, 2, 3}, {40, 50, 60}}, topDown);
    // Made larger than the DIB: what the DIB does not cover stays zero.
    const KELVODIBHEADER size = DibHeader(4, 3, 16);
    KELVOBITMAP bitmap =
        CreateDeviceBitmapFromDib(&size, dib.bits.data(), &dib.header, colours.data());
    ASSERT_NE(bitmap, nullptr);
    const BitmapPixels p = PixelsOf(bitmap);
    // The size header asks for 16 bits, but the bitmap comes out in 32: only its width and height
    // count here.
    ASSERT_EQ(p.bitsPerPixel, 32);
    EXPECT_EQ(p.width, 4);
    EXPECT_EQ(p.height, 3);
    // Rows count from the top picture row and are pitch bytes apart. memcpy reads the pixel
    // without assuming alignment.
    const auto at = [&](int x, int y) {
      std::uint32_t v;
      std::memcpy(&v, p.top + y * p.pitch + 4 * x, sizeof v);
      return v;
    };
    // Both sides count from the top, so the same expectation holds for either storage order. Pixel
    // (0, 1) is index 40, colour (40, 215, 24), in both.
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(at(x, y), RgbOf(colours[dib.At(x, y)])) << topDown << x << y;
    }
    // One pixel right of the 3-wide DIB and one below its two rows.
    EXPECT_EQ(at(3, 0), 0u);
    EXPECT_EQ(at(0, 2), 0u);
    DeleteBitmap(bitmap);
  }
}

TEST_F(DibBitmapsTest, EightBitScreenTakesTheNearestSystemPaletteEntryBothWays) {
  // Set before the bitmap is made, because the bitmap takes the screen's format at creation.
  SetScreenBitsPerPixel(8);
  Palette colours{};
  colours[0] = Rgb(255, 0, 0);      // static 249
  colours[1] = Rgb(128, 0, 0);      // static 1
  colours[2] = Rgb(250, 250, 250);  // nearest white, 255
  Dib dib({{0, 1, 2}}, false);
  // Only the first three table entries are filled in; the other 253 are zero.
  dib.header.clrUsed = 3;
  KELVOBITMAP bitmap =
      CreateDeviceBitmapFromDib(&dib.header, dib.bits.data(), &dib.header, colours.data());
  ASSERT_NE(bitmap, nullptr);
  const BitmapPixels p = PixelsOf(bitmap);
  ASSERT_EQ(p.bitsPerPixel, 8);
  // The bitmap has no colour table of its own: its bytes are indices into the system palette.
  EXPECT_EQ(p.colors, nullptr);
  EXPECT_EQ(p.top[0], 249);
  EXPECT_EQ(p.top[1], 1);
  EXPECT_EQ(p.top[2], 255);

  // Read back through the system palette's colours, into another table.
  Palette other{};
  // Red and dark red trade places compared with the first table, so a read that copied the source
  // indices would fail. System entry 249 is red, now index 1; system entry 1 is dark red, now
  // index 0.
  other[0] = Rgb(128, 0, 0);
  other[1] = Rgb(255, 0, 0);
  other[2] = Rgb(255, 255, 255);
  // The 9s are no expected result, so a pixel that was not written shows up.
  Dib back({{9, 9, 9}}, false);
  ASSERT_EQ(ReadBitmapAsDib(bitmap, 0, 1, back.bits.data(), &back.header, other.data()), 1);
  EXPECT_EQ(back.At(0, 0), 1);
  EXPECT_EQ(back.At(1, 0), 0);
  EXPECT_EQ(back.At(2, 0), 2);
  DeleteBitmap(bitmap);
}

TEST_F(DibBitmapsTest, ReadBackFindsExactColoursFirstIndexAndNearestOtherwise) {
  Palette colours = DistinctColours();
  colours[9] = colours[4];  // a twin: index 4 comes back for both
  Canvas device = Canvas::Device(4, 1);
  device.Set(0, 0, RgbOf(colours[4]));
  device.Set(1, 0, RgbOf(colours[200]));
  // Blue of entry 30 is 210, so adding 1 does not carry into green. No entry has this exact
  // colour, and 30 is the closest.
  device.Set(2, 0, RgbOf(colours[30]) + 1);           // one blue step off
  device.Set(3, 0, 0xFF000000u | RgbOf(colours[7]));  // the top byte is not colour
  Dib dib({{0, 0, 0, 0}}, false);
  ASSERT_EQ(ReadBitmapAsDib(device.bitmap(), 0, 1, dib.bits.data(), &dib.header, colours.data()),
            1);
  EXPECT_EQ(dib.At(0, 0), 4);
  EXPECT_EQ(dib.At(1, 0), 200);
  EXPECT_EQ(dib.At(2, 0), 30);
  EXPECT_EQ(dib.At(3, 0), 7);
}

// Scan lines are stored rows: from the bottom of a bottom-up DIB.
TEST_F(DibBitmapsTest, ReadBackWritesOnlyTheScanLinesAskedAndTheColumnsTheBitmapHas) {
  const Palette colours = DistinctColours();
  // One column narrower than the DIBs below, so their column 2 has no source pixel and must keep
  // its 9.
  Canvas device = Canvas::Device(2, 3);
  // The rows hold the colours of indices 1, 2, then 11, 12, then 21, 22. None is 9, the mark for
  // untouched pixels.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x)
      device.Set(x, y, RgbOf(colours[static_cast<std::size_t>(10 * y + x + 1)]));
  }
  struct Case {
    bool topDown;
    int first, count, written;
    std::vector<std::vector<int>> expected;  // picture rows, top first; 9 untouched
  } const cases[] = {
      {false, 0, 3, 3, {{1, 2, 9}, {11, 12, 9}, {21, 22, 9}}},
      {false, 0, 1, 1, {{9, 9, 9}, {9, 9, 9}, {21, 22, 9}}},
      {false, 1, 5, 2, {{1, 2, 9}, {11, 12, 9}, {9, 9, 9}}},
      {true, 0, 1, 1, {{1, 2, 9}, {9, 9, 9}, {9, 9, 9}}},
      {false, 3, 1, 0, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}},
  };
  for (const Case& c : cases) {
    Dib dib({{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, c.topDown);
    // The buffer passed is the whole DIB, and each scan line lands at its own place in it: with
    // first = 1, writing begins one stride in, and stored row 0, the bottom picture row, keeps its
    // 9s.
    EXPECT_EQ(ReadBitmapAsDib(device.bitmap(), c.first, c.count, dib.bits.data(), &dib.header,
                              colours.data()),
              c.written)
        << c.topDown << c.first << c.count;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(dib.At(x, y), c.expected[y][x]) << c.first << c.count << x << y;
    }
    // Byte 3 is the padding of stored row 0: three pixels in a stride of four.
    EXPECT_EQ(dib.bits[3], 0xEE) << "row padding is not written";
  }
}

// What the pattern bridge relies on: pixels survive the trip on either
// screen, given the palette the library builds (static colours at both
// ends, its own colours realized in between).
TEST_F(DibBitmapsTest, RoundTripGivesTheSameIndicesOnBothScreens) {
  Palette colours = DistinctColours();
  KELVOLOGPALETTE logical{0x300, 256, {}};
  for (int i = 0; i < 256; ++i) {
    const bool isStatic = i < 10 || i > 245;
    if (isStatic) {
      // The last ten entries continue the table of static colours: 246 maps to 10 and 255 to 19.
      const KELVOPALETTEENTRY& s = StaticColours()[i < 10 ? i : i - 236];
      colours[static_cast<std::size_t>(i)] = Rgb(s.red, s.green, s.blue);
    }
    // Read after the static colours are put in, so the logical palette and the DIB's colour table
    // agree entry by entry.
    const KELVOCOLOR& c = colours[static_cast<std::size_t>(i)];
    logical.entries[i] = {c.red, c.green, c.blue,
                          static_cast<std::uint8_t>(isStatic ? 0 : KELVO_PC_NOCOLLAPSE)};
  }
  for (const int bits : {32, 8}) {
    SetScreenBitsPerPixel(bits);
    KELVODC dc = CreateMemoryDC();
    KELVOPALETTE palette = CreatePalette(&logical);
    SelectPalette(dc, palette, true);
    // Must come before the bitmap is made: on the 8-bit screen pixels are matched against the
    // system palette, which holds the middle colours only once they are realized.
    RealizePalette(dc);
    // The indices sit on both sides of each border between static and own colours: 9 and 10, 245
    // and 246.
    Dib original({{0, 3, 9, 10, 11}, {100, 200, 245, 246, 255}}, false);
    KELVOBITMAP bitmap = CreateDeviceBitmapFromDib(&original.header, original.bits.data(),
                                                   &original.header, colours.data());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelsOf(bitmap).bitsPerPixel, bits);
    Dib back({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, false);
    EXPECT_EQ(ReadBitmapAsDib(bitmap, 0, 2, back.bits.data(), &back.header, colours.data()), 2);
    // Compares whole buffers, including the three padding bytes per row, which stay 0xEE in both.
    EXPECT_EQ(back.bits, original.bits) << bits << " bits";
    DeleteBitmap(bitmap);
    DeletePalette(palette);
    DeleteDC(dc);
  }
}

TEST_F(DibBitmapsTest, UnusableDibsAndBitmapsAreRefused) {
  const Palette colours = DistinctColours();
  Dib dib({{1, 2}}, false);
  const int live = LiveBitmapCount();
  // Each of these two headers differs from the good one in a single field, so that field alone
  // causes the refusal.
  KELVODIBHEADER wide = dib.header;
  wide.bitCount = 32;
  KELVODIBHEADER packed = dib.header;
  packed.compression = KELVO_BI_RLE8;
  for (const KELVODIBHEADER* format : {&wide, &packed}) {
    EXPECT_EQ(CreateDeviceBitmapFromDib(&dib.header, dib.bits.data(), format, colours.data()),
              nullptr);
  }
  EXPECT_EQ(CreateDeviceBitmapFromDib(&dib.header, dib.bits.data(), &dib.header, nullptr), nullptr);
  EXPECT_EQ(CreateDeviceBitmapFromDib(nullptr, dib.bits.data(), &dib.header, colours.data()),
            nullptr);
  // Makes the next bitmap creation fail, so the call has valid arguments and still returns null.
  FailNthBitmap(1);
  EXPECT_EQ(CreateDeviceBitmapFromDib(&dib.header, dib.bits.data(), &dib.header, colours.data()),
            nullptr);
  // No refused call left a bitmap behind. This is checked before the canvases below, which hold
  // bitmaps too.
  EXPECT_EQ(LiveBitmapCount(), live);

  Canvas mask = Canvas::Monochrome(2, 1);
  Canvas device = Canvas::Device(2, 1);
  EXPECT_EQ(ReadBitmapAsDib(mask.bitmap(), 0, 1, dib.bits.data(), &dib.header, colours.data()), 0);
  EXPECT_EQ(ReadBitmapAsDib(device.bitmap(), 0, 1, dib.bits.data(), &wide, colours.data()), 0);
  EXPECT_EQ(ReadBitmapAsDib(device.bitmap(), -1, 2, dib.bits.data(), &dib.header, colours.data()),
            0);
  EXPECT_EQ(ReadBitmapAsDib(nullptr, 0, 1, dib.bits.data(), &dib.header, colours.data()), 0);
  // The refused reads left the DIB's pixel as it was.
  EXPECT_EQ(dib.At(0, 0), 1);
}

}  // namespace
}  // namespace kelvo::platform::testing
