/*
 * Checks which source pixels the copy and stretch functions take, how they clip, and how they
 * convert between 1, 8, 16 and 32 bits. Many sources hold Pattern values, which tell where a pixel
 * came from, and targets are often filled with kUntouched first, so both a shifted copy and a
 * write outside the rectangle show up. Canvas sets and reads pixels in memory, which leaves the
 * function under test as the only one that uses the device contexts. The fixture restores the
 * screen depth that one test changes.
 */
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "kelvo/platform/display.h"
#include "platform/display_canvas.h"

namespace kelvo::platform::testing {
namespace {

using CopyTest = DisplayTest;

// Pattern stays within 0 to 249, so 255 can only mean that the pixel was not written.
constexpr std::uint32_t kUntouched = 255;

// Source index of pixel (x, y): distinct within the small sources used
// here and never kUntouched.
std::uint32_t Pattern(int x, int y) { return static_cast<std::uint32_t>((x + 16 * y) % 250); }

// The colours are of no interest to copies between 8-bit surfaces; tests that convert to true
// colour set a table of their own.
Canvas PatternDib8(int width, int height) {
  Canvas canvas = Canvas::Dib8(width, height, kelvo::testing::RandomPalette(1));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) canvas.Set(x, y, Pattern(x, y));
  }
  return canvas;
}

// Packs a colour the way a 32-bit pixel reads back: (40, 50, 60) becomes 0x28323C.
std::uint32_t ToRgb(const KELVOCOLOR& c) {
  return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// The two surfaces have different palettes, so matching by colour would change the indices. Target
// (2, 1) takes source (1, 0), which is why the expected pattern is shifted by one both ways.
TEST_F(CopyTest, IndicesAreCopiedBetweenEightBitSurfacesWhateverTheirColours) {
  Canvas source = PatternDib8(6, 5);
  Canvas target = Canvas::Dib8(8, 8, kelvo::testing::RandomPalette(2));
  target.Fill(kUntouched);

  EXPECT_NE(BitBlt(target.dc(), 2, 1, 3, 4, source.dc(), 1, 0), 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 5;
      EXPECT_EQ(target.At(x, y), inside ? Pattern(x - 1, y - 1) : kUntouched) << x << "," << y;
    }
  }
}

TEST_F(CopyTest, EightBitsBecomeTrueColourThroughTheSourceTable) {
  const Palette colours = kelvo::testing::RandomPalette(3);
  // Wide enough that every index occurs, at an offset in both surfaces.
  Canvas source = Canvas::Dib8(300, 3, colours, false);
  // With 300 columns the index wraps at 256, so each table entry is looked up at least once in a
  // row.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 300; ++x) source.Set(x, y, static_cast<std::uint32_t>((x + y) % 256));
  }
  Canvas target = Canvas::Device(320, 6);
  ASSERT_EQ(target.pixels().bitsPerPixel, 32);

  EXPECT_NE(BitBlt(target.dc(), 7, 2, 290, 3, source.dc(), 5, 0), 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 290; ++x) {
      ASSERT_EQ(target.At(x + 7, y + 2), ToRgb(colours[(x + 5 + y) % 256])) << x << "," << y;
    }
  }
  // The copy covers columns 7 to 296. Columns 6 and 297 are its direct neighbours and must keep
  // the zero of a new bitmap.
  EXPECT_EQ(target.At(6, 2), 0u);
  EXPECT_EQ(target.At(297, 2), 0u);
}

TEST_F(CopyTest, ReplacedColourTableIsUsedByTheNextCopy) {
  Canvas source = Canvas::Dib8(1, 1, kelvo::testing::UniformPalette(Rgb(1, 2, 3)));
  Canvas target = Canvas::Device(1, 1);
  // The table is replaced after the bitmap was selected, so a copy that relied on colours saved
  // earlier would still give (1, 2, 3).
  SetDibColors(source.bitmap(), kelvo::testing::UniformPalette(Rgb(40, 50, 60)).data());
  BitBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0);
  EXPECT_EQ(target.At(0, 0), 0x28323Cu);
}

TEST_F(CopyTest, TrueColourTakesTheNearestEntryOfTheDestinationTable) {
  Palette colours = kelvo::testing::UniformPalette(Rgb(0, 0, 0));
  colours[3] = Rgb(250, 0, 0);
  colours[7] = Rgb(0, 0, 250);
  colours[9] = Rgb(0, 0, 250);  // a tie with 7, which keeps the lower index
  colours[200] = Rgb(128, 128, 128);
  Canvas target = Canvas::Dib8(4, 1, colours);
  Canvas source = Canvas::Dib32(4, 1);
  source.Set(0, 0, 0xFF1010);
  source.Set(1, 0, 0x0000FF);
  // This is (112, 120, 144), which is 16, 8 and 16 away from the grey in entry 200 and much
  // further from the others.
  source.Set(2, 0, 0x707890);
  // Black fills all the entries not set above, so this near-black pixel is another tie, and the
  // lowest index, 0, wins.
  source.Set(3, 0, 0x000001);

  BitBlt(target.dc(), 0, 0, 4, 1, source.dc(), 0, 0);
  EXPECT_EQ(target.At(0, 0), 3u);
  EXPECT_EQ(target.At(1, 0), 7u);
  EXPECT_EQ(target.At(2, 0), 200u);
  EXPECT_EQ(target.At(3, 0), 0u);
}

TEST_F(CopyTest, EightBitDeviceBitmapConvertsThroughTheSystemPalette) {
  SetScreenBitsPerPixel(8);
  Canvas source = Canvas::Device(3, 1);
  ASSERT_EQ(source.pixels().bitsPerPixel, 8);
  // A device bitmap has no colour table of its own, so the copy must fall back on the system
  // palette, where 249 is red, 7 light grey and 255 white.
  ASSERT_EQ(source.pixels().colors, nullptr);
  source.Set(0, 0, 249);
  source.Set(1, 0, 7);
  source.Set(2, 0, 255);
  Canvas target = Canvas::Dib32(3, 1);

  BitBlt(target.dc(), 0, 0, 3, 1, source.dc(), 0, 0);
  EXPECT_EQ(target.At(0, 0), 0xFF0000u);
  EXPECT_EQ(target.At(1, 0), 0xC0C0C0u);
  EXPECT_EQ(target.At(2, 0), 0xFFFFFFu);
}

TEST_F(CopyTest, MonochromeIsBlackAndWhiteBothWays) {
  Canvas mask = Canvas::Monochrome(3, 1);
  mask.Set(1, 0, 1);
  Canvas colour = Canvas::Dib32(3, 1);
  BitBlt(colour.dc(), 0, 0, 3, 1, mask.dc(), 0, 0);
  EXPECT_EQ(colour.At(0, 0), 0x000000u);
  EXPECT_EQ(colour.At(1, 0), 0xFFFFFFu);

  // Entry 4 is the only black and entry 5 the only white, so the expected indices cannot come from
  // another entry.
  Palette colours = kelvo::testing::UniformPalette(Rgb(90, 90, 90));
  colours[4] = Rgb(0, 0, 0);
  colours[5] = Rgb(255, 255, 255);
  Canvas indexed = Canvas::Dib8(3, 1, colours);
  BitBlt(indexed.dc(), 0, 0, 3, 1, mask.dc(), 0, 0);
  EXPECT_EQ(indexed.At(0, 0), 4u);
  EXPECT_EQ(indexed.At(1, 0), 5u);

  // Into one bit: the nearer of black and white.
  colour.Set(0, 0, 0x808080);
  // 0x7F is 127 from black and 128 from white, so it becomes 0. 0x80 is the other way round and
  // becomes 1.
  colour.Set(1, 0, 0x7F7F7F);
  colour.Set(2, 0, 0xFFFFFF);
  BitBlt(mask.dc(), 0, 0, 3, 1, colour.dc(), 0, 0);
  EXPECT_EQ(mask.At(0, 0), 1u);
  EXPECT_EQ(mask.At(1, 0), 0u);
  EXPECT_EQ(mask.At(2, 0), 1u);
}

TEST_F(CopyTest, SixteenBitPixelsAreFiveBitsPerChannel) {
  // Canvas has no 16-bit form, so the bitmap is set up and released by hand. The height of -1
  // stores the single row from the top.
  const KELVODIBHEADER header = DibHeader(3, -1, 16);
  std::uint8_t* bits = nullptr;
  KELVOBITMAP bitmap = CreateDibSection(&header, nullptr, &bits);
  ASSERT_NE(bitmap, nullptr);
  KELVODC dc = CreateMemoryDC();
  KELVOBITMAP old = SelectBitmap(dc, bitmap);
  const std::uint16_t stored[3] = {0x7C00, 0x03E0, 0x0010};
  std::memcpy(bits, stored, sizeof stored);

  Canvas colour = Canvas::Dib32(3, 1);
  BitBlt(colour.dc(), 0, 0, 3, 1, dc, 0, 0);
  EXPECT_EQ(colour.At(0, 0), 0xFF0000u);
  EXPECT_EQ(colour.At(1, 0), 0x00FF00u);
  // Blue 16 of 31 widens to eight bits by repeating its top bits: (16 << 3) | (16 >> 2) = 0x84. In
  // the same way 31 becomes 0xFF.
  EXPECT_EQ(colour.At(2, 0), 0x000084u);

  colour.Set(0, 0, 0xFF8007);
  BitBlt(dc, 0, 0, 1, 1, colour.dc(), 0, 0);
  std::uint16_t back = 0;
  std::memcpy(&back, bits, sizeof back);
  // Going back drops the low three bits: red 0xFF gives 31, green 0x80 gives 16 and blue 7 gives
  // 0, so 31 << 10 | 16 << 5 = 0x7E00.
  EXPECT_EQ(back, 0x7E00);

  SelectBitmap(dc, old);
  DeleteBitmap(bitmap);
  DeleteDC(dc);
}

// One copy with its destination and source rectangles. For a plain copy both have the same size,
// and the name is there for the failure message.
struct CopyCase {
  const char* name;
  int dx, dy, dw, dh, sx, sy, sw, sh;
};

// Destination pixel (dx + i, dy + j) takes source pixel
// (sx + i * sw / dw, sy + j * sh / dh) when both lie inside their surfaces.
void ExpectCopied(const Canvas& target, const CopyCase& c, int sourceWidth, int sourceHeight) {
  const BitmapPixels p = target.pixels();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // Offsets count from the rectangle as it was asked for, not from its visible part, so
      // clipping must not shift which source pixel is taken.
      const int i = x - c.dx;
      const int j = y - c.dy;
      std::uint32_t expected = kUntouched;
      if (i >= 0 && i < c.dw && j >= 0 && j < c.dh) {
        // Integer division rounds down. In the "enlarge" case, i = 5 gives 1 + 5 * 3 / 8 = 2. With
        // equal sizes the formula is just sx + i.
        const int fromX = c.sx + i * c.sw / c.dw;
        const int fromY = c.sy + j * c.sh / c.dh;
        // A destination pixel whose source lies outside the surface is left alone, not filled with
        // some colour.
        if (fromX >= 0 && fromX < sourceWidth && fromY >= 0 && fromY < sourceHeight) {
          expected = Pattern(fromX, fromY);
        }
      }
      ASSERT_EQ(target.At(x, y), expected) << c.name << " at " << x << "," << y;
    }
  }
}

TEST_F(CopyTest, CopiesClipToBothSurfaces) {
  // Source 6x5, destination 8x7.
  const CopyCase cases[] = {
      {"inside", 1, 1, 4, 3, 1, 1, 4, 3},
      {"destination left", -2, 1, 5, 3, 0, 0, 5, 3},
      {"destination top", 1, -3, 4, 5, 0, 0, 4, 5},
      {"destination right", 6, 0, 5, 4, 0, 0, 5, 4},
      {"destination bottom", 0, 5, 4, 5, 0, 0, 4, 5},
      {"source left", 0, 0, 5, 3, -2, 0, 5, 3},
      {"source top", 0, 0, 4, 4, 1, -2, 4, 4},
      {"source right", 0, 0, 5, 3, 3, 0, 5, 3},
      {"source bottom", 0, 0, 4, 5, 0, 2, 4, 5},
      {"all sides", -1, -1, 12, 12, -2, -2, 12, 12},
      {"nowhere", 20, 20, 3, 3, 0, 0, 3, 3},
  };
  Canvas source = PatternDib8(6, 5);
  for (const CopyCase& c : cases) {
    Canvas target = Canvas::Dib8(8, 7, kelvo::testing::CubePalette());
    target.Fill(kUntouched);
    // A copy that is clipped away completely, as in "nowhere", still counts as a success. In "all
    // sides", target column 0 would need source column -1 and stays untouched, while column 1
    // takes source column 0.
    EXPECT_NE(BitBlt(target.dc(), c.dx, c.dy, c.dw, c.dh, source.dc(), c.sx, c.sy), 0) << c.name;
    ExpectCopied(target, c, 6, 5);
  }
}

TEST_F(CopyTest, StretchTakesTheNearestSourcePixel) {
  Canvas source = PatternDib8(6, 5);
  const CopyCase cases[] = {
      {"enlarge", 0, 0, 8, 7, 1, 1, 3, 2},
      {"shrink", 1, 1, 3, 2, 0, 0, 6, 5},
      {"enlarge one way, shrink the other", 0, 0, 8, 2, 2, 0, 3, 5},
      {"clipped on every side", -3, -2, 15, 12, -1, -1, 7, 6},
  };
  for (const CopyCase& c : cases) {
    Canvas target = Canvas::Dib8(8, 7, kelvo::testing::CubePalette());
    target.Fill(kUntouched);
    // In the last case the first visible pixel is 3 columns into the rectangle and takes source
    // column -1 + 3 * 7 / 15 = 0. Scaling only the visible part would pick other pixels.
    EXPECT_NE(StretchBlt(target.dc(), c.dx, c.dy, c.dw, c.dh, source.dc(), c.sx, c.sy, c.sw, c.sh),
              0)
        << c.name;
    ExpectCopied(target, c, 6, 5);
  }

  // Doubling repeats every pixel; thirds take pixels 0, 2 and 5 of eight.
  Canvas row = Canvas::Dib8(8, 1, kelvo::testing::CubePalette());
  for (int x = 0; x < 8; ++x) row.Set(x, 0, static_cast<std::uint32_t>(x));
  Canvas wide = Canvas::Dib8(8, 1, kelvo::testing::CubePalette());
  StretchBlt(wide.dc(), 0, 0, 8, 1, row.dc(), 0, 0, 4, 1);
  const std::uint32_t doubled[] = {0, 0, 1, 1, 2, 2, 3, 3};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(wide.At(x, 0), doubled[x]);
  Canvas narrow = Canvas::Dib8(3, 1, kelvo::testing::CubePalette());
  // The columns taken are i * 8 / 3 for i = 0, 1 and 2.
  StretchBlt(narrow.dc(), 0, 0, 3, 1, row.dc(), 0, 0, 8, 1);
  EXPECT_EQ(narrow.At(0, 0), 0u);
  EXPECT_EQ(narrow.At(1, 0), 2u);
  EXPECT_EQ(narrow.At(2, 0), 5u);
}

TEST_F(CopyTest, StretchIntoTrueColourConvertsEachTakenPixel) {
  const Palette colours = kelvo::testing::RandomPalette(4);
  Canvas source = PatternDib8(6, 5);
  SetDibColors(source.bitmap(), colours.data());
  Canvas target = Canvas::Device(12, 10);
  StretchBlt(target.dc(), 0, 0, 12, 10, source.dc(), 0, 0, 6, 5);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      // The target is twice the source in both directions, so halving the coordinates gives the
      // source pixel, whose index is then looked up in the new table.
      ASSERT_EQ(target.At(x, y), ToRgb(colours[Pattern(x / 2, y / 2)])) << x << "," << y;
    }
  }
}

TEST_F(CopyTest, EmptySizesAndStaleDeviceContextsCopyNothing) {
  Canvas source = PatternDib8(4, 4);
  Canvas target = Canvas::Dib8(4, 4, kelvo::testing::CubePalette());
  target.Fill(kUntouched);
  // An empty or negative size returns 0, unlike a rectangle that merely misses the surface. A
  // negative width is refused too, not taken as a request to mirror.
  EXPECT_EQ(BitBlt(target.dc(), 0, 0, 0, 4, source.dc(), 0, 0), 0);
  EXPECT_EQ(BitBlt(target.dc(), 0, 0, 4, -1, source.dc(), 0, 0), 0);
  EXPECT_EQ(StretchBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 0, 4), 0);
  EXPECT_EQ(StretchBlt(target.dc(), 0, 0, -4, 4, source.dc(), 0, 0, 4, 4), 0);

  // The handle is deleted before use, and it must be refused both as source and as target.
  KELVODC gone = CreateMemoryDC();
  DeleteDC(gone);
  EXPECT_EQ(BitBlt(target.dc(), 0, 0, 4, 4, gone, 0, 0), 0);
  EXPECT_EQ(BitBlt(gone, 0, 0, 4, 4, source.dc(), 0, 0), 0);
  EXPECT_EQ(target.At(0, 0), kUntouched);
}

TEST_F(CopyTest, CopyWithinOneSurfaceReadsTheOriginalPixels) {
  Canvas canvas = PatternDib8(6, 5);
  // Source and target overlap, one pixel apart on the diagonal. Copying in place from the top left
  // would write (1, 1) and then read it again for (2, 2), spreading one value along the diagonal.
  BitBlt(canvas.dc(), 1, 1, 5, 4, canvas.dc(), 0, 0);
  for (int y = 1; y < 5; ++y) {
    for (int x = 1; x < 6; ++x) EXPECT_EQ(canvas.At(x, y), Pattern(x - 1, y - 1)) << x << "," << y;
  }
}

TEST_F(CopyTest, StoredRowOrderFollowsTheSignOfTheHeight) {
  const Palette colours = kelvo::testing::CubePalette();
  for (const bool topDown : {true, false}) {
    Canvas dib = Canvas::Dib8(3, 2, colours, topDown);
    const BitmapPixels p = dib.pixels();
    // Each stored row filled with its own number.
    const std::uint8_t* firstStored = topDown ? p.top : p.top + p.pitch;
    std::uint8_t* rows = const_cast<std::uint8_t*>(firstStored);
    std::memset(rows, 1, 3);
    // Three 8-bit pixels are padded to 4 bytes, so the second stored row starts at offset 4.
    std::memset(rows + 4, 2, 3);

    Canvas target = Canvas::Dib8(3, 2, colours);
    BitBlt(target.dc(), 0, 0, 3, 2, dib.dc(), 0, 0);
    EXPECT_EQ(target.At(0, 0), topDown ? 1u : 2u);
    EXPECT_EQ(target.At(2, 1), topDown ? 2u : 1u);
  }
}

// A 4x6 picture whose pixel (x, y) is 10 * y + x, stored as a DIB.
std::vector<std::uint8_t> StoredPicture(bool bottomUp) {
  std::vector<std::uint8_t> bits(4 * 6);
  for (int y = 0; y < 6; ++y) {
    // Bottom-up, picture row 0 goes to stored row 5. At a width of 4 no row padding is needed.
    const int stored = bottomUp ? 5 - y : y;
    for (int x = 0; x < 4; ++x) bits[stored * 4 + x] = static_cast<std::uint8_t>(10 * y + x);
  }
  return bits;
}

TEST_F(CopyTest, SetDibitsCountsBottomUpSourceRowsFromTheBottom) {
  const Palette colours = kelvo::testing::CubePalette();
  const std::vector<std::uint8_t> bottomUp = StoredPicture(true);
  const std::vector<std::uint8_t> topDown = StoredPicture(false);
  const KELVODIBHEADER up = DibHeader(4, 6, 8);
  const KELVODIBHEADER down = DibHeader(4, -6, 8);

  // The 2x2 rectangle at picture (1, 3): bottom-up, its lower-left corner
  // is stored row 6 - 3 - 2 = 1; top-down, the row is 3 itself.
  Canvas target = Canvas::Dib8(2, 2, colours);
  ASSERT_NE(SetDibitsToDevice(target.dc(), 0, 0, 2, 2, 1, 1, 0, 6, bottomUp.data(), &up,
                              colours.data()),
            0);
  EXPECT_EQ(target.At(0, 0), 31u);
  // Target (1, 1) is picture pixel (2, 4), hence 42. The same two values are expected of the
  // top-down copy, where only the source row argument differs.
  EXPECT_EQ(target.At(1, 1), 42u);

  target.Fill(kUntouched);
  SetDibitsToDevice(target.dc(), 0, 0, 2, 2, 1, 3, 0, 6, topDown.data(), &down, colours.data());
  EXPECT_EQ(target.At(0, 0), 31u);
  EXPECT_EQ(target.At(1, 1), 42u);
}

TEST_F(CopyTest, SetDibitsDrawsOnlyTheScanLinesGiven) {
  const Palette colours = kelvo::testing::CubePalette();
  const std::vector<std::uint8_t> bottomUp = StoredPicture(true);
  const KELVODIBHEADER up = DibHeader(4, 6, 8);
  Canvas target = Canvas::Dib8(4, 6, colours);
  target.Fill(kUntouched);

  // Stored rows 2..4 (picture rows 3..1), handed over from row 2 on.
  EXPECT_NE(SetDibitsToDevice(target.dc(), 0, 0, 4, 6, 0, 0, 2, 3, bottomUp.data() + 2 * 4, &up,
                              colours.data()),
            0);
  // The data pointer starts at stored row 2, as the call says it does. Stored row s is picture row
  // 5 - s, so rows 1 to 3 are drawn, each at its own height, and the rest stay untouched.
  for (int y = 0; y < 6; ++y) {
    const bool given = y >= 1 && y <= 3;
    EXPECT_EQ(target.At(3, y), given ? 10u * static_cast<unsigned>(y) + 3 : kUntouched) << y;
  }
}

TEST_F(CopyTest, StretchDibitsCountsSourceRowsFromTheTop) {
  const Palette colours = kelvo::testing::RandomPalette(5);
  const std::vector<std::uint8_t> bottomUp = StoredPicture(true);
  const KELVODIBHEADER up = DibHeader(4, 6, 8);
  Canvas target = Canvas::Device(4, 4);
  ASSERT_NE(StretchDibits(target.dc(), 0, 0, 4, 4, 2, 1, 2, 2, bottomUp.data(), &up,
                          colours.data()),
            0);
  // The source rectangle starts at column 2, row 1, so its first pixel is 12 and its last, at
  // column 3 of row 2, is 23. Row 1 is counted from the top although the data is bottom-up, unlike
  // in SetDibitsToDevice.
  EXPECT_EQ(target.At(0, 0), ToRgb(colours[12]));
  EXPECT_EQ(target.At(3, 3), ToRgb(colours[23]));

  const KELVODIBHEADER rle = [&] {
    KELVODIBHEADER h = up;
    h.compression = KELVO_BI_RLE8;
    return h;
  }();
  // Compressed data is refused with 0, and so, below, are 8-bit pixels without a colour table.
  EXPECT_EQ(StretchDibits(target.dc(), 0, 0, 4, 4, 0, 0, 4, 4, bottomUp.data(), &rle,
                          colours.data()),
            0);
  EXPECT_EQ(StretchDibits(target.dc(), 0, 0, 4, 4, 0, 0, 4, 4, bottomUp.data(), &up, nullptr), 0);
}

}  // namespace
}  // namespace kelvo::platform::testing
