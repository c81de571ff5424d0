// A clip rectangle that the application set past the surface: fills,
// backups, pattern draws and span draws stay inside the pixels.
#include <gtest/gtest.h>

#include <vector>

#include "kelvo/kelvo.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

constexpr KELVORECT kClipsPastTheSurface[] = {
    {0, 0, 10, 7},          // one row past the bottom
    {-3, -2, 10, 6},        // before the left and top edges
    {-100, -100, 100, 100}  // past every edge
};
constexpr KELVORECT kEverything{-50, -50, 50, 50};

class ClipPastSurfaceTest : public ContextTest {
 protected:
  void SetUp() override {
    platform::SetModuleHidden("GDI32", true);  // global memory: an exact block, 2 bytes of row padding
    KelvoInit(&a_);
    KelvoSize(&a_, 10, 6, KELVO_NO_PATTERN, nullptr);
    ASSERT_EQ(a_.stride, 12);
    for (int i = 0; i < 12 * 6; ++i) a_.bits[i] = static_cast<std::uint8_t>(i);
  }
  std::uint8_t At(int x, int y) const { return a_.bits[a_.topOffset + y * a_.pitch + x]; }
  // Every pixel holds the value and the row padding is untouched.
  void ExpectFilledWith(std::uint8_t value, const KELVORECT& clip) {
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 10; ++x) ASSERT_EQ(At(x, y), value) << x << "," << y;
      for (int pad = 10; pad < 12; ++pad) {
        EXPECT_EQ(a_.bits[12 * y + pad], 12 * y + pad) << "padding, clip right " << clip.right;
      }
    }
  }
};

TEST_F(ClipPastSurfaceTest, FillRectIsCutToTheSurface) {
  for (const KELVORECT& clip : kClipsPastTheSurface) {
    a_.clip = clip;
    EXPECT_EQ(KelvoFillRect(&a_, &kEverything, 4), 1);
    ExpectFilledWith(4, clip);
  }
}

TEST_F(ClipPastSurfaceTest, BackupSaveIsCutToTheSurface) {
  for (const KELVORECT& clip : kClipsPastTheSurface) {
    a_.clip = clip;
    KelvoBackup backup{};
    ASSERT_EQ(KelvoBackupSave(&a_, &kEverything, &backup), 1);
    EXPECT_EQ(backup.rect.left, 0);
    EXPECT_EQ(backup.rect.top, 0);
    EXPECT_EQ(backup.rect.right, 10);
    EXPECT_EQ(backup.rect.bottom, 6);
    EXPECT_EQ(backup.rowBytes, 12);
    EXPECT_EQ(backup.buffer[12 * 5 + 9], At(9, 5));
    KelvoBackupRestore(&a_, &backup, 1);
  }
}

TEST_F(ClipPastSurfaceTest, LockHandsDrawingAClipInsideTheSurface) {
  ASSERT_EQ(PatAlloc(0, 30, 20, 7, -1), 0);
  for (const KELVORECT& clip : kClipsPastTheSurface) {
    a_.clip = clip;
    KELVOSURFACE surface;
    ASSERT_EQ(KelvoLock(&surface, &a_), 1);
    EXPECT_GE(surface.clip.left, 0);
    EXPECT_GE(surface.clip.top, 0);
    EXPECT_LE(surface.clip.right, 10);
    EXPECT_LE(surface.clip.bottom, 6);
    KelvoUnlock(&a_);
    PATDRAW request{};
    request.pattern = 0;
    request.x = -10;
    request.y = -10;
    PatDraw(&a_, &request);
    ExpectFilledWith(7, clip);
  }
}

TEST_F(ClipPastSurfaceTest, DrawSpanIsCutToTheSurface) {
  ASSERT_EQ(PatAlloc(0, 30, 20, 8, -1), 0);
  for (const KELVORECT& clip : kClipsPastTheSurface) {
    a_.clip = clip;
    PatDrawSpan(&a_, -10, -10, 0, 256, BlitCopy, nullptr);
    ExpectFilledWith(8, clip);
  }
}

}  // namespace
}  // namespace kelvo::testing
