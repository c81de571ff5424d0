/*
 * Checks that PatFindFree gives the lowest number starting a long enough run of free slots, or -1,
 * and that an archive can be loaded there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "kelvo/kelvo.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

using FindFreeTest = StoreTest;

// A failed ASSERT leaves only this helper; the calling test carries on.
void Fill(std::initializer_list<std::int32_t> numbers) {
  for (std::int32_t n : numbers) ASSERT_EQ(PatAlloc(n, 1, 1, 0, -1), n);
}

TEST_F(FindFreeTest, LowestRunOfFreeSlotsBetweenAndAboveLivePatterns) {
  Fill({0, 1, 3, 6, 7});
  PatFree(1);
  // Free now: 1, 2, 4, 5, and 8 up.
  const struct {
    std::int32_t count, expected;
  } table[] = {{1, 1}, {2, 1}, {3, 8}, {PatMax - 8, 8}, {PatMax - 7, -1}, {0, -1}, {-3, -1}};
  for (const auto& row : table) EXPECT_EQ(PatFindFree(row.count), row.expected) << row.count;
  // Slot 1 is free, yet the count is 8: the highest live number plus one.
  EXPECT_EQ(PatCount, 8u) << "finding registers nothing";
  EXPECT_EQ(PatFindFree(2), 1);
}

TEST_F(FindFreeTest, ArchiveLoadedAtTheFreeNumberLeavesEarlierPatternsAlone) {
  Fill({0, 2});
  const std::int32_t first = PatFindFree(3);
  ASSERT_EQ(first, 3);
  ASSERT_EQ(PatEntryDAR(first, 3, KelvoMainModule(), "ARROWS", "DAR", nullptr), 3);
  EXPECT_NE(PatSlots[0].info, nullptr);
  EXPECT_NE(PatSlots[2].info, nullptr);
  EXPECT_EQ(PatFindFree(1), 1);
  // The archive took 3 to 5, and slot 1 stands alone.
  EXPECT_EQ(PatFindFree(2), 6);
}

TEST_F(FindFreeTest, FullStoreHasNoFreeNumber) {
  // One live pattern in the last slot suffices.
  Fill({PatMax - 1});
  EXPECT_EQ(PatFindFree(PatMax - 1), 0);
  EXPECT_EQ(PatFindFree(PatMax), -1);
}

}  // namespace
}  // namespace kelvo::testing
