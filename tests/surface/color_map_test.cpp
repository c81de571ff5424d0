/*
 * Checks how palette colours become pixel values for a given screen format, and how the resulting
 * maps are counted and freed. The format lives in process-wide variables, so tests that build maps
 * hold a PixelFormat for their whole body; its destructor restores the former values even when an
 * assertion returns early.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "support/palettes.h"

namespace {

using kelvo::testing::Rgb;

// Sets the process-wide pixel format for one test and puts it back.
class PixelFormat {
 public:
  // The old values are saved before the new ones are written.
  PixelFormat(int bytesPerPixel, uint32_t red, uint32_t green, uint32_t blue)
      : bytes_(KelvoBytesPerPixel) {
    for (int c = 0; c < 3; ++c) masks_[c] = KelvoPixelMasks[c];
    KelvoBytesPerPixel = bytesPerPixel;
    KelvoPixelMasks[0] = red;
    KelvoPixelMasks[1] = green;
    KelvoPixelMasks[2] = blue;
  }
  ~PixelFormat() {
    KelvoBytesPerPixel = bytes_;
    for (int c = 0; c < 3; ++c) KelvoPixelMasks[c] = masks_[c];
  }

 private:
  int32_t bytes_;
  uint32_t masks_[3];
};

TEST(ColorMapTest, MaskShiftGivesShiftAndLoss) {
  struct Case {
    uint32_t mask;
    int32_t shift, loss;
  };
  // Shift is where the channel's top eight bits start, and loss is how many of eight bits a
  // narrower mask drops. 0x07E0 has six bits from bit 5, giving 5 and 2; 0x3FF has ten, so its
  // lowest two are skipped, giving 2 and 0.
  for (const Case& c : {Case{0, 0, 0}, Case{0xF800, 11, 3}, Case{0x07E0, 5, 2},
                        Case{0x001F, 0, 3}, Case{0xFF0000, 16, 0}, Case{0x3FF, 2, 0},
                        Case{0xFFFF0000, 24, 0}, Case{0x80000000, 31, 7}}) {
    int32_t shift = -1, loss = -1;
    KelvoMaskShift(c.mask, &shift, &loss);
    EXPECT_EQ(shift, c.shift) << std::hex << c.mask;
    EXPECT_EQ(loss, c.loss) << std::hex << c.mask;
  }
}

TEST(ColorMapTest, BuildsSixteenBitValuesAndClampsTheRange) {
  PixelFormat format(2, 0xF800, 0x07E0, 0x001F);
  kelvo::testing::Palette colours = kelvo::testing::UniformPalette(Rgb(0, 0, 0));
  colours[0] = Rgb(255, 0, 0);
  colours[1] = Rgb(0, 255, 0);
  colours[255] = Rgb(8, 4, 255);
  KelvoColorMap* map = KelvoColorMapNew();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->state, 0);
  // Both ends lie outside the table, so the range is cut to entries 0 to 255.
  KelvoBuildColorMap(map, -5, 300, colours.data());
  EXPECT_EQ(map->state, 1);
  EXPECT_EQ(map->value16[0], 0xF800);
  EXPECT_EQ(map->value16[1], 0x07E0);
  // 8 loses three bits and 4 loses two, each leaving 1 in its field; blue 255 becomes 0x1F.
  EXPECT_EQ(map->value16[255], (1 << 11) | (1 << 5) | 0x1F);
  KelvoColorMapRelease(map);
}

TEST(ColorMapTest, BuildsOnlyTheEntriesAsked) {
  PixelFormat format(4, 0xFF0000, 0xFF00, 0xFF);
  const kelvo::testing::Palette colours = kelvo::testing::UniformPalette(Rgb(1, 2, 3));
  KelvoColorMap* map = KelvoColorMapNew();
  ASSERT_NE(map, nullptr);
  // The third argument is a count: 250 to 259 is cut at 255. Lower entries read 0, as a new map
  // starts zeroed.
  KelvoBuildColorMap(map, 250, 10, colours.data());
  for (int i = 0; i < 256; ++i) ASSERT_EQ(map->value32[i], i >= 250 ? 0x010203u : 0u) << i;
  KelvoColorMapRelease(map);
}

TEST(ColorMapTest, SharedMapIsFreedByTheLastRelease) {
  KelvoColorMap* map = KelvoColorMapNew();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(KelvoColorMapAddRef(map), map);
  KelvoColorMapAddRef(map);
  // One reference from creation and two added.
  EXPECT_EQ(map->refCount, 3);
  KelvoColorMapRelease(map);
  KelvoColorMapRelease(map);
  EXPECT_EQ(map->refCount, 1);
  KelvoColorMapRelease(map);  // freed here; the leak checker sees any other outcome
  EXPECT_EQ(KelvoColorMapAddRef(nullptr), nullptr);
  KelvoColorMapRelease(nullptr);
}

TEST(ColorMapTest, NoMemoryGivesNoMap) {
  kelvo::platform::FailNthAllocation(1);
  EXPECT_EQ(KelvoColorMapNew(), nullptr);
}

}  // namespace
