/*
 * Checks how colour palettes are created, selected, realized and searched, on 8-bit screens and on
 * true-colour ones. A logical palette is filled in, turned into a handle, selected into a device
 * context and realized, and the system palette is then read back to see which slots changed. Tests
 * that need a system palette switch the screen to 8 bits before they take the screen's context.
 * Those that select into the screen put the old palette back before they delete their own, so the
 * shared screen is not left with a deleted one.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>

#include "kelvo/platform/display.h"
#include "platform/display_canvas.h"

namespace kelvo::platform::testing {
namespace {

using PaletteTest = DisplayTest;

// The flags count as well as the colour: an entry with KELVO_PC_NOCOLLAPSE differs from the same
// colour without it.
bool SameRgb(const KELVOPALETTEENTRY& a, const KELVOPALETTEENTRY& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.flags == b.flags;
}

// Components are narrowed to 8 bits, so larger values wrap: a blue of 3 * 100 = 300 becomes 44.
KELVOPALETTEENTRY Entry(int red, int green, int blue, int flags = 0) {
  return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
          static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(flags)};
}

// The way the library builds its identity palette: the static colours at
// both ends, its own colours (i, 255 - i, 3i) in between.
KELVOLOGPALETTE IdentityPalette() {
  KELVOLOGPALETTE logical{};
  logical.version = 0x300;
  logical.count = 256;
  for (int i = 0; i < 256; ++i) logical.entries[i] = Entry(i, 255 - i, 3 * i, KELVO_PC_NOCOLLAPSE);
  // The static colours replace entries 0 to 9 and 246 to 255 together with their flags. That
  // leaves 236 entries, 10 to 245, with their own colours and KELVO_PC_NOCOLLAPSE.
  std::copy_n(StaticColours(), 10, logical.entries);
  std::copy_n(StaticColours() + 10, 10, logical.entries + 246);
  return logical;
}

std::array<KELVOPALETTEENTRY, 256> SystemPalette() {
  std::array<KELVOPALETTEENTRY, 256> entries{};
  EXPECT_EQ(GetSystemPaletteEntries(GetScreenDC(), 0, 256, entries.data()), 256);
  return entries;
}

TEST_F(PaletteTest, EightBitScreenShowsTheStaticColoursAtBothEnds) {
  SetScreenBitsPerPixel(8);
  KELVODC screen = GetScreenDC();
  EXPECT_EQ(DeviceBitsPerPixel(screen), 8);
  EXPECT_TRUE(DeviceHasPalette(screen));

  // The first ten belong in slots 0 to 9 and the last ten in slots 246 to 255, so expected[10] is
  // compared with slot 246.
  const KELVOPALETTEENTRY expected[20] = {
      Entry(0, 0, 0),       Entry(128, 0, 0),     Entry(0, 128, 0),     Entry(128, 128, 0),
      Entry(0, 0, 128),     Entry(128, 0, 128),   Entry(0, 128, 128),   Entry(192, 192, 192),
      Entry(192, 220, 192), Entry(166, 202, 240), Entry(255, 251, 240), Entry(160, 160, 164),
      Entry(128, 128, 128), Entry(255, 0, 0),     Entry(0, 255, 0),     Entry(255, 255, 0),
      Entry(0, 0, 255),     Entry(255, 0, 255),   Entry(0, 255, 255),   Entry(255, 255, 255),
  };
  KELVOPALETTEENTRY low[10];
  KELVOPALETTEENTRY high[10];
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 10, low), 10);
  EXPECT_EQ(GetSystemPaletteEntries(screen, 246, 10, high), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(SameRgb(low[i], expected[i])) << i;
    EXPECT_TRUE(SameRgb(high[i], expected[10 + i])) << 246 + i;
    EXPECT_TRUE(SameRgb(StaticColours()[i], expected[i])) << i;
    EXPECT_TRUE(SameRgb(StaticColours()[10 + i], expected[10 + i])) << 10 + i;
  }
  // With no palette realized yet, the 236 slots between the two static blocks are black.
  const auto all = SystemPalette();
  EXPECT_TRUE(std::all_of(all.begin() + 10, all.begin() + 246,
                          [](const KELVOPALETTEENTRY& e) { return SameRgb(e, Entry(0, 0, 0)); }));
  // Past the end is cut short.
  EXPECT_EQ(GetSystemPaletteEntries(screen, 250, 10, high), 6);
  ReleaseScreenDC(screen);
}

TEST_F(PaletteTest, TrueColourScreenHasNoSystemPalette) {
  KELVODC screen = GetScreenDC();
  EXPECT_EQ(DeviceBitsPerPixel(screen), 32);
  EXPECT_FALSE(DeviceHasPalette(screen));
  KELVOPALETTEENTRY out[10];
  // Marker values, so that the check below can tell an untouched buffer from one filled with
  // black.
  std::fill(std::begin(out), std::end(out), Entry(1, 2, 3, 4));
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 10, out), 0);
  EXPECT_TRUE(SameRgb(out[0], Entry(1, 2, 3, 4)));

  const KELVOLOGPALETTE logical = IdentityPalette();
  KELVOPALETTE palette = CreatePalette(&logical);
  KELVOPALETTE old = SelectPalette(screen, palette, false);
  // Without a system palette there are no slots to map, so selecting works but realizing reports
  // 0.
  EXPECT_EQ(RealizePalette(screen), 0);
  SelectPalette(screen, old, false);
  DeletePalette(palette);
}

TEST_F(PaletteTest, RealizingMapsTheOwnColoursIntoTheFreeSlots) {
  SetScreenBitsPerPixel(8);
  KELVODC screen = GetScreenDC();
  const KELVOLOGPALETTE logical = IdentityPalette();
  KELVOPALETTE palette = CreatePalette(&logical);
  KELVOPALETTE old = SelectPalette(screen, palette, true);
  EXPECT_EQ(old, DefaultPalette());

  // The result counts the slots taken: 256 entries less the 20 static colours, which are on the
  // screen already and carry no flag asking for a slot.
  EXPECT_EQ(RealizePalette(screen), 236);
  const auto shown = SystemPalette();
  for (int i = 0; i < 256; ++i) {
    const KELVOPALETTEENTRY& own = logical.entries[i];
    // System entries come back without flags, so the expected entry is rebuilt from the colour
    // alone.
    EXPECT_TRUE(SameRgb(shown[i], Entry(own.red, own.green, own.blue))) << i;
  }
  // Nothing has changed since the first call, so no slot is taken again.
  EXPECT_EQ(RealizePalette(screen), 0);

  SelectPalette(screen, old, true);
  DeletePalette(palette);
}

TEST_F(PaletteTest, StaticColoursWithoutNoCollapseTakeNoSlot) {
  SetScreenBitsPerPixel(8);
  KELVODC screen = GetScreenDC();
  KELVOLOGPALETTE logical{};
  logical.version = 0x300;
  logical.count = 3;
  // White is a static colour and has no flag, so it shares the existing slot. The next entry is a
  // new colour and takes slot 10. Red is static too, but its KELVO_PC_NOCOLLAPSE flag gives it
  // slot 11 of its own. That makes 2 slots, and slot 12 stays black.
  logical.entries[0] = Entry(255, 255, 255);
  logical.entries[1] = Entry(1, 2, 3, KELVO_PC_NOCOLLAPSE);
  logical.entries[2] = Entry(255, 0, 0, KELVO_PC_NOCOLLAPSE);
  KELVOPALETTE palette = CreatePalette(&logical);
  KELVOPALETTE old = SelectPalette(screen, palette, false);

  EXPECT_EQ(RealizePalette(screen), 2);
  const auto shown = SystemPalette();
  EXPECT_TRUE(SameRgb(shown[10], Entry(1, 2, 3)));
  EXPECT_TRUE(SameRgb(shown[11], Entry(255, 0, 0)));
  EXPECT_TRUE(SameRgb(shown[12], Entry(0, 0, 0)));

  SelectPalette(screen, old, false);
  DeletePalette(palette);
}

TEST_F(PaletteTest, NearestIndexHasTheSmallestDistanceAndTheLowerIndexOnTies) {
  KELVOLOGPALETTE logical{};
  logical.version = 0x300;
  logical.count = 5;
  logical.entries[0] = Entry(0, 0, 0);
  logical.entries[1] = Entry(100, 0, 0);
  logical.entries[2] = Entry(0, 100, 0);
  // Repeats entry 1, so an exact match for (100, 0, 0) is a tie that index 1 must win.
  logical.entries[3] = Entry(100, 0, 0);
  logical.entries[4] = Entry(250, 250, 250);
  KELVOPALETTE palette = CreatePalette(&logical);

  // In squared differences, (60, 40, 0) is 3200 from entry 1, 5200 from entry 0 and 7200 from
  // entry 2, so the answer is 1. (50, 0, 0) is 2500 from both entry 0 and entry 1, and the lower
  // index wins; 49 and 51 test either side of that tie.
  struct Case {
    int red, green, blue, expected;
  } const cases[] = {
      {0, 0, 0, 0},   {100, 0, 0, 1},    {60, 40, 0, 1}, {40, 60, 0, 2}, {50, 0, 0, 0},
      {49, 0, 0, 0},  {51, 0, 0, 1},     {0, 0, 255, 0}, {255, 255, 255, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestPaletteIndex(palette, static_cast<std::uint8_t>(c.red),
                                  static_cast<std::uint8_t>(c.green),
                                  static_cast<std::uint8_t>(c.blue)),
              c.expected)
        << c.red << "," << c.green << "," << c.blue;
  }
  DeletePalette(palette);
}

TEST_F(PaletteTest, EntriesAreCopiedInAndReadBackInRange) {
  KELVOLOGPALETTE logical{};
  logical.version = 0x300;
  logical.count = 4;
  for (int i = 0; i < 4; ++i) logical.entries[i] = Entry(i, 2 * i, 3 * i, KELVO_PC_NOCOLLAPSE);
  const int before = LivePaletteCount();
  KELVOPALETTE palette = CreatePalette(&logical);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(LivePaletteCount(), before + 1);
  // Changing the source after creation must not reach the palette: entry 2 is still expected to
  // read (2, 4, 6).
  logical.entries[2] = Entry(9, 9, 9);

  EXPECT_EQ(PaletteEntryCount(palette), 4);
  // Asking for zero entries with no buffer returns the total count.
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 4);
  KELVOPALETTEENTRY out[4];
  // Ten are asked for from index 1 of 4, so 3 are copied, and out[1] holds entry 2. A start at 4,
  // one past the last entry, gives 0.
  EXPECT_EQ(GetPaletteEntries(palette, 1, 10, out), 3);
  EXPECT_TRUE(SameRgb(out[1], Entry(2, 4, 6, KELVO_PC_NOCOLLAPSE)));
  EXPECT_EQ(GetPaletteEntries(palette, 4, 1, out), 0);

  DeletePalette(palette);
  EXPECT_EQ(LivePaletteCount(), before);
}

TEST_F(PaletteTest, CreateRefusesBadCountsAndVersions) {
  KELVOLOGPALETTE logical = IdentityPalette();
  logical.count = 0;
  EXPECT_EQ(CreatePalette(&logical), nullptr);
  logical.count = 257;
  EXPECT_EQ(CreatePalette(&logical), nullptr);
  // The count is made valid again, so the next refusal can only be due to the version.
  logical.count = 256;
  logical.version = 0x200;
  EXPECT_EQ(CreatePalette(&logical), nullptr);
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

TEST_F(PaletteTest, DefaultPaletteHoldsTheStaticColoursAndOutlivesDeletion) {
  KELVOPALETTE standard = DefaultPalette();
  ASSERT_EQ(PaletteEntryCount(standard), 20);
  KELVOPALETTEENTRY out[20];
  GetPaletteEntries(standard, 0, 20, out);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(SameRgb(out[i], StaticColours()[i])) << i;
  // Deleting the default palette has no effect; its 20 entries are still there afterwards.
  DeletePalette(standard);
  EXPECT_EQ(PaletteEntryCount(DefaultPalette()), 20);
}

TEST_F(PaletteTest, DeletingASelectedPaletteLeavesTheDefaultSelected) {
  KELVODC dc = CreateMemoryDC();
  EXPECT_EQ(SelectedPalette(dc), DefaultPalette());
  const KELVOLOGPALETTE logical = IdentityPalette();
  KELVOPALETTE palette = CreatePalette(&logical);
  SelectPalette(dc, palette, false);
  EXPECT_EQ(SelectedPalette(dc), palette);

  // Deleted while still selected: the context must fall back to the default palette and not keep
  // the old handle.
  DeletePalette(palette);
  EXPECT_EQ(SelectedPalette(dc), DefaultPalette());
  // From here the handle is stale, and each call has its own answer for that: null from selecting,
  // -1 from the search, 0 for the count. A second delete must simply return.
  EXPECT_EQ(SelectPalette(dc, palette, false), nullptr);
  EXPECT_EQ(NearestPaletteIndex(palette, 0, 0, 0), -1);
  EXPECT_EQ(PaletteEntryCount(palette), 0);
  DeletePalette(palette);
  DeleteDC(dc);
}

}  // namespace
}  // namespace kelvo::platform::testing
