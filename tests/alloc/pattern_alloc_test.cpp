/*
 * Runs pattern store calls while operator new fails and checks that they answer through their
 * results and the recorded errors. ForEachFailingNew repeats a call with a later allocation
 * failing each time, so whatever one round changes has to be reset before the next. The name
 * lookup instead runs with every allocation failing, which proves that it needs none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "alloc/failing_new.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

// A slot owning a 3x2 DIB whose rows hold key pixels, ready for PatBuildDAR.
void FillKeyedSlot(int number) {
  constexpr int kWidth = 3, kHeight = 2, kStride = 4;
  // Room for a 40-byte header, a colour table of 256 entries of 4 bytes, and two rows of pixels.
  auto* info = static_cast<std::uint8_t*>(
      platform::AllocateBlock(40 + 1024 + kStride * kHeight, platform::BlockFill::Zeroed));
  const std::int32_t header[] = {40, kWidth, kHeight};
  std::memcpy(info, header, sizeof header);
  const std::uint16_t planesAndBits[] = {1, 8};
  std::memcpy(info + 12, planesAndBits, sizeof planesAndBits);
  std::uint8_t* dib = info + 40 + 1024;
  // Each row is 3 pixels and a padding byte: 0 1 0 and 1 0 1, where 0 is the slot's key.
  const std::uint8_t pixels[] = {0, 1, 0, 0, 1, 0, 1, 0};
  std::memcpy(dib, pixels, sizeof pixels);
  while (PatCount <= static_cast<std::uint32_t>(number)) PatSlots[PatCount++].info = nullptr;
  PATSLOT& slot = PatSlots[number];
  slot = PATSLOT{};
  slot.info = info;
  slot.dib = dib;
  slot.width = kWidth;
  slot.rows = kHeight;
  slot.visibleRows = kHeight;
  slot.key = 0;
  slot.pixelBytes = 1;
  ++PatSources[0].refCount;
}

using PatternAllocTest = StoreTest;

TEST_F(PatternAllocTest, PatBuildDARReportsInsteadOfThrowingWhenNewFails) {
  FillKeyedSlot(0);
  ForEachFailingNew(
      [&] { return PatBuildDAR(&PatSlots[0]); },
      [&](int built, bool failed) {
        // A result of 0 is accepted only if an allocation did fail, and then with exactly one
        // error box. The other branch leaves `failed` unchecked, as a build may succeed in spite
        // of a failure.
        if (built == 0) {
          EXPECT_TRUE(failed);
          ASSERT_EQ(errors_.Boxes().size(), 1u);
          EXPECT_EQ(errors_.Subjects()[0].substr(0, 11), "PatBuildDAR");
        } else {
          EXPECT_EQ(built, 1);
          EXPECT_NE(PatSlots[0].runs, nullptr);
        }
        // The next round needs a slot without runs and an empty recorder, or earlier boxes would
        // upset the count.
        PatFree(0);
        FillKeyedSlot(0);
        errors_.Clear();
      });
}

// The names differ only in case and are too long for a string's inner buffer, so a std::string
// copy would have to call operator new.
TEST_F(PatternAllocTest, PatFindNameComparesWithoutCopyingNames) {
  FillKeyedSlot(0);
  FillKeyedSlot(1);
  PatSlots[1].name = "A-Name-Longer-Than-Any-Short-String";
  std::int32_t found;
  {
    FailingNew failing(0);
    found = PatFindName(0, 1, "a-name-longer-than-any-short-string", 0);
  }
  EXPECT_EQ(found, 1);
  // The name is a literal that must never be freed, so it is taken out of the slot.
  PatSlots[1].name = nullptr;
}

TEST_F(PatternAllocTest, MissingFileIsReportedWhenNewFails) {
  const std::string path = "/no-such-folder-for-the-allocation-tests/missing.DAR";
  ForEachFailingNew([&] { return PatLoadFile(path.c_str(), nullptr); },
                    [&](void* image, bool) { EXPECT_EQ(image, nullptr); });
  // The last round is the one in which no allocation failed, so the last subject is the ordinary
  // report for a missing file.
  EXPECT_EQ(errors_.Subjects().back(), path + " -> 2");
}

TEST_F(PatternAllocTest, MissingResourceIsReportedWhenNewFails) {
  struct Case {
    const char* name;
    const char* subject;
  };
  // Covers both ways to name a resource: by text, and by number, which is reported as # and the
  // number.
  for (const Case& c : {Case{"A-RESOURCE-NAME-THAT-NOTHING-HAS", "A-RESOURCE-NAME-THAT-NOTHING-HAS"},
                        Case{KELVO_RESOURCE_ID(77), "#77"}}) {
    ForEachFailingNew(
        [&] {
          return PatEntryDAR(0, PatMax, KelvoMainModule(), c.name, "A-TYPE-THAT-NOTHING-HAS", nullptr);
        },
        [&](std::int32_t registered, bool) { EXPECT_EQ(registered, 0); });
    EXPECT_EQ(errors_.Subjects().back(), c.subject);
  }
}

}  // namespace
}  // namespace kelvo::testing
