/*
 * Checks how bitmaps and device contexts are created, selected, queried and deleted through their
 * handles. Creation tests read the result back with PixelsOf and compare layout, colours and block
 * size; refusal tests expect null or zero and an unchanged object. Screen depth, the live bitmap
 * count, the flush count and the failure hooks are state shared beyond a single object, so counts
 * are compared with a value taken earlier in the same test. Where a test changes the screen depth,
 * the order of creating and reading matters, because some answers are fixed at creation and others
 * follow the screen.
 */
#include <cstdint>
#include <gtest/gtest.h>

#include "kelvo/platform/display.h"
#include "kelvo/platform/memory.h"
#include "platform/display_canvas.h"

namespace kelvo::platform::testing {
namespace {

using DisplayObjectsTest = DisplayTest;

const Palette kColours = kelvo::testing::CubePalette();

// Rows are padded to a multiple of four bytes: 5 pixels at 8 bits take 5 bytes and become 8, and 3
// pixels at 16 bits take 6 and also become 8. A negative height asks for top-down storage, and
// PixelsOf reports the row count without the sign.
TEST_F(DisplayObjectsTest, DibSectionRowsAreLaidOutAsTheHeaderSays) {
  struct Case {
    int width, height, bitCount;
    std::ptrdiff_t rowBytes;
  } const cases[] = {
      {3, 2, 8, 4},    {4, 2, 8, 4},   {5, -2, 8, 8},  {3, 3, 16, 8},
      {2, -3, 16, 4},  {3, 2, 32, 12}, {1, -1, 32, 4},
  };
  for (const Case& c : cases) {
    const KELVODIBHEADER header = DibHeader(c.width, c.height, c.bitCount);
    std::uint8_t* bits = nullptr;
    KELVOBITMAP bitmap = CreateDibSection(&header, kColours.data(), &bits);
    ASSERT_NE(bitmap, nullptr) << c.width << "x" << c.height << "x" << c.bitCount;
    const BitmapPixels p = PixelsOf(bitmap);
    const int rows = c.height < 0 ? -c.height : c.height;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, rows);
    EXPECT_EQ(p.bitsPerPixel, c.bitCount);
    // The first stored row is the top one only when stored top-down.
    EXPECT_EQ(p.pitch, c.height < 0 ? c.rowBytes : -c.rowBytes);
    // PixelsOf gives the top row of the picture, while bits is the lowest address. For the 3 x 3
    // case at 16 bits the pitch is -8, so bits equals top - 16 and the top row is the last one
    // stored.
    EXPECT_EQ(bits, c.height < 0 ? p.top : p.top + (rows - 1) * p.pitch);
    EXPECT_EQ(BlockSize(bits), static_cast<std::size_t>(c.rowBytes * rows));
    // Colours are passed at every depth, but a table is kept just for the 8-bit sections.
    EXPECT_EQ(p.colors != nullptr, c.bitCount == 8);
    DeleteBitmap(bitmap);
  }
}

TEST_F(DisplayObjectsTest, DibSectionKeepsItsOwnCopyOfTheColours) {
  Palette colours = kColours;
  KELVODIBHEADER header = DibHeader(2, 2, 8);
  header.clrUsed = 16;
  std::uint8_t* bits = nullptr;
  KELVOBITMAP bitmap = CreateDibSection(&header, colours.data(), &bits);
  // Changing the caller's array after creation would show through in entry 5 if the section had
  // kept the pointer instead of a copy.
  colours[5] = Rgb(1, 2, 3);
  const BitmapPixels p = PixelsOf(bitmap);
  ASSERT_NE(p.colors, nullptr);
  EXPECT_EQ(p.colors[5].red, kColours[5].red);
  EXPECT_EQ(p.colors[15].blue, kColours[15].blue);
  // Entries past the used ones are not read.
  EXPECT_EQ(p.colors[16].red, 0);
  DeleteBitmap(bitmap);
}

// Each row spoils one property of a request, so a null result points at that property. The 32767 x
// 32767 case has both sides one below the refused 32768; it fails on its total, since 131068 bytes
// times 32767 rows is about 4.29 billion, beyond a signed 32-bit count.
TEST_F(DisplayObjectsTest, UnusableDibHeadersAreRefused) {
  struct Case {
    const char* name;
    int width, height, bitCount;
    std::uint32_t compression;
    bool colours;
  } const cases[] = {
      {"zero width", 0, 4, 8, KELVO_BI_RGB, true},
      {"negative width", -4, 4, 8, KELVO_BI_RGB, true},
      {"zero height", 4, 0, 8, KELVO_BI_RGB, true},
      {"too wide", 32768, 1, 8, KELVO_BI_RGB, true},
      {"too tall", 1, -32768, 8, KELVO_BI_RGB, true},
      {"too many bytes", 32767, 32767, 32, KELVO_BI_RGB, true},
      {"24 bits", 4, 4, 24, KELVO_BI_RGB, true},
      {"run-length", 4, 4, 8, KELVO_BI_RLE8, true},
      {"no colours", 4, 4, 8, KELVO_BI_RGB, false},
  };
  const int live = LiveBitmapCount();
  for (const Case& c : cases) {
    KELVODIBHEADER header = DibHeader(c.width, c.height, c.bitCount);
    header.compression = c.compression;
    // The pointer starts out non-null, so finding null afterwards proves that the refused call
    // cleared it.
    std::uint8_t stale = 0;
    std::uint8_t* bits = &stale;
    EXPECT_EQ(CreateDibSection(&header, c.colours ? kColours.data() : nullptr, &bits), nullptr)
        << c.name;
    EXPECT_EQ(bits, nullptr) << c.name;
  }
  EXPECT_EQ(CreateDeviceBitmap(0, 5), nullptr);
  EXPECT_EQ(CreateDeviceBitmap(5, -1), nullptr);
  // One row of 40000 one-bit pixels needs just 5000 bytes, so it is the side length that is
  // refused here, not the size.
  EXPECT_EQ(CreateMonochromeBitmap(40000, 1), nullptr);
  EXPECT_EQ(LiveBitmapCount(), live);
}

TEST_F(DisplayObjectsTest, FailureHooksRefuseExactlyTheChosenBitmap) {
  const int live = LiveBitmapCount();
  const KELVODIBHEADER header = DibHeader(4, 4, 8);
  std::uint8_t* bits = nullptr;

  // The count begins when the hook is armed and runs across both kinds of creation: the device
  // bitmap is number one, the first section is number two and fails. The hook is then spent, so
  // the third succeeds.
  FailNthBitmap(2);
  KELVOBITMAP first = CreateDeviceBitmap(4, 4);
  KELVOBITMAP second = CreateDibSection(&header, kColours.data(), &bits);
  KELVOBITMAP third = CreateDibSection(&header, kColours.data(), &bits);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(LiveBitmapCount(), live + 2);
  DeleteBitmap(first);
  DeleteBitmap(third);

  // This hook counts memory allocations instead of bitmaps, and it fires once, so it is armed
  // again before each creation. bits still holds the address from the third section, which makes
  // the null check meaningful.
  FailNthAllocation(1);
  EXPECT_EQ(CreateDibSection(&header, kColours.data(), &bits), nullptr);
  EXPECT_EQ(bits, nullptr);
  FailNthAllocation(1);
  EXPECT_EQ(CreateDeviceBitmap(4, 4), nullptr);
  FailNthAllocation(1);
  EXPECT_EQ(CreateMonochromeBitmap(4, 4), nullptr);
  EXPECT_EQ(LiveBitmapCount(), live);
}

TEST_F(DisplayObjectsTest, DeviceBitmapsTakeTheScreensFormat) {
  // Made before the depth changes and read after it: an existing bitmap keeps the format it was
  // created with.
  KELVOBITMAP trueColour = CreateDeviceBitmap(3, 2);
  SetScreenBitsPerPixel(8);
  KELVOBITMAP indexed = CreateDeviceBitmap(3, 2);
  KELVOBITMAP mask = CreateMonochromeBitmap(17, 2);

  const BitmapPixels t = PixelsOf(trueColour);
  EXPECT_EQ(t.bitsPerPixel, 32);
  EXPECT_EQ(t.pitch, 12);
  const BitmapPixels i = PixelsOf(indexed);
  EXPECT_EQ(i.bitsPerPixel, 8);
  EXPECT_EQ(i.pitch, 4);
  // Unlike an 8-bit DIB section, an 8-bit device bitmap carries no colour table of its own.
  EXPECT_EQ(i.colors, nullptr);
  const BitmapPixels m = PixelsOf(mask);
  EXPECT_EQ(m.bitsPerPixel, 1);
  EXPECT_EQ(m.pitch, 4);  // 17 bits padded to 32
  // Two rows of 4 bytes make 8, so these are the first and last bytes; a new mask starts with both
  // at zero.
  EXPECT_EQ(m.top[0] | m.top[7], 0);

  DeleteBitmap(trueColour);
  DeleteBitmap(indexed);
  DeleteBitmap(mask);
}

TEST_F(DisplayObjectsTest, ScreenDeviceContextFollowsTheScreenDepth) {
  KELVODC screen = GetScreenDC();
  EXPECT_EQ(GetScreenDC(), screen);
  EXPECT_EQ(PixelsOf(SelectedBitmap(screen)).bitsPerPixel, 32);
  SetScreenBitsPerPixel(8);
  EXPECT_EQ(DeviceBitsPerPixel(screen), 8);
  EXPECT_EQ(PixelsOf(SelectedBitmap(screen)).bitsPerPixel, 8);
  // A depth of 16 is not accepted, and the refused call leaves the earlier 8 in force.
  SetScreenBitsPerPixel(16);
  EXPECT_EQ(ScreenBitsPerPixel(), 8);

  // The screen takes no bitmap, and its own can be neither moved nor deleted.
  Canvas canvas = Canvas::Device(2, 2);
  EXPECT_EQ(SelectBitmap(screen, canvas.bitmap()), nullptr);
  KELVOBITMAP surface = SelectedBitmap(screen);
  EXPECT_EQ(SelectBitmap(canvas.dc(), surface), nullptr);
  // Both deletions must have no effect, which the next check shows by reading the same surface
  // back through the same handle.
  DeleteBitmap(surface);
  DeleteDC(screen);
  EXPECT_EQ(SelectedBitmap(screen), surface);
  ReleaseScreenDC(screen);
}

TEST_F(DisplayObjectsTest, BitmapIsSelectedIntoOneDeviceContextAtATime) {
  KELVODC first = CreateMemoryDC();
  KELVODC second = CreateMemoryDC();
  const BitmapPixels stock = PixelsOf(SelectedBitmap(first));
  EXPECT_EQ(stock.width, 1);
  EXPECT_EQ(stock.bitsPerPixel, 1);

  KELVOBITMAP bitmap = CreateDeviceBitmap(2, 2);
  KELVOBITMAP old = SelectBitmap(first, bitmap);
  // The 1 x 1 stock bitmap is shared by memory device contexts, so the one-context rule that
  // refuses the next selection does not apply to it.
  EXPECT_EQ(old, SelectedBitmap(second));
  EXPECT_EQ(SelectBitmap(second, bitmap), nullptr);
  EXPECT_EQ(SelectBitmap(first, bitmap), bitmap);

  // Once the first lets it go, the second may take it.
  EXPECT_EQ(SelectBitmap(first, old), bitmap);
  EXPECT_EQ(SelectBitmap(second, bitmap), old);
  // Deleting a device context releases the bitmap selected into it without deleting that bitmap,
  // so the first context can take it again.
  DeleteDC(second);
  EXPECT_EQ(SelectBitmap(first, bitmap), old);

  // Deleting it while selected puts the stock bitmap back.
  const int live = LiveBitmapCount();
  DeleteBitmap(bitmap);
  EXPECT_EQ(LiveBitmapCount(), live - 1);
  EXPECT_EQ(SelectedBitmap(first), old);
  DeleteBitmap(old);
  EXPECT_EQ(PixelsOf(old).width, 1);
  DeleteDC(first);
}

TEST_F(DisplayObjectsTest, StaleAndForeignHandlesAreIgnored) {
  // Made first: a new object may take the address of one deleted before.
  Canvas canvas = Canvas::Device(2, 2);
  KELVODC dc = CreateMemoryDC();
  KELVOBITMAP bitmap = CreateDeviceBitmap(2, 2);
  DeleteBitmap(bitmap);
  DeleteDC(dc);
  int foreign = 0;
  auto* strangeDc = reinterpret_cast<KELVODC>(&foreign);
  auto* strangeBitmap = reinterpret_cast<KELVOBITMAP>(&foreign);

  // A deleted, a foreign and a null handle get the same treatment: queries answer null, zero or
  // false, and the setters and DeleteDC do nothing.
  for (KELVODC d : {dc, strangeDc, static_cast<KELVODC>(nullptr)}) {
    EXPECT_EQ(SelectedBitmap(d), nullptr);
    EXPECT_EQ(DeviceBitsPerPixel(d), 0);
    EXPECT_FALSE(DeviceHasPalette(d));
    EXPECT_EQ(SelectPalette(d, DefaultPalette(), false), nullptr);
    EXPECT_EQ(SelectedPalette(d), nullptr);
    EXPECT_EQ(RealizePalette(d), 0);
    SetStretchMode(d, kColorOnColor);
    EXPECT_EQ(StretchModeOf(d), 0);
    DeleteDC(d);
  }
  for (KELVOBITMAP b : {bitmap, strangeBitmap}) {
    EXPECT_EQ(PixelsOf(b).top, nullptr);
    SetDibColors(b, kColours.data());
    DeleteBitmap(b);
  }
  EXPECT_EQ(SelectBitmap(canvas.dc(), bitmap), nullptr);
  EXPECT_EQ(SelectBitmap(canvas.dc(), strangeBitmap), nullptr);
  EXPECT_EQ(SelectedBitmap(canvas.dc()), canvas.bitmap());
  // The handles made from this integer's address must be recognised as unknown, not written
  // through.
  EXPECT_EQ(foreign, 0);
}

TEST_F(DisplayObjectsTest, StretchModeAndFlushesAreRecorded) {
  KELVODC dc = CreateMemoryDC();
  SetStretchMode(dc, kColorOnColor);
  EXPECT_EQ(StretchModeOf(dc), kColorOnColor);
  const int flushes = DisplayFlushCount();
  FlushDisplay();
  EXPECT_EQ(DisplayFlushCount(), flushes + 1);
  DeleteDC(dc);
}

// A memory device context is compatible with the screen: a bridge that asks
// it for the palette capability gets the screen's answer.
TEST_F(DisplayObjectsTest, MemoryDeviceContextHasAPaletteExactlyWhenTheScreenHas) {
  KELVODC memory = CreateMemoryDC();
  KELVODC screen = GetScreenDC();
  EXPECT_FALSE(DeviceHasPalette(memory));
  EXPECT_FALSE(DeviceHasPalette(screen));
  // Both contexts were made before the change, so the answer has to come from the current screen
  // depth, not from one noted at creation.
  SetScreenBitsPerPixel(8);
  EXPECT_TRUE(DeviceHasPalette(memory));
  EXPECT_TRUE(DeviceHasPalette(screen));

  // The result tells whether something was deleted: 1 the first time, then 0 for the stale handle
  // and 0 for the screen, which cannot be deleted.
  EXPECT_EQ(DeleteDC(memory), 1);
  EXPECT_EQ(DeleteDC(memory), 0);
  EXPECT_EQ(DeleteDC(screen), 0);
  EXPECT_FALSE(DeviceHasPalette(memory));
}

}  // namespace
}  // namespace kelvo::platform::testing
