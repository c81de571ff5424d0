// KelvoCopyToClipboard: the DIB's layout, and that every failure leaves the
// surface unlocked and no block behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/clipboard.h"
#include "kelvo/platform/memory.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

// Turns down every DIB, which drives the copy into its refusal path while the clipboard is open.
class RefusingProvider : public platform::ClipboardProvider {
 public:
  bool PutDib(std::span<const std::uint8_t>) override { return false; }
};

class ClipboardCopyTest : public ContextTest {
 protected:
  // Each test starts from an empty clipboard.
  void SetUp() override {
    ASSERT_TRUE(platform::OpenClipboard());
    platform::EmptyClipboard();
    platform::CloseClipboard();
  }
  void TearDown() override {
    // An assertion can end a test early, so failure injection and the provider are reset here too;
    // the refusing provider is a local of its test and must not stay registered after it.
    platform::FailNthAllocation(0);
    platform::SetClipboardProvider(nullptr);
    // Still set only when a test stopped between Open and its own CloseClipboard.
    if (open_) {
      platform::EmptyClipboard();
      platform::CloseClipboard();
    }
    ContextTest::TearDown();
  }

  // A w x h surface whose pixel (x, y) is 16 * y + x.
  void MakeSurface(int32_t w, int32_t h) {
    KelvoInit(&a_);
    FillColours(a_);
    // FillColours leaves the reserved bytes 0; a nonzero value here shows whether the copy clears
    // them or passes them on.
    for (auto& c : a_.colors) c.reserved = 0x5A;
    KelvoSize(&a_, w, h, KELVO_NO_PATTERN, nullptr);
    ASSERT_EQ(a_.width, w);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        // Row in the high four bits and column in the low four, so a misplaced pixel tells where
        // it came from while both stay below 16.
        a_.bits[a_.topOffset + y * a_.pitch + x] = static_cast<uint8_t>(16 * y + x);
      }
    }
  }
  // Records the open clipboard before the test goes on, so that TearDown can close it. Tests that
  // close it themselves must clear open_.
  void Open() {
    ASSERT_TRUE(platform::OpenClipboard());
    open_ = true;
    platform::EmptyClipboard();
  }

  bool open_ = false;
};

TEST_F(ClipboardCopyTest, RowsArePaddedToFourBytesBottomUpWithAPositiveHeight) {
  struct Case {
    const char* name;
    uint32_t version;  // the older family's version 3 gives WinG, whose surfaces are top-down
  };
  for (const Case& c : {Case{"bottom-up DIB section", 10u}, Case{"top-down WinG", 0x80000003u}}) {
    SCOPED_TRACE(c.name);
    // Must come before MakeSurface, because the first KelvoInit picks the back-end from the
    // version.
    platform::SetPlatformVersion(c.version);
    MakeSurface(10, 3);
    Open();
    ASSERT_EQ(KelvoCopyToClipboard(&a_), 1);
    const std::vector<uint8_t> dib = platform::ClipboardDib();
    // 40 bytes of header and 256 entries of 4 bytes make 1064; three rows of 12 bring the block to
    // 1100.
    ASSERT_EQ(dib.size(), 1064u + 12u * 3u) << "width 10 gives rows of 12 bytes";
    KELVODIBHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.width, 10);
    EXPECT_EQ(header.height, 3);
    EXPECT_EQ(header.bitCount, 8);
    for (int i = 0; i < 256; ++i) {
      const uint8_t* entry = dib.data() + 40 + 4 * i;
      ASSERT_EQ(entry[0], a_.colors[i].blue);
      ASSERT_EQ(entry[2], a_.colors[i].red);
      ASSERT_EQ(entry[3], 0) << "reserved byte of entry " << i;
    }
    for (int row = 0; row < 3; ++row) {
      const uint8_t* stored = dib.data() + 1064 + 12 * row;
      const int line = 2 - row;  // the last stored row holds the top line
      for (int x = 0; x < 10; ++x) ASSERT_EQ(stored[x], 16 * line + x) << "row " << row;
      EXPECT_EQ(stored[10], 0);
      EXPECT_EQ(stored[11], 0);
    }
    EXPECT_EQ(a_.lockCount, 0);
    platform::CloseClipboard();
    open_ = false;
    // Ending the only context lets the next case choose its back-end afresh.
    KelvoEnd(&a_);
    platform::ResetPlatformVersion();
  }
}

// The surface is made once and shared by all cases, so a lock left behind by one would show in its
// count.
TEST_F(ClipboardCopyTest, EveryFailureUnlocksTheSurfaceAndFreesTheBlock) {
  RefusingProvider refusing;
  struct Case {
    const char* name;
    bool open;
    bool refuse;
    int failAllocation;
  };
  const Case cases[] = {
      {"clipboard not open", false, false, 0},
      {"clipboard refuses", true, true, 0},
      {"no memory for the block", true, false, 1},
  };
  MakeSurface(10, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.open) Open();
    platform::SetClipboardProvider(c.refuse ? &refusing : nullptr);
    // A baseline, since the check is that the copy adds no block, whatever was alive before.
    const int blocksBefore = platform::LiveMovableCount();
    // Armed only after the surface exists and the clipboard is open, so that the failure hits an
    // allocation made by the copy itself; 0 arms nothing.
    platform::FailNthAllocation(c.failAllocation);
    EXPECT_EQ(KelvoCopyToClipboard(&a_), 0);
    platform::FailNthAllocation(0);
    EXPECT_EQ(platform::LiveMovableCount(), blocksBefore);
    EXPECT_EQ(a_.lockCount, 0);
    // SetUp and Open both empty the clipboard, so anything found here would come from the failed
    // copy.
    EXPECT_TRUE(platform::ClipboardDib().empty());
    platform::SetClipboardProvider(nullptr);
    if (c.open) {
      platform::CloseClipboard();
      open_ = false;
    }
  }
  // A zeroed record, never passed to KelvoInit, must be refused as well.
  KELVO uninitialised{};
  EXPECT_EQ(KelvoCopyToClipboard(&uninitialised), 0);
}

}  // namespace
}  // namespace kelvo::testing
