// Blank patterns: where they go, their two storage forms, their colours, and
// what a failure leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;

class AllocTest : public StoreTest {
 protected:
  // Allocation failures are switched off before the base class cleans up, so one left armed by a
  // test that stopped early cannot strike there.
  void TearDown() override {
    platform::FailNthAllocation(0);
    StoreTest::TearDown();
  }
};

// The first byte of info gives the offset at which the colours start. The slot must hold a
// pattern, as info is null in a free one.
const KELVOCOLOR* ColoursOf(int number) {
  const auto* info = static_cast<const std::uint8_t*>(PatSlots[number].info);
  return reinterpret_cast<const KELVOCOLOR*>(info + info[0]);
}

TEST_F(AllocTest, KeyedBlankGoesAtPatCountWithDibRowsToDrawInto) {
  ASSERT_EQ(PatAlloc(0, 2, 2, 1, -1), 0);
  KELVOSURFACE surface;
  EXPECT_EQ(PatAlloc2(&surface, -1, 16, 8, nullptr, 9, 9), 1);
  EXPECT_EQ(PatCount, 2u);
  const PATSLOT& slot = PatSlots[1];
  EXPECT_EQ(slot.runs, nullptr) << "no runs until it is unlocked";
  EXPECT_EQ(surface.bits, slot.dib);
  // The rows are stored bottom up: the pitch is negative and the top row is the last of the eight,
  // 7 * 16 = 112 bytes in.
  EXPECT_EQ(surface.pitch, -16);
  EXPECT_EQ(surface.topOffset, 7 * 16);
  EXPECT_EQ(surface.clip.right, 16);
  EXPECT_EQ(surface.clip.bottom, 8);
  EXPECT_EQ(PatSources[0].kind, PatSrcOwn);
  // The pattern allocated first and this one share a single source, which counts both.
  EXPECT_EQ(PatSources[0].refCount, 2);

  // Drawn on directly, then unlocked: runs of what was drawn, key 9 skipped.
  surface.bits[surface.topOffset + 3] = 4;
  ASSERT_EQ(PatUnlock(&surface, 1), 1);
  const Rows rows = DecodeRuns(slot);
  // DecodeRuns gives -1 for a skipped pixel. Only column 3 of the top row was changed from the
  // fill of 9, so its neighbour and the whole bottom row are skipped.
  EXPECT_EQ(rows[0][3], 4);
  EXPECT_EQ(rows[0][2], -1);
  EXPECT_EQ(rows[7], std::vector<int>(16, -1));
}

TEST_F(AllocTest, PlainAndTransparentBlanks) {
  ASSERT_EQ(PatAlloc(3, 10, 4, 3, -1), 3);
  const PATSLOT& plain = PatSlots[3];
  // A 4-byte run word and 10 pixels make 14 bytes, padded to 16.
  EXPECT_EQ(plain.pitch, 16);
  EXPECT_EQ(plain.dib, nullptr);
  EXPECT_EQ(DecodeRuns(plain), Rows(4, std::vector<int>(10, 3)));
  // The count is one past the highest slot in use, so it includes the free slots 0 to 2.
  EXPECT_EQ(PatCount, 4u);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(PatSlots[n].info, nullptr);

  // Fill and key are both 5, which makes every pixel transparent.
  ASSERT_EQ(PatAlloc(-1, 10, 4, 5, 5), 4);
  EXPECT_EQ(PatSlots[4].pitch, 4) << "each row one run word that skips the whole width";
  EXPECT_EQ(DecodeRuns(PatSlots[4]), Rows(4, std::vector<int>(10, -1)));
}

TEST_F(AllocTest, RefusedSizesAndNumbers) {
  struct Case {
    int width, height;
    const char* subject;
  };
  for (const Case& c : {Case{0, 8, "PatAlloc2 0x8"}, Case{16, 0x10000, "PatAlloc2 16x65536"},
                        Case{40000, 8, "PatAlloc2 40000x8"}, Case{8, -2, "PatAlloc2 8x-2"}}) {
    errors_.Clear();
    KELVOSURFACE surface;
    EXPECT_EQ(PatAlloc2(&surface, -1, c.width, c.height, nullptr, 0, -1), -1);
    EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{c.subject});
    EXPECT_EQ(PatCount, 0u);
  }
  errors_.Clear();
  // PatMax is one past the last slot. Such a number is refused without a message, unlike the sizes
  // above.
  EXPECT_EQ(PatAlloc(PatMax, 4, 4, 0, -1), -1);
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(AllocTest, ColoursComeFromTheCallerTheLatestPatternOrAGreyRamp) {
  ASSERT_EQ(PatAlloc(0, 4, 4, 0, -1), 0);
  EXPECT_EQ(ColoursOf(0)[200].green, 200) << "no pattern to take colours from";
  KELVOCOLOR own[256] = {};
  own[7] = KELVOCOLOR{1, 2, 3, 0};
  KELVOSURFACE surface;
  ASSERT_EQ(PatAlloc2(&surface, 5, 4, 4, own, 0, -1), 5);
  // KELVOCOLOR lists blue, green, red, so {1, 2, 3, 0} has red 3.
  EXPECT_EQ(ColoursOf(5)[7].red, 3);
  // Taking the place of the very pattern whose colours it takes.
  ASSERT_EQ(PatAlloc(5, 2, 2, 0, -1), 5);
  EXPECT_EQ(ColoursOf(5)[7].red, 3);
  // Entry 200 is zero in the caller's colours but would be 200 in the grey ramp, so this tells the
  // two apart.
  EXPECT_EQ(ColoursOf(5)[200].green, 0);
}

TEST_F(AllocTest, OutOfMemoryLeavesTheSlotFreeAndTheCountAsItWas) {
  ASSERT_EQ(PatAlloc(0, 4, 4, 0, -1), 0);
  // Key -1 gives the plain form; key 2 equals the fill, so each row is only a skip.
  for (int key : {-1, 2}) {
    for (int nth = 1; nth <= 3; ++nth) {
      SCOPED_TRACE(::testing::Message() << "key " << key << ", allocation " << nth);
      errors_.Clear();
      platform::FailNthAllocation(nth);
      const int r = PatAlloc(6, 8, 3, 2, key);
      // Switched off at once: if the call made fewer than nth allocations, the failure is still
      // pending and could hit the checks below.
      platform::FailNthAllocation(0);
      if (r == 6) {  // this many allocations were not needed
        PatFree(6);
        continue;
      }
      EXPECT_EQ(r, -1);
      EXPECT_EQ(PatSlots[6].info, nullptr);
      EXPECT_EQ(PatCount, 1u);
      EXPECT_FALSE(errors_.Subjects().empty());
    }
  }
  errors_.Clear();
  platform::FailNthAllocation(2);
  EXPECT_EQ(PatAlloc(6, 8, 3, 2, -1), -1);
  // A failed allocation puts a colon before the size, where a refused size has a space.
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatAlloc2:8x3"});
}

}  // namespace
}  // namespace kelvo::testing
