/*
 * Checks PatBounds, which cuts a caller's rectangle to the area a drawing request would cover and
 * returns 1, or returns 0 when nothing is left. Both tests register pattern 0 first, then ask
 * about a request placed at (10, 10). The table varies rectangle, wave, scale and pattern number;
 * the last test lowers PatMax instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/dar_image.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

using PatBoundsTest = StoreTest;

// Pattern 0: 4 columns, 3 visible rows, hot spot (1, 1). Drawn plainly at
// (10, 10) it covers (9, 9) to (13, 12).
void RegisterPattern() {
  const std::vector<std::vector<int>> rows(3, std::vector<int>(4, 1));
  const Bytes image = DarImage(1).Add(HeaderWithHotSpot(4, 3, 8, 0, 1, 1, 3), RunRows(rows, 8)).Build();
  // The registered slot's run data points into this block, so it has to outlive the helper.
  auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(image.size()));
  std::copy(image.begin(), image.end(), block);
  ASSERT_EQ(PatEntryDARBlock(0, PatMax, PatSrcFileDAR, block), 1);
}

struct BoundsCase {
  const char* name;
  std::uint32_t flags;
  std::uint32_t pattern;
  // Scales count in 1/256. With 512 by 128 the 4 by 3 pattern becomes 8 by 1 and its hot spot (2,
  // 0), so it covers (8, 10) to (16, 11).
  std::int32_t scaleX, scaleY, waveAmplitude;
  KELVORECT rect;
  std::int32_t expected;
  KELVORECT intersection;  // when expected is 1
};

PATDRAW Request(const BoundsCase& c) {
  PATDRAW r{};
  r.flags = c.flags;
  r.pattern = c.pattern;
  r.x = 10;
  r.y = 10;
  r.scaleX = c.scaleX;
  r.scaleY = c.scaleY;
  r.waveAmplitude = c.waveAmplitude;
  r.stipple = 0xFFFFFFFFu;
  return r;
}

TEST_F(PatBoundsTest, TestsAndCutsTheRequestsRectangle) {
  RegisterPattern();
  // The amplitude's sign picks the side that a wave case probes: -3 moves the right edge from 13
  // to 16, 3 moves the left edge from 9 to 6.
  const BoundsCase cases[] = {
      {"inside", 0, 0, 256, 256, 0, {0, 0, 20, 20}, 1, {9, 9, 13, 12}},
      {"partly", 0, 0, 256, 256, 0, {11, 10, 30, 30}, 1, {11, 10, 13, 12}},
      {"right edge is exclusive", 0, 0, 256, 256, 0, {13, 0, 20, 20}, 0, {}},
      {"left of it", 0, 0, 256, 256, 0, {0, 0, 9, 20}, 0, {}},
      {"below it", 0, 0, 256, 256, 0, {0, 12, 20, 20}, 0, {}},
      {"above it", 0, 0, 256, 256, 0, {0, 0, 20, 9}, 0, {}},
      {"wave widens the right side", PD_WAVE, 0, 256, 256, -3, {14, 9, 20, 12}, 1, {14, 9, 16, 12}},
      {"wave widens the left side", PD_WAVE, 0, 256, 256, 3, {0, 0, 7, 20}, 1, {6, 9, 7, 12}},
      {"wave by the whole amplitude field", PD_WAVE, 0, 256, 256, 0x101, {0, 0, 9, 20}, 1,
       {0, 9, 9, 12}},
      {"scales move the hot spot", PD_SCALEX | PD_SCALEY, 0, 512, 128, 0, {0, 0, 100, 100}, 1,
       {8, 10, 16, 11}},
      {"scales unread without their flags", 0, 0, 0, -4, 0, {0, 0, 20, 20}, 1, {9, 9, 13, 12}},
      {"scale of 0", PD_SCALEX, 0, 0, 256, 0, {0, 0, 20, 20}, 0, {}},
      {"negative scale", PD_SCALEY, 0, 256, -256, 0, {0, 0, 20, 20}, 0, {}},
      {"rectangle scaled to nothing", PD_SCALEX, 0, 32, 256, 0, {0, 0, 20, 20}, 0, {}},
      {"empty rectangle given", 0, 0, 256, 256, 0, {10, 10, 10, 20}, 0, {}},
      {"free slot", 0, 1, 256, 256, 0, {0, 0, 20, 20}, 0, {}},
      {"number past every slot", 0, 0xFFFFFFFFu, 256, 256, 0, {0, 0, 20, 20}, 0, {}},
  };
  for (const BoundsCase& c : cases) {
    const PATDRAW r = Request(c);
    EXPECT_EQ(PatBounds(&c.rect, &r, nullptr), c.expected) << c.name;
    // No expected rectangle holds -1, so a field left unwritten on a hit fails below.
    KELVORECT out{-1, -1, -1, -1};
    ASSERT_EQ(PatBounds(&c.rect, &r, &out), c.expected) << c.name;
    if (c.expected == 1) {
      EXPECT_EQ(out.left, c.intersection.left) << c.name;
      EXPECT_EQ(out.top, c.intersection.top) << c.name;
      EXPECT_EQ(out.right, c.intersection.right) << c.name;
      EXPECT_EQ(out.bottom, c.intersection.bottom) << c.name;
    }
  }
}

TEST_F(PatBoundsTest, NumberAtPatMaxIsRefusedEvenWhenItsSlotIsLive) {
  RegisterPattern();
  const KELVORECT rect{0, 0, 20, 20};
  PATDRAW r{};
  r.x = r.y = 10;
  // PatMax is global, so later tests need it put back. The rectangle covers the whole pattern,
  // which leaves the limit as the reason for 0.
  const std::int32_t saved = PatMax;
  PatMax = 0;
  const std::int32_t result = PatBounds(&rect, &r, nullptr);
  PatMax = saved;
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kelvo::testing
