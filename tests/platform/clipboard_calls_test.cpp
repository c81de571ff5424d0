// The clipboard's C calls: who may open it, and what reads back with and
// without a front-end's provider.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "kelvo/platform/clipboard.h"
#include "kelvo/platform/kelvo_platform.h"
#include "kelvo/platform/window.h"

namespace kelvo::platform {
namespace {

// Stands in for a desktop that accepts every DIB. It copies the bytes, since a span owns nothing,
// and its true answer goes with the clipboard reading back 0 in the last test.
class RecordingProvider : public ClipboardProvider {
 public:
  bool PutDib(std::span<const std::uint8_t> dib) override {
    taken.assign(dib.begin(), dib.end());
    return true;
  }
  std::vector<std::uint8_t> taken;
};

class ClipboardCallsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The provider goes first: the one a test set was a local of its body and is already destroyed
    // here.
    SetClipboardProvider(nullptr);
    if (KelvoOpenClipboard(nullptr)) KelvoEmptyClipboard();
    // Runs even when the open above fails, since a test may end with the clipboard still open.
    KelvoCloseClipboard();
  }
  // Puts bytes on the open clipboard as the copy of a surface does.
  static bool Put(const std::vector<std::uint8_t>& bytes) {
    MovableHandle block = AllocateMovable(bytes.size());
    void* at = LockMovable(block);
    if (at == nullptr) return false;
    std::memcpy(at, bytes.data(), bytes.size());
    UnlockMovable(block);
    // Once this succeeds the block is no longer the caller's to free; only a refused block is
    // freed here.
    if (SetClipboardDib(block)) return true;
    FreeMovable(block);
    return false;
  }
};

TEST_F(ClipboardCallsTest, OpensForNoWindowOrALiveOneButNotForAStaleHandle) {
  auto window = std::make_unique<HeadlessWindow>(4, 4);
  const KELVOWINDOW handle = HandleOf(window.get());
  ASSERT_EQ(KelvoOpenClipboard(handle), 1);
  EXPECT_EQ(KelvoOpenClipboard(nullptr), 0) << "open already";
  ASSERT_EQ(KelvoCloseClipboard(), 1);
  // The handle's value outlives its window, which makes it stale for the next open.
  window.reset();
  EXPECT_EQ(KelvoOpenClipboard(handle), 0);
  EXPECT_FALSE(ClipboardIsOpen());
}

TEST_F(ClipboardCallsTest, ReadsBackWhatItKeepsButNotWhatTheDesktopTook) {
  const std::vector<std::uint8_t> dib = {40, 0, 0, 0, 7, 8, 9};
  ASSERT_EQ(KelvoOpenClipboard(nullptr), 1);
  ASSERT_TRUE(Put(dib));
  std::vector<std::uint8_t> read(dib.size() + 2, 0xEE);
  // The result is the whole size, 7, even though room for only 3 bytes was given.
  EXPECT_EQ(KelvoGetClipboardDIB(read.data(), 3), 7);
  EXPECT_EQ(read[3], 0xEE) << "wrote past the size given";
  EXPECT_EQ(KelvoGetClipboardDIB(read.data(), static_cast<int32_t>(read.size())), 7);
  EXPECT_EQ(std::vector<std::uint8_t>(read.begin(), read.begin() + 7), dib);
  EXPECT_EQ(read[7], 0xEE);

  RecordingProvider desktop;
  SetClipboardProvider(&desktop);
  // Drops the bytes kept above, so that the final 0 speaks for the second Put alone.
  ASSERT_EQ(KelvoEmptyClipboard(), 1);
  ASSERT_TRUE(Put(dib));
  EXPECT_EQ(desktop.taken, dib);
  EXPECT_EQ(KelvoGetClipboardDIB(nullptr, 0), 0) << "the desktop holds it";
}

}  // namespace
}  // namespace kelvo::platform
