/*
 * Puts small 8-bit pictures straight into the global slot table and checks how they turn into
 * runs, how slots are freed and searched by name, and how a source number is found. FillOwnSlot
 * bypasses registration, so it has to keep PatCount and the reference count of source 0 in step
 * itself. The fixture empties the store around each test, so whatever a test plants by hand must
 * be something PatFreeAll can release.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

// A slot that owns a DIB of the given rows (top row first) and nothing else yet.
void FillOwnSlot(int number, const std::vector<std::vector<std::uint8_t>>& rowsTopFirst, int key) {
  // The first row sets the width, so there must be at least one row and none may be shorter than
  // it.
  const int width = static_cast<int>(rowsTopFirst[0].size());
  const int height = static_cast<int>(rowsTopFirst.size());
  // Rows are padded to four bytes: a width of 6 gives (6 + 3) & ~3 = 8.
  const int stride = (width + 3) & ~3;
  // One block holds a 40-byte header, 1024 bytes for the colour table and then the pixels. Zeroing
  // it also clears the row padding.
  auto* info = static_cast<std::uint8_t*>(
      platform::AllocateBlock(40 + 1024 + static_cast<std::size_t>(stride * height), platform::BlockFill::Zeroed));
  const std::int32_t header[] = {40, width, height};
  std::memcpy(info, header, sizeof header);
  const std::uint16_t planesAndBits[] = {1, 8};
  std::memcpy(info + 12, planesAndBits, sizeof planesAndBits);
  std::uint8_t* dib = info + 40 + 1024;
  for (int r = 0; r < height; ++r) {
    // A positive height means bottom-up storage, so with two rows, row 0 goes to stored row 1.
    std::memcpy(dib + (height - 1 - r) * stride, rowsTopFirst[static_cast<std::size_t>(r)].data(),
                static_cast<std::size_t>(width));
  }
  while (PatCount <= static_cast<std::uint32_t>(number)) PatSlots[PatCount++].info = nullptr;
  PATSLOT& slot = PatSlots[number];
  slot = PATSLOT{};
  slot.info = info;
  slot.dib = dib;
  slot.width = static_cast<std::int16_t>(width);
  slot.rows = static_cast<std::int16_t>(height);
  slot.visibleRows = slot.rows;
  slot.key = key;
  slot.pixelBytes = 1;
  // Balances the release of this slot: once the slots are freed, source 0 must be back at 0
  // references.
  ++PatSources[0].refCount;
}

using BuildDarTest = StoreTest;

TEST_F(BuildDarTest, KeyedRowBecomesRunsOfItsExactSize) {
  FillOwnSlot(0, {{0, 0, 5, 6, 7, 0}, {5, 0, 0, 0, 0, 0}}, 0);
  ASSERT_EQ(PatBuildDAR(&PatSlots[0]), 1);
  const PATSLOT& slot = PatSlots[0];
  // The top row needs 12 bytes: two skip/copy pairs of 4 bytes each, and three pixels padded to 4.
  EXPECT_EQ(slot.pitch, 12);
  EXPECT_NE(slot.colorMap, nullptr);
  // Top row, stored second: (skip 2, copy 3) 5 6 7 pad, (skip 1, copy 0).
  const std::uint8_t* top = slot.runs + 12;
  const std::uint8_t expected[] = {2, 0, 3, 0, 5, 6, 7, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(top, expected, sizeof expected), 0);
  // DecodeRuns gives -1 where no run copies a pixel, which here is where the key 0 stood.
  EXPECT_EQ(DecodeRuns(slot), (std::vector<std::vector<int>>{{-1, -1, 5, 6, 7, -1}, {5, -1, -1, -1, -1, -1}}));
}

TEST_F(BuildDarTest, WithoutKeyPixelsThePlainFormIsUsed) {
  struct Case {
    int key;
    std::vector<std::uint8_t> row;
    int pitch;
  };
  // Keys -1 and 300 cannot equal a byte, and 9 and 0 do not occur in their rows. The pitch is one
  // 4-byte pair plus the padded row, so five pixels give 4 + 8 = 12.
  for (const Case& c : {Case{-1, {1, 2, 3}, 8}, Case{9, {1, 2, 3}, 8}, Case{300, {1, 2, 3, 4, 5}, 12},
                        Case{0, {4}, 8}}) {
    FillOwnSlot(0, {c.row}, c.key);
    ASSERT_EQ(PatBuildDAR(&PatSlots[0]), 1);
    EXPECT_EQ(PatSlots[0].pitch, c.pitch) << c.key;
    EXPECT_EQ(PatSlots[0].runs[2], c.row.size()) << "one run copying the row";
    // The next case overwrites slot 0 without releasing it, so it must be freed here.
    PatFree(0);
  }
}

TEST_F(BuildDarTest, OutOfMemoryNamesTheBlockThatFailed) {
  FillOwnSlot(0, {{0, 1, 0}}, 0);
  const std::uint8_t* runsBefore = PatSlots[0].runs;
  platform::FailNthAllocation(1);  // the scratch block
  EXPECT_EQ(PatBuildDAR(&PatSlots[0]), 0);
  platform::FailNthAllocation(2);  // the pixel block
  EXPECT_EQ(PatBuildDAR(&PatSlots[0]), 0);
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{"PatBuildDAR 3x1", "PatBuildDAR:3x1"}));
  // Neither failure may leave a half-built slot: the old runs pointer stays and no colour map
  // appears.
  EXPECT_EQ(PatSlots[0].runs, runsBefore);
  EXPECT_EQ(PatSlots[0].pitch, 4);
  EXPECT_EQ(PatSlots[0].colorMap, nullptr);
}

using SlotsTest = StoreTest;

TEST_F(SlotsTest, FreeingTrimsTheCountPastFreeSlots) {
  for (int i : {0, 1, 2, 3}) FillOwnSlot(i, {{1}}, -1);
  // Slot 3 is still in use, so freeing 1 and 2 leaves the count at 4. Freeing 3 then trims past
  // all three, down to slot 0.
  PatFree(1);
  EXPECT_EQ(PatCount, 4u);
  PatFree(2);
  EXPECT_EQ(PatCount, 4u);
  PatFree(3);
  EXPECT_EQ(PatCount, 1u);
  // Numbers outside the table are ignored, and a negative start for PatFreeAll frees from slot 0.
  PatFree(-1);
  PatFree(7);
  EXPECT_EQ(PatFreeAll(-5), 0u);
  EXPECT_EQ(PatSources[0].refCount, 0);
}

// A registration that failed once left PatCount raised over free slots,
// and PatFreeAll, which PatFree lets down on a free slot, never returned.
TEST_F(SlotsTest, FreeAllStepsOverFreeSlotsAtTheTop) {
  FillOwnSlot(0, {{1}}, -1);
  FillOwnSlot(2, {{1}}, -1);
  while (PatCount < 6) PatSlots[PatCount++].info = nullptr;
  // Slots 3 to 5 and slot 1 are free, so the walk down must pass them and still release slot 2.
  EXPECT_EQ(PatFreeAll(1), 1u);
  EXPECT_NE(PatSlots[0].info, nullptr);
  EXPECT_EQ(PatFreeAll(0), 0u);
}

TEST_F(SlotsTest, FindNameSkipsAndComparesAsciiCaseOnly) {
  for (int i : {0, 1, 2, 3, 4}) FillOwnSlot(i, {{1}}, -1);
  PatSlots[0].name = "Hero";
  PatSlots[2].name = "HERO";
  PatSlots[3].name = "\x83\x61";  // a double-byte character whose second byte is 'a'
  PatFree(1);
  EXPECT_EQ(PatFindName(0, 4, "hero", 0), 0);
  EXPECT_EQ(PatFindName(0, 4, "hero", 1), 2);
  EXPECT_EQ(PatFindName(0, 4, "hero", 2), -1);
  // A null name finds the first used slot without a name. Slot 1 is passed over because it was
  // freed.
  EXPECT_EQ(PatFindName(0, 4, nullptr, 0), 4);
  // The second byte 0x41 is 'A' but belongs to a double-byte character, so it must not be folded
  // to match 0x61.
  EXPECT_EQ(PatFindName(0, 4, "\x83\x41", 0), -1);
  EXPECT_EQ(PatFindName(0, 4, "\x83\x61", 0), 3);
  EXPECT_EQ(PatFindName(3, 100000, "hero", 0), -1);
  // The names are string literals, so they are taken out before the teardown frees the slots.
  for (int i : {0, 2, 3}) PatSlots[i].name = nullptr;
}

TEST_F(SlotsTest, AtMostThirtyOneSourcesBesidesOwnStorage) {
  const int savedEnd = PatSourceEnd;
  // Marks the sources as taken by count alone, with no slots behind them. The counts and
  // PatSourceEnd are therefore put back by hand below, as the teardown expects an end of 1.
  for (int s = 1; s < PAT_SOURCE_CAPACITY; ++s) PatSources[s].refCount = 1;
  PatSourceEnd = PAT_SOURCE_CAPACITY;
  EXPECT_EQ(PatFindSource(), -1);
  PatSources[7].refCount = 0;
  EXPECT_EQ(PatFindSource(), 7);
  for (int s = 1; s < PAT_SOURCE_CAPACITY; ++s) PatSources[s].refCount = 0;
  PatSourceEnd = savedEnd;
}

}  // namespace
}  // namespace kelvo::testing
