// PatDraw on a context whose lock does nothing goes straight to the master
// blitter: it must draw what the master blitter draws on the lock's
// description, and a program's own master blitter or lock must still be
// called as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/modules.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr int kKey = 0;

class PatDrawTest : public ContextTest {
 protected:
  void SetUp() override {
    platform::SetModuleHidden("GDI32", true);  // global memory: reads and writes past the pixels are caught
    for (KELVO* ctx : {&a_, &b_}) {
      KelvoInit(ctx);
      KelvoSize(ctx, kWidth, kHeight, KELVO_NO_PATTERN, nullptr);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) At(*ctx, x, y) = static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 5);
      }
    }
    // 9 x 6, its key in ragged places, with an opaque row.
    KELVOSURFACE s;
    ASSERT_EQ(PatAlloc2(&s, 0, 9, 6, nullptr, 0, kKey), 0);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 9; ++x) {
        const bool hole = y != 2 && (x * 5 + y * 3) % 7 < 2;
        s.bits[s.topOffset + y * s.pitch + x] = hole ? kKey : static_cast<std::uint8_t>(20 + x + 9 * y);
      }
    }
    ASSERT_EQ(PatUnlock(&s, 0), 1);
    for (int i = 0; i < 65536; ++i) rop_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 31 + (i >> 8));
  }
  static std::uint8_t& At(KELVO& ctx, int x, int y) { return ctx.bits[ctx.topOffset + y * ctx.pitch + x]; }
  static std::vector<std::uint8_t> Pixels(KELVO& ctx) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels.push_back(At(ctx, x, y));
    }
    return pixels;
  }
  PATDRAW Request(std::uint32_t flags, int x, int y) const {
    PATDRAW r{};
    r.flags = flags;
    r.x = x;
    r.y = y;
    r.scaleX = 384;
    r.scaleY = 200;
    r.table = rop_.data();
    r.stipple = 0x5A3C0FF0u;
    return r;
  }

  std::vector<std::uint8_t> rop_ = std::vector<std::uint8_t>(65536);
};

TEST_F(PatDrawTest, DrawsWhatTheMasterBlitterDrawsOnTheLockedSurface) {
  const std::uint32_t flagSets[] = {0, PD_ROP, PD_MIRROR, PD_FLIP | PD_ROP, PD_SCALEX | PD_SCALEY, PD_STIPPLE};
  struct Place {
    int x, y;
  };
  const Place places[] = {{10, 10}, {-3, 12}, {36, -2}, {20, 27}, {-30, 5}};
  // Inside the surface, cutting the pattern, and set past the surface.
  const KELVORECT clips[] = {{0, 0, kWidth, kHeight}, {12, 11, 17, 14}, {-5, -5, kWidth + 9, kHeight + 3}};
  for (const std::uint32_t flags : flagSets) {
    for (const Place& at : places) {
      for (const KELVORECT& clip : clips) {
        a_.clip = b_.clip = clip;
        const PATDRAW request = Request(flags, at.x, at.y);
        PatDraw(&a_, &request);
        KELVOSURFACE locked;
        ASSERT_EQ(KelvoLock(&locked, &b_), 1);
        PatBlit(&locked, &request);
        KelvoUnlock(&b_);
        ASSERT_EQ(Pixels(a_), Pixels(b_)) << "flags 0x" << std::hex << flags << std::dec << " at " << at.x << ","
                                          << at.y << " clip " << clip.left << "," << clip.top << "," << clip.right
                                          << "," << clip.bottom;
      }
    }
  }
}

// What a program's own master blitter was handed, and how often.
int drawProcCalls = 0;
KELVOSURFACE drawProcSurface;
const PATDRAW* drawProcRequest = nullptr;
void RecordingDrawProc(KELVOSURFACE* surface, const PATDRAW* request) {
  ++drawProcCalls;
  drawProcSurface = *surface;
  drawProcRequest = request;
}

TEST_F(PatDrawTest, AProgramsOwnMasterBlitterIsCalledWithTheLockedSurface) {
  a_.clip = {-4, 2, kWidth + 6, 20};
  const std::vector<std::uint8_t> before = Pixels(a_);
  const PATDRAW request = Request(0, 10, 10);
  drawProcCalls = 0;
  KelvoDrawProc = RecordingDrawProc;
  PatDraw(&a_, &request);
  KelvoDrawProc = PatBlit;
  EXPECT_EQ(drawProcCalls, 1);
  EXPECT_EQ(drawProcRequest, &request);
  EXPECT_EQ(drawProcSurface.bits, a_.bits);
  EXPECT_EQ(drawProcSurface.pitch, a_.pitch);
  EXPECT_EQ(drawProcSurface.clip.left, 0);
  EXPECT_EQ(drawProcSurface.clip.top, 2);
  EXPECT_EQ(drawProcSurface.clip.right, kWidth);
  EXPECT_EQ(drawProcSurface.clip.bottom, 20);
  EXPECT_EQ(Pixels(a_), before) << "the library's master blitter drew as well";
}

// A program's own lock and unlock, counted; the lock may refuse.
int locks = 0;
int unlocks = 0;
bool refuse = false;
KELVOOPS memoryOps;
int32_t CountedLock(KELVO* ctx) {
  ++locks;
  return refuse ? 0 : memoryOps.Lock(ctx);
}
void CountedUnlock(KELVO* ctx) {
  ++unlocks;
  memoryOps.Unlock(ctx);
}

TEST_F(PatDrawTest, AProgramsOwnLockIsTakenAroundTheDrawOrRefusesIt) {
  const PATDRAW request = Request(0, 10, 10);
  PatDraw(&b_, &request);
  const std::vector<std::uint8_t> drawn = Pixels(b_);
  const std::vector<std::uint8_t> before = Pixels(a_);
  memoryOps = KelvoOps;
  for (const bool refused : {true, false}) {
    refuse = refused;
    locks = unlocks = 0;
    KelvoOps.Lock = CountedLock;
    KelvoOps.Unlock = CountedUnlock;
    PatDraw(&a_, &request);
    KelvoOps = memoryOps;
    EXPECT_EQ(locks, 1) << "refused " << refused;
    EXPECT_EQ(unlocks, refused ? 0 : 1) << "refused " << refused;
    EXPECT_EQ(Pixels(a_), refused ? before : drawn) << "refused " << refused;
  }
}

// Drawing reports nothing, so a missing context or request draws nothing,
// on a context of either kind.
TEST_F(PatDrawTest, NoContextOrNoRequestDrawsNothing) {
  const PATDRAW request = Request(0, 3, 4);
  PatDraw(nullptr, &request);
  PatDraw(nullptr, nullptr);
  const std::vector<std::uint8_t> before = Pixels(a_);
  PatDraw(&a_, nullptr);
  EXPECT_EQ(Pixels(a_), before);
  // A program's own master blitter is not handed a missing request either.
  static int calls = 0;
  KelvoDrawProc = [](KELVOSURFACE*, const PATDRAW*) { ++calls; };
  PatDraw(&a_, nullptr);
  KelvoDrawProc = PatBlit;
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace kelvo::testing
