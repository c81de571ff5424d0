/*
 * Checks how a surface is shown on a device context. PresentTest puts a recorder in place of the
 * blit operation and compares the rectangles KelvoPresent asks for, without any pixels. The later
 * tests use the real operations and read colours from a window's canvas, then check the info
 * record and two keyboard queries.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/window.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

struct Copy {
  int dx, dy, w, h, sx, sy;
  bool operator==(const Copy&) const = default;
};
// Global because the recorder is a plain function in the operation table and cannot carry state;
// SetUp empties it.
std::vector<Copy> copies;

int32_t RecordCopy(KELVODC, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO*, int32_t sx,
                   int32_t sy) {
  copies.push_back({dx, dy, w, h, sx, sy});
  return 1;
}

class PresentTest : public ContextTest {
 protected:
  // Width and height are written straight into a_ with no surface behind them, which works only
  // because the recorder never touches pixels.
  void SetUp() override {
    copies.clear();
    saved_ = KelvoOps;
    KelvoOps.BltToDC = RecordCopy;
    a_.width = 100;
    a_.height = 80;
  }
  void TearDown() override {
    // The real operations go back first, so that the base class ends its contexts through them.
    KelvoOps = saved_;
    ContextTest::TearDown();
  }
  KELVOOPS saved_{};
};

TEST_F(PresentTest, ScrollWrapsAroundAndTheMainPartComesLast) {
  a_.scrollX = 30;
  KelvoPresent(&a_, nullptr, 5, 6);
  // Columns 30 to 99 go to x = 5 and are 70 wide; the wrapped columns 0 to 29 follow at 5 + 70 =
  // 75.
  EXPECT_EQ(copies, (std::vector<Copy>{{75, 6, 30, 80, 0, 0}, {5, 6, 70, 80, 30, 0}}));
}

TEST_F(PresentTest, ScrollIsTakenModuloTheSize) {
  a_.scrollX = -10;
  KelvoPresent(&a_, nullptr, 0, 0);
  // -10 wraps to 90, leaving 10 columns for the main part.
  EXPECT_EQ(copies.back(), (Copy{0, 0, 10, 80, 90, 0}));
  copies.clear();
  a_.scrollX = 100;
  KelvoPresent(&a_, nullptr, 0, 0);
  // A scroll equal to the width is not reduced to 0: the wrapped tile covers everything and the
  // main part has width 0.
  EXPECT_EQ(copies, (std::vector<Copy>{{0, 0, 100, 80, 0, 0}, {0, 0, 0, 80, 100, 0}}));
}

TEST_F(PresentTest, ViewsLargerThanTheSurfaceShowAtMostTwoTiles) {
  a_.viewWidth = 250;
  a_.viewHeight = 100;
  a_.scrollY = 70;
  KelvoPresent(&a_, nullptr, 0, 0);
  EXPECT_EQ(copies, (std::vector<Copy>{{100, 0, 100, 10, 0, 70},
                                       {0, 10, 100, 80, 0, 0},
                                       {100, 10, 100, 80, 0, 0},
                                       {0, 0, 100, 10, 0, 70}}));
}

TEST_F(PresentTest, NoSurfaceNoCopy) {
  a_.width = 0;
  EXPECT_EQ(KelvoPresent(&a_, nullptr, 0, 0), 0);
  EXPECT_TRUE(copies.empty());
}

TEST_F(ContextTest, PresentingConvertsThroughThePaletteOnEveryBackend) {
  for (const char* hidden : {"", "GDI32"}) {
    if (*hidden) platform::SetModuleHidden(hidden, true);
    // The module is hidden before this call, so that the context is set up on the fallback.
    KelvoInit(&a_);
    FillColours(a_);
    KelvoSize(&a_, 6, 4, KELVO_NO_PATTERN, nullptr);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) a_.bits[a_.topOffset + y * a_.pitch + x] = static_cast<std::uint8_t>(10 * y + x);
    }
    platform::HeadlessWindow window(20, 10);
    EXPECT_NE(KelvoPresent(&a_, window.CanvasDC(), 2, 3), 0);
    const platform::BitmapPixels canvas = platform::PixelsOf(platform::SelectedBitmap(window.CanvasDC()));
    auto at = [&](int x, int y) {
      std::uint32_t v;
      std::memcpy(&v, canvas.top + y * canvas.pitch + 4 * x, 4);
      return v;
    };
    auto rgb = [&](int index) {
      const KELVOCOLOR& c = a_.colors[index];
      return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    };
    EXPECT_EQ(at(2, 3), rgb(0)) << hidden;
    // Less the offset (2, 3) this is surface pixel (5, 3), index 10 * 3 + 5 = 35.
    EXPECT_EQ(at(7, 6), rgb(35)) << hidden;
    EXPECT_EQ(at(1, 3), 0u) << hidden;
    a_.zoom = 2;
    KelvoPresent(&a_, window.CanvasDC(), 0, 0);
    // At zoom 2, (11, 7) halves to the same pixel (5, 3).
    EXPECT_EQ(at(11, 7), rgb(35)) << hidden;
    KelvoEnd(&a_);
    if (*hidden) platform::SetModuleHidden(hidden, false);
  }
}

TEST(QueriesTest, InfoRecordFillsWhatItsSizeAllows) {
  struct Case {
    std::uint32_t size;
    int filled;
  };
  // The size counts the whole record, including its own 4 bytes. At 5 the first 16-bit field does
  // not fit, so 4 is returned; at 16 the answer stays at the 10 bytes known.
  for (const Case& c : {Case{4, 0}, Case{5, 4}, Case{6, 6}, Case{8, 8}, Case{10, 10}, Case{16, 10}}) {
    unsigned char record[16];
    std::memset(record, 0xEE, sizeof record);
    std::memcpy(record, &c.size, 4);
    EXPECT_EQ(KelvoGetInfo(record), c.filled) << c.size;
    if (c.size >= 6) {
      EXPECT_EQ(record[4] | (record[5] << 8), 0x0C00);
    }
    if (c.size >= 10) {
      EXPECT_EQ(record[8] | (record[9] << 8), KelvoBackend);
    }
  }
  EXPECT_EQ(KelvoIsJapaneseKbd13(), 0);
  EXPECT_EQ(KelvoGetImeStatusShown(), -1);
}

}  // namespace
}  // namespace kelvo::testing
