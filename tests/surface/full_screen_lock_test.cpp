/*
 * Checks what a lock does while a context draws on a display surface: nesting, loss of video
 * memory, a refused restore, backups, device contexts and copies. The fixture puts a_ in full
 * screen before each test, so both contexts already lie on the in-memory device. The tests then
 * make that device lose surfaces or refuse calls, and read pixels back through further locks to
 * see what survived.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory_display_device.h"
#include "kelvo/surface/context.h"
#include "surface/full_screen_fixture.h"

namespace kelvo::testing {
namespace {

using platform::DisplayCall;
using platform::DisplayResult;

class FullScreenLockTest : public FullScreenTest {
 protected:
  void SetUp() override {
    FullScreenTest::SetUp();
    MakeContexts(320, 240);
    ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN | KSM_VIDMEM | KSM_SYSMEM), 1);
  }

  // Finds a_ in the library's table by address. A miss records a failure and still returns the
  // first entry, because a reference has to refer to something.
  KelvoContextEntry& EntryOfA() {
    for (int32_t i = 0; i < KelvoContextCount; ++i) {
      if (KelvoContexts[i].context == &a_) return KelvoContexts[i];
    }
    ADD_FAILURE() << "a is not registered";
    return KelvoContexts[0];
  }

  // A refused lock reads as 0, which a real pixel may also hold.
  uint8_t PixelOfA(int32_t x, int32_t y) {
    KELVOSURFACE s;
    if (!KelvoLock(&s, &a_)) return 0;
    const uint8_t v = s.bits[s.topOffset + y * s.pitch + x];
    KelvoUnlock(&a_);
    return v;
  }
};

TEST_F(FullScreenLockTest, NestedLocksReachTheDeviceOnce) {
  KELVOSURFACE outer;
  KELVOSURFACE inner;
  ASSERT_TRUE(KelvoLock(&outer, &a_));
  ASSERT_TRUE(KelvoLock(&inner, &a_));
  EXPECT_EQ(a_.lockCount, 2);
  EXPECT_EQ(inner.bits, outer.bits);
  EXPECT_EQ(outer.topOffset, 0);
  EXPECT_GT(outer.pitch, 0) << "display surfaces are top-down";
  KelvoUnlock(&a_);
  EXPECT_NE(a_.bits, nullptr);
  // SurfaceBytes locks through the device itself, past the context's count, and comes back empty
  // when refused. The first unlock has therefore only lowered the count from 2 to 1.
  EXPECT_TRUE(SurfaceBytes(a_.ddSurface, 4, 4).empty()) << "still locked on the device";
  KelvoUnlock(&a_);
  EXPECT_EQ(a_.bits, nullptr);
  EXPECT_EQ(a_.pitch, 0);
  EXPECT_EQ(SurfaceBytes(a_.ddSurface, 4, 4).size(), 16u);
  KelvoUnlock(&a_);
  EXPECT_EQ(a_.lockCount, 0) << "an unlock too many is ignored";
}

TEST_F(FullScreenLockTest, ALostSurfaceIsRestoredByTheLockWithoutItsPixels) {
  EXPECT_EQ(EntryOfA().inVideoMemory, 1);
  platform::LoseVideoMemorySurfaces();
  EXPECT_EQ(PixelOfA(3, 2), platform::kLostPixelByte);
  // The device is busy once, then lets the lock through.
  platform::FailDisplayCall(DisplayCall::Lock, 1, KELVO_DISPLAY_STILL_DRAWING);
  EXPECT_EQ(PixelOfA(3, 2), platform::kLostPixelByte);
}

TEST_F(FullScreenLockTest, BackupsBracketALoss) {
  // With 0 the call saves the pictures into buffers in the table; with 1 it writes them back and
  // gives the buffers up.
  EXPECT_EQ(KelvoBackupSurfaces(0), 1);
  ASSERT_NE(EntryOfA().backup.buffer, nullptr);
  platform::LoseVideoMemorySurfaces();
  EXPECT_EQ(KelvoBackupSurfaces(1), 1);
  EXPECT_EQ(EntryOfA().backup.buffer, nullptr);
  EXPECT_TRUE(HoldsPicture(a_, false));
  EXPECT_TRUE(HoldsPicture(b_, true));
}

TEST_F(FullScreenLockTest, ASurfaceThatCannotBeRestoredIsNotDrawnOn) {
  platform::FailDisplayCallAlways(DisplayCall::Restore);
  platform::LoseVideoMemorySurfaces();
  KELVOSURFACE s;
  // Filled with junk so that the zeros below can only come from the failed lock itself.
  std::memset(&s, 0x5A, sizeof s);
  EXPECT_EQ(KelvoLock(&s, &a_), 0);
  EXPECT_EQ(s.bits, nullptr);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(a_.bits, nullptr);
  EXPECT_EQ(a_.lockCount, 0);
  KELVORECT all{0, 0, 320, 240};
  EXPECT_EQ(KelvoFillRect(&a_, &all, 3), 0);
  // A device that keeps answering "lost" ends the lock after two restore rounds.
  platform::ResetMemoryDisplayDevice();
  platform::FailDisplayCallAlways(DisplayCall::Lock, KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(KelvoLock(&s, &a_), 0);
  platform::ResetMemoryDisplayDevice();
}

TEST_F(FullScreenLockTest, DeviceContextsCopiesAndWaits) {
  KELVODC dc = KelvoOps.GetSurfaceDC(&a_);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(KelvoOps.GetSurfaceDC(&a_), dc) << "taken once";
  KelvoOps.ReleaseSurfaceDC(&a_);
  EXPECT_EQ(a_.dc, nullptr);

  // Copies between contexts go through the device, clipped to the source.
  KelvoCopyRect(&a_, -2, 1, 10, 5, &b_, -2, 0);
  // Source columns -2 and -1 do not exist, so 8 of the 10 columns remain: b_ (0, 0) lands on a_
  // (0, 1), b_ (7, 4) on a_ (7, 5), and x 8 keeps a_'s own pixel.
  EXPECT_EQ(PixelOfA(0, 1), Expected(0, 0, true));
  EXPECT_EQ(PixelOfA(7, 5), Expected(7, 4, true));
  EXPECT_EQ(PixelOfA(8, 5), Expected(8, 5, false)) << "past the copied rectangle";

  platform::FailDisplayCall(DisplayCall::CopyStatus, 1, KELVO_DISPLAY_STILL_DRAWING);
  KelvoWaitBlt(&a_);
  EXPECT_EQ(platform::DisplayCounters().copies, 1);
}

}  // namespace
}  // namespace kelvo::testing
