// The sample archive bundled for the tool opens, shows every pattern whole
// in the tool's picture, and keeps its colours on any display.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

// The tool's pictures at their design size; each pattern is drawn with its
// hot spot at the picture's top-left corner.
constexpr int kPictureWidth = 551;
constexpr int kPictureHeight = 159;

class SampleArchiveTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    count_ = PatEntryDARFile(0, PatMax, KELVO_SAMPLE_ARCHIVE);
  }
  const KELVOCOLOR* Colours() const {
    std::uint32_t offset;
    std::memcpy(&offset, PatSlots[0].info, 4);
    return reinterpret_cast<const KELVOCOLOR*>(static_cast<const std::uint8_t*>(PatSlots[0].info) +
                                               offset);
  }
  std::int32_t count_ = 0;
};

TEST_F(SampleArchiveTest, HoldsNamedPatternsOfDifferentSizesEachWithTransparency) {
  ASSERT_GE(count_, 5);
  EXPECT_TRUE(errors_.Boxes().empty());
  std::set<std::pair<int, int>> sizes;
  std::set<std::string> names;
  for (std::int32_t i = 0; i < count_; ++i) {
    const PATSLOT& slot = PatSlots[i];
    SCOPED_TRACE(i);
    sizes.insert({slot.width, slot.rows});
    ASSERT_NE(slot.name, nullptr);
    names.insert(slot.name);
    EXPECT_EQ(slot.hotX, 0);
    EXPECT_EQ(slot.hotY, 0);
    EXPECT_LE(slot.width, kPictureWidth);
    EXPECT_LE(slot.rows, kPictureHeight);
    EXPECT_EQ(slot.visibleRows, slot.rows);
    ASSERT_GE(slot.key, 0);
    int transparent = 0, opaque = 0;
    for (const auto& row : DecodeRuns(slot)) {
      for (int pixel : row) ++(pixel < 0 ? transparent : opaque);
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, transparent / 4) << "mostly empty";
  }
  EXPECT_EQ(sizes.size(), static_cast<std::size_t>(count_));
  EXPECT_EQ(names.size(), static_cast<std::size_t>(count_));
}

// Black and white at 0 and 255 are the tool's two backgrounds. A palette
// display keeps its static colours at both ends; holding them there already
// means nothing of the archive's palette is replaced.
TEST_F(SampleArchiveTest, PaletteIsBlackAndWhiteAtTheEndsWithTheStaticColoursBeside) {
  ASSERT_GT(count_, 0);
  const KELVOCOLOR* colours = Colours();
  EXPECT_EQ((std::set<int>{colours[0].red, colours[0].green, colours[0].blue}), std::set<int>{0});
  EXPECT_EQ((std::set<int>{colours[255].red, colours[255].green, colours[255].blue}),
            std::set<int>{255});
  const KELVOPALETTEENTRY* statics = platform::StaticColours();
  for (int i = 0; i < 20; ++i) {
    const int index = i < 10 ? i : 236 + i;
    SCOPED_TRACE(index);
    EXPECT_EQ(colours[index].red, statics[i].red);
    EXPECT_EQ(colours[index].green, statics[i].green);
    EXPECT_EQ(colours[index].blue, statics[i].blue);
  }
}

}  // namespace
}  // namespace kelvo::testing
