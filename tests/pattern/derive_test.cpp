// Derived patterns: drawn from another through a request, with its window,
// hot spot, key and colour map carried over.
#include <gtest/gtest.h>

#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;

// Each test starts with pattern 0 as the sole pattern, so a new one made with number -1 is
// expected in slot 1.
class DeriveTest : public StoreTest {
 protected:
  // Pattern 0: 3 x 4, key 0, hot spot (1, 2), rows top first as given.
  void SetUp() override {
    StoreTest::SetUp();
    KELVOSURFACE s;
    ASSERT_EQ(PatAlloc2(&s, 0, 3, 4, nullptr, 0, 0), 0);
    const std::uint8_t rows[4][3] = {{1, 2, 0}, {3, 0, 4}, {5, 6, 7}, {0, 8, 9}};
    for (int y = 0; y < 4; ++y) {
      // topOffset finds the top row and pitch is the signed step to the row below it, so y counts
      // downwards.
      for (int x = 0; x < 3; ++x) s.bits[s.topOffset + y * s.pitch + x] = rows[y][x];
    }
    ASSERT_EQ(PatUnlock(&s, 0), 1);
    PatSlots[0].hotX = 1;
    PatSlots[0].hotY = 2;
  }
  // Scales are in 256ths: 256 keeps the size and 512 doubles it.
  static PATDRAW Request(std::uint32_t flags, int scaleX = 256, int scaleY = 256) {
    PATDRAW r{};
    r.flags = flags;
    r.pattern = 0;
    r.scaleX = scaleX;
    r.scaleY = scaleY;
    return r;
  }
};

TEST_F(DeriveTest, ScaledCopyIsTheRequestDrawnWithItsHotSpotScaled) {
  const PATDRAW request = Request(PD_SCALEX | PD_SCALEY, 512, 512);
  const int r = PatDerive(-1, &request, 0);
  ASSERT_EQ(r, 1);
  const PATSLOT& copy = PatSlots[1];
  EXPECT_EQ(copy.width, 6);
  EXPECT_EQ(copy.rows, 8);
  EXPECT_EQ(copy.visibleRows, 8);
  EXPECT_EQ(copy.hotX, 2);
  EXPECT_EQ(copy.hotY, 4);
  EXPECT_EQ(copy.key, 0);
  EXPECT_EQ(copy.colorMap, PatSlots[0].colorMap);
  const Rows rows = DecodeRuns(copy);
  // Source row {1, 2, 0} with each pixel doubled; the key 0 comes back as -1.
  EXPECT_EQ(rows[0], (std::vector<int>{1, 1, 2, 2, -1, -1}));
  // Row 7 comes from source row 7 / 2 = 3, which is {0, 8, 9}.
  EXPECT_EQ(rows[7], (std::vector<int>{-1, -1, 8, 8, 9, 9}));

  // Drawn at the same place, the copy covers what the scaled request covers.
  KELVODIBHEADER header{40, 12, -12, 1, 8, KELVO_BI_RGB, 0, 0, 0, 0, 0};
  // 12 x 12 pixels need no row padding, hence 144 bytes. The 0xEE fill shows up in the comparison
  // wherever one draw touches a pixel that the other leaves alone.
  std::vector<std::uint8_t> expected(144, 0xEE), actual(144, 0xEE);
  PATDRAW scaled = request;
  scaled.x = scaled.y = 6;
  PATDRAW plain{};
  plain.pattern = 1;
  plain.x = plain.y = 6;
  ASSERT_NE(PatDrawToDib(&header, expected.data(), &scaled), 0);
  ASSERT_NE(PatDrawToDib(&header, actual.data(), &plain), 0);
  EXPECT_EQ(actual, expected);
}

TEST_F(DeriveTest, TblRecoloursAndMirrorFlips) {
  std::uint8_t tbl[256];
  for (int i = 0; i < 256; ++i) tbl[i] = static_cast<std::uint8_t>(i + 10);
  PATDRAW request = Request(PD_TBL | PD_MIRROR | PD_FLIP);
  request.table = tbl;
  ASSERT_EQ(PatDerive(4, &request, 0), 4);
  EXPECT_EQ(PatSlots[4].key, 10) << "the key goes through the table too";
  // The bottom source row {0, 8, 9} comes first after the flip, is mirrored to {9, 8, 0} and gains
  // 10 through the table: 19, 18 and 10, where 10 is the new key and so reads as -1.
  EXPECT_EQ(DecodeRuns(PatSlots[4]), (Rows{{19, 18, -1}, {17, 16, 15}, {14, -1, 13}, {-1, 12, 11}}));
}

TEST_F(DeriveTest, WholeKeepsHiddenRowsAndScalesTheWindow) {
  // The window now shows source rows 1 and 2, with row 0 hidden above and row 3 below.
  PatSlots[0].topSkip = 1;
  PatSlots[0].visibleRows = 2;
  const PATDRAW request = Request(PD_SCALEY, 256, 512);
  ASSERT_EQ(PatDerive(2, &request, 1), 2);
  const PATSLOT& copy = PatSlots[2];
  EXPECT_EQ(copy.rows, 8);
  EXPECT_EQ(copy.topSkip, 2);
  EXPECT_EQ(copy.visibleRows, 4);
  EXPECT_EQ(copy.hotY, 4);
  // Row 0 of the copy is the hidden source row 0, which shows that the copy was not cut to the
  // window.
  EXPECT_EQ(DecodeRuns(copy)[0], (std::vector<int>{1, 2, -1}));
  // The source gets its window back.
  EXPECT_EQ(PatSlots[0].topSkip, 1);
  EXPECT_EQ(PatSlots[0].visibleRows, 2);
  EXPECT_EQ(PatSlots[0].hotY, 2);

  // Without whole: only the drawn window is copied.
  ASSERT_EQ(PatDerive(3, &request, 0), 3);
  // Two visible rows, doubled; the first is source row 1, {3, 0, 4}.
  EXPECT_EQ(PatSlots[3].rows, 4);
  EXPECT_EQ(PatSlots[3].topSkip, 0);
  EXPECT_EQ(DecodeRuns(PatSlots[3])[0], (std::vector<int>{3, -1, 4}));
}

// Whichever allocation fails, the source gets its window back and no new
// pattern is left half made.
TEST_F(DeriveTest, OutOfMemoryAnywhereLeavesTheSourceWhole) {
  PatSlots[0].topSkip = 1;
  PatSlots[0].visibleRows = 2;
  const PATDRAW request = Request(PD_SCALEX | PD_SCALEY, 512, 512);
  // Each pass makes a later allocation fail. A pass may ask for fewer than nth allocations and
  // succeed, so PatCount is checked just for failures, while the source's window is checked either
  // way.
  for (int nth = 1; nth <= 8; ++nth) {
    SCOPED_TRACE(nth);
    platform::FailNthAllocation(nth);
    const int r = PatDerive(-1, &request, 1);
    platform::FailNthAllocation(0);
    EXPECT_EQ(PatSlots[0].topSkip, 1);
    EXPECT_EQ(PatSlots[0].visibleRows, 2);
    EXPECT_EQ(PatSlots[0].hotY, 2);
    if (r < 0) {
      EXPECT_EQ(PatCount, 1u);
    }
    // Clears whatever the pass derived but keeps pattern 0, which the next pass derives from
    // again.
    PatFreeAll(1);
  }
}

TEST_F(DeriveTest, RefusedRequestsChangeNothing) {
  // Each flag is tried alone, so that the refusal of one cannot hide the acceptance of another.
  for (std::uint32_t flags : {std::uint32_t{PD_ROP}, std::uint32_t{PD_STIPPLE}, std::uint32_t{PD_SHADE}}) {
    const PATDRAW request = Request(flags);
    EXPECT_EQ(PatDerive(-1, &request, 0), -1);
  }
  // Here the target number equals the source's own.
  const PATDRAW intoItself = Request(0);
  EXPECT_EQ(PatDerive(0, &intoItself, 0), -1);
  PATDRAW missing = Request(0);
  missing.pattern = 9;
  EXPECT_EQ(PatDerive(-1, &missing, 0), -1);
  EXPECT_EQ(PatCount, 1u);
  EXPECT_EQ(DecodeRuns(PatSlots[0])[2], (std::vector<int>{5, 6, 7}));
}

}  // namespace
}  // namespace kelvo::testing
