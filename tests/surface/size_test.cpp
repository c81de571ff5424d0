/*
 * Checks what KelvoSize does to a context's colours and pixels when a surface is made, kept,
 * resized or refused, then how the logical palette and packed DIBs take new colours. The context
 * tests run KelvoInit before KelvoSize and choose the back-end first, by hiding GDI32 or setting
 * the platform version. Later tests work on a packed DIB, one block of header, colour table and
 * pixels, where a change of table length moves the pixels. KelvoLogPalette, PatSlots and
 * KelvoPixelMasks are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/memory.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

// The reference points into the current surface, so don't hold it across a KelvoSize: a DIB
// section is remade at another address even at the same size.
std::uint8_t& Pixel(KELVO& c, int x, int y) { return c.bits[c.topOffset + y * c.pitch + x]; }

using SizeTest = ContextTest;

TEST_F(SizeTest, ArchivePaletteAndAPaletteHandle) {
  KelvoInit(&a_);
  // Has to come before KelvoSize, which is given pattern 0 as the source of its colours.
  ASSERT_EQ(PatEntryDAR(0, PatMax, KelvoMainModule(), "ARROWS", "DAR", nullptr), 3);
  KELVOPALETTE palette = nullptr;
  KelvoSize(&a_, 32, 16, 0, &palette);
  ASSERT_NE(palette, nullptr);
  // The archive's table: entry i is blue i, green 255 - i, red i / 2.
  EXPECT_EQ(a_.colors[200].blue, 200);
  EXPECT_EQ(a_.colors[200].green, 55);
  EXPECT_EQ(a_.colors[200].red, 100);
  KELVOPALETTEENTRY entry{};
  platform::GetPaletteEntries(palette, 200, 1, &entry);
  EXPECT_EQ(entry.red, 100);
  EXPECT_EQ(entry.flags, KELVO_PC_NOCOLLAPSE);
  // The handle belongs to the caller; KelvoSize only hands it out.
  platform::DeletePalette(palette);
  EXPECT_EQ(a_.width, 32);
  EXPECT_EQ(a_.height, 16);
  EXPECT_EQ(a_.header.bitCount, 8);
}

TEST_F(SizeTest, PaletteHandlesHandedOutAreDeletedThroughTheLibrary) {
  KelvoInit(&a_);
  // Counts are compared with this starting value, so palettes that are already alive don't matter.
  const int before = platform::LivePaletteCount();
  KELVOPALETTE fromSize = nullptr;
  KelvoSize(&a_, 8, 8, KELVO_NO_PATTERN, &fromSize);
  KELVOPALETTE fromContext = KelvoCreatePalette(&a_);
  ASSERT_EQ(platform::LivePaletteCount(), before + 2);

  KelvoDeletePalette(fromSize);
  KelvoDeletePalette(fromContext);
  // A handle deleted twice, a null one and the default palette must all be ignored. If one of them
  // were counted as a deletion, the total would end below `before`.
  KelvoDeletePalette(fromContext);
  KelvoDeletePalette(nullptr);
  KelvoDeletePalette(platform::DefaultPalette());
  EXPECT_EQ(platform::LivePaletteCount(), before);
  EXPECT_NE(platform::DefaultPalette(), nullptr);
}

TEST_F(SizeTest, NoPatternTakesTheContextsOwnColours) {
  KelvoInit(&a_);
  FillColours(a_);
  a_.colors[255].blue = 0;
  KelvoSize(&a_, 4, 4, KELVO_NO_PATTERN, nullptr);
  // FillColours gives entry i green 255 - i, so 178 here shows that KelvoSize left the context's
  // table in place.
  EXPECT_EQ(a_.colors[77].green, 255 - 77);
  EXPECT_EQ(PatCreatePalette(5), nullptr);
}

TEST_F(SizeTest, SameSizeKeepsTheSurfaceOrRemakesADibSection) {
  for (bool dibSection : {false, true}) {
    platform::SetModuleHidden("GDI32", !dibSection);
    KelvoInit(&a_);
    KelvoSize(&a_, 8, 4, KELVO_NO_PATTERN, nullptr);
    // A marker pixel: it has to survive both when the memory is kept and when its contents are
    // copied to a new section.
    Pixel(a_, 5, 1) = 42;
    std::uint8_t* bits = a_.bits;
    KelvoSize(&a_, 8, 4, KELVO_NO_PATTERN, nullptr);
    if (dibSection) {
      // A different address proves that a new section was made, not the old one reused.
      EXPECT_NE(a_.bits, bits);
    } else {
      EXPECT_EQ(a_.bits, bits);
    }
    EXPECT_EQ(Pixel(a_, 5, 1), 42);
    // The next round calls KelvoInit on the same context, so this one has to be ended first.
    KelvoEnd(&a_);
  }
}

TEST_F(SizeTest, GrowingADibSectionKeepsTheTopLeftCorner) {
  KelvoInit(&a_);
  KelvoSize(&a_, 100, 50, KELVO_NO_PATTERN, nullptr);
  // The largest value is 99 + 3 * 49 = 246, so nothing wraps in a byte. Neighbours differ by 1
  // across and 3 down, which makes a copy that slips by one row or one column visible.
  for (int y = 0; y < 50; ++y) for (int x = 0; x < 100; ++x) Pixel(a_, x, y) = static_cast<std::uint8_t>(x + 3 * y);
  KelvoSize(&a_, 120, 80, KELVO_NO_PATTERN, nullptr);
  ASSERT_EQ(a_.width, 120);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 100; ++x) ASSERT_EQ(Pixel(a_, x, y), static_cast<std::uint8_t>(x + 3 * y)) << x << "," << y;
  }
  KelvoSize(&a_, 30, 20, KELVO_NO_PATTERN, nullptr);
  // Shrinking keeps the top left corner too: the new last pixel (29, 19) still holds 29 + 3 * 19 =
  // 86.
  EXPECT_EQ(Pixel(a_, 29, 19), static_cast<std::uint8_t>(29 + 57));
}

TEST_F(SizeTest, RefusedMemoryLeavesAValidSurfaceOrNone) {
  enum Backend { kGlobalMemory, kWinG, kDibSection };
  for (Backend backend : {kGlobalMemory, kWinG, kDibSection}) {
    // Hiding GDI32 selects global memory. With it visible, the version set below decides between
    // WinG and a DIB section.
    platform::SetModuleHidden("GDI32", backend == kGlobalMemory);
    platform::SetPlatformVersion(backend == kWinG ? 0x80000003u : 10u);
    auto refuse = [&] {
      // Global memory comes from the block allocator and the other two back-ends from bitmaps, so
      // each needs its own hook. The refusal is used up by one request: the next KelvoSize
      // succeeds without disarming it.
      if (backend == kGlobalMemory) platform::FailNthAllocation(1); else platform::FailNthBitmap(1);
    };
    KelvoInit(&a_);
    refuse();
    KelvoSize(&a_, 8, 8, KELVO_NO_PATTERN, nullptr);
    // With no earlier surface to fall back on, the context must stay empty, with no width that
    // lacks memory behind it.
    EXPECT_EQ(a_.bits, nullptr) << backend;
    EXPECT_EQ(a_.width, 0) << backend;
    KelvoSize(&a_, 8, 8, KELVO_NO_PATTERN, nullptr);
    ASSERT_NE(a_.bits, nullptr) << backend;
    Pixel(a_, 7, 7) = 9;
    refuse();
    KelvoSize(&a_, 16, 16, KELVO_NO_PATTERN, nullptr);
    EXPECT_EQ(a_.width, 8) << backend;
    EXPECT_EQ(Pixel(a_, 7, 7), 9) << backend;  // still the old, live surface
    KelvoEnd(&a_);
  }
  // Neither the refused requests nor the replaced surfaces may leave a bitmap behind.
  EXPECT_EQ(platform::LiveBitmapCount(), 0);
}

TEST_F(SizeTest, StaticColoursOnAPaletteDisplayOnly) {
  KELVO& c = a_;
  FillColours(c);
  KelvoBuildLogPalette(c.colors, 0);
  for (const KELVOPALETTEENTRY& e : KelvoLogPalette.entries) EXPECT_EQ(e.flags, KELVO_PC_NOCOLLAPSE);

  platform::SetScreenBitsPerPixel(8);
  FillColours(c);
  KelvoBuildLogPalette(c.colors, 1);
  const KELVOPALETTEENTRY* statics = platform::StaticColours();
  // The 20 static colours are split over both ends of the table: 0 to 9 go to entries 0 to 9, and
  // 10 to 19 to entries 246 to 255.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(KelvoLogPalette.entries[i].flags, 0);
    EXPECT_EQ(KelvoLogPalette.entries[255 - i].flags, 0);
    EXPECT_EQ(c.colors[i].red, statics[i].red);
    EXPECT_EQ(c.colors[246 + i].green, statics[10 + i].green);
  }
  EXPECT_EQ(KelvoLogPalette.entries[10].flags, KELVO_PC_NOCOLLAPSE);
}

TEST_F(SizeTest, TwinsOfStaticColoursAreNudgedApart) {
  platform::SetScreenBitsPerPixel(8);
  // Blue 5 can step down, giving 4 and then 3. Blue 0 has nothing below it, so the twins go up to
  // 1 and 2. The second twin must also avoid the first one's new colour.
  for (int blue : {5, 0}) {
    KELVO& c = a_;
    FillColours(c);
    c.colors[8] = {static_cast<std::uint8_t>(blue), 20, 30, 0};
    c.colors[20] = c.colors[8];
    c.colors[30] = c.colors[8];
    KelvoBuildLogPalette(c.colors, 0);
    EXPECT_EQ(KelvoLogPalette.entries[20].blue, blue == 5 ? 4 : 1);
    EXPECT_EQ(KelvoLogPalette.entries[30].blue, blue == 5 ? 3 : 2);
    EXPECT_EQ(c.colors[20].blue, blue);  // not written back
  }
}

TEST_F(SizeTest, MaskChangesMarkEveryColourMapStale) {
  KelvoInit(&a_);
  ASSERT_EQ(PatEntryDAR(0, PatMax, KelvoMainModule(), "ARROWS", "DAR", nullptr), 3);
  // Set by hand so that a reset to 0 can be seen.
  a_.colorMap->state = 1;
  PatSlots[0].colorMap->state = 1;
  // Setting the masks already in force is no change and must not make the maps stale.
  KelvoSetPixelMasks(KelvoPixelMasks[0], KelvoPixelMasks[1], KelvoPixelMasks[2]);
  EXPECT_EQ(a_.colorMap->state, 1);
  const std::uint32_t saved[3] = {KelvoPixelMasks[0], KelvoPixelMasks[1], KelvoPixelMasks[2]};
  KelvoSetPixelMasks(0xF800, 0x7E0, 0x1F);
  EXPECT_EQ(a_.colorMap->state, 0);
  EXPECT_EQ(PatSlots[0].colorMap->state, 0);
  // The masks outlive this test, so they are put back for the next one.
  KelvoSetPixelMasks(saved[0], saved[1], saved[2]);
}

TEST_F(SizeTest, PackedDibTakesANewPaletteInPlace) {
  KELVODIBHEADER* dib = KelvoAllocDIB(8, 3, 2);
  ASSERT_NE(dib, nullptr);
  auto* table = reinterpret_cast<std::uint8_t*>(dib) + 40;
  EXPECT_EQ(dib->clrUsed, 256u);
  EXPECT_EQ(table[4 * 9 + 2], 255);  // entry 9 is red: blue, green, red order
  EXPECT_EQ(table[4 * 25 + 2], 255);  // groups of 16 repeat
  // 256 entries of 4 bytes put the first pixel 1024 bytes after the table's start.
  std::uint8_t* pixels = table + 1024;
  pixels[0] = 9;   // red
  pixels[1] = 15;  // white
  KELVOLOGPALETTE two{0x300, 2, {}};
  two.entries[0] = {250, 0, 0, 0};
  two.entries[1] = {255, 255, 255, 0};
  KELVOPALETTE palette = platform::CreatePalette(&two);
  EXPECT_EQ(KelvoMapDIBToPalette(dib, palette), 2);
  EXPECT_EQ(dib->clrUsed, 2u);
  // Two entries take 8 bytes, so the pixels have moved up behind them. Index 9 (red) is now 0, the
  // nearest colour (250, 0, 0), and index 15 (white) is 1.
  pixels = table + 8;
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 1);
  // Back to 256 colours: the block has room for that table.
  KELVOLOGPALETTE many{0x300, 256, {}};
  KELVOPALETTE big = platform::CreatePalette(&many);
  EXPECT_EQ(KelvoMapDIBToPalette(dib, big), 256);
  EXPECT_EQ(KelvoMapDIBToPalette(nullptr, big), 0);
  platform::DeletePalette(palette);
  platform::DeletePalette(big);
  KelvoFreeDIB(dib);
}

TEST_F(SizeTest, DibColoursFromAPaletteOrAsIndices) {
  KELVODIBHEADER* dib = KelvoAllocDIB(4, 2, 2);
  ASSERT_NE(dib, nullptr);
  auto* table = reinterpret_cast<std::uint8_t*>(dib) + 40;
  KELVOLOGPALETTE log{0x300, 16, {}};
  for (int i = 0; i < 16; ++i) log.entries[i] = {static_cast<std::uint8_t>(i), 7, 200, 0};
  KELVOPALETTE palette = platform::CreatePalette(&log);
  EXPECT_EQ(KelvoDIBColorsFromPalette(dib, palette, 0), 1);
  // Palette entries start with red but DIB table entries with blue, so the bytes must be swapped,
  // not copied.
  EXPECT_EQ(table[4 * 5 + 2], 5);    // red
  EXPECT_EQ(table[4 * 5 + 0], 200);  // blue
  EXPECT_EQ(KelvoDIBColorsFromPalette(dib, palette, 1), 1);
  // Indices take 2 bytes instead of 4, which puts entry 5 at byte 10 instead of 20.
  EXPECT_EQ(table[2 * 5], 5);        // 16-bit index 5
  EXPECT_EQ(KelvoDIBColorsFromPalette(nullptr, palette, 0), 0);
  dib->clrUsed = 100000;  // a table never runs past 256 entries
  EXPECT_EQ(KelvoDIBColorsFromPalette(dib, nullptr, 0), 1);
  platform::DeletePalette(palette);
  KelvoFreeDIB(dib);
}

TEST_F(SizeTest, PackedDibPixelsAreFoundBehindATableOfMoreThan256Colours) {
  constexpr std::size_t kTable = 4 * 300;
  constexpr std::size_t kImage = 16;  // 24 bits, 2 x 2: rows of 8 bytes
  auto* block = static_cast<std::uint8_t*>(
      platform::AllocateBlock(40 + kTable + kImage, platform::BlockFill::Zeroed));
  ASSERT_NE(block, nullptr);
  auto* dib = reinterpret_cast<KELVODIBHEADER*>(block);
  dib->size = 40;
  dib->width = 2;
  dib->height = 2;
  dib->planes = 1;
  dib->bitCount = 24;
  dib->clrUsed = 300;
  for (std::size_t i = 0; i < kImage; ++i) block[40 + kTable + i] = static_cast<std::uint8_t>(100 + i);
  KELVOLOGPALETTE two{0x300, 2, {}};
  KELVOPALETTE palette = platform::CreatePalette(&two);
  EXPECT_EQ(KelvoMapDIBToPalette(dib, palette), 2);
  EXPECT_EQ(dib->clrUsed, 2u);
  // 24-bit pixels hold colours, not indices, so their bytes stay the same. They only move, from
  // offset 40 + 1200 to 40 + 8.
  for (std::size_t i = 0; i < kImage; ++i) ASSERT_EQ(block[40 + 8 + i], 100 + i) << i;

  // 40 + 4 * 400 = 1640 bytes, but the block has 1256. The call must refuse before it changes the
  // header or a pixel.
  dib->clrUsed = 400;  // a table that would run past the block
  EXPECT_EQ(KelvoMapDIBToPalette(dib, palette), 0);
  EXPECT_EQ(dib->clrUsed, 400u);
  EXPECT_EQ(block[40 + 8], 100);
  platform::DeletePalette(palette);
  platform::FreeBlock(block);
}

TEST_F(SizeTest, PackedDibOfNoPixelsIsAHeaderAndATable) {
  for (const auto& [width, height] : {std::pair{0, 3}, std::pair{5, 0}, std::pair{0, 0}}) {
    KELVODIBHEADER* dib = KelvoAllocDIB(8, width, height);
    ASSERT_NE(dib, nullptr) << width << " x " << height;
    // 40 bytes of header and 256 * 4 of table, with nothing after them.
    EXPECT_EQ(platform::BlockSize(dib), 1064u);
    EXPECT_EQ(dib->width, width);
    EXPECT_EQ(dib->height, height);
    EXPECT_EQ(dib->sizeImage, 0u);
    EXPECT_EQ(dib->clrUsed, 256u);
    KELVOLOGPALETTE two{0x300, 2, {}};
    KELVOPALETTE palette = platform::CreatePalette(&two);
    EXPECT_EQ(KelvoMapDIBToPalette(dib, palette), 2);
    platform::DeletePalette(palette);
    KelvoFreeDIB(dib);
  }
  EXPECT_EQ(KelvoAllocDIB(8, -1, 3), nullptr);
}

}  // namespace
}  // namespace kelvo::testing
