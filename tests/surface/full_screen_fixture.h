// Full-screen tests: contexts a_ (on a window) and b_ (without one) on the
// in-memory display device, with a fresh mode list, and nothing of the
// device left alive afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory_display_device.h"
#include "kelvo/platform/window.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {

using platform::DisplayMode;

class FullScreenTest : public ContextTest {
 protected:
  static constexpr DisplayMode kModes[] = {
      {320, 240, 8}, {640, 480, 8}, {800, 600, 8}, {320, 240, 32}, {640, 480, 32},
  };
  static constexpr DisplayMode kDesktop{1024, 768, 32};

  void SetUp() override {
    platform::ResetMemoryDisplayDevice();
    platform::SetDisplayModes(kModes);
    KelvoModeCount = 0;  // the process lists the modes once; each test lists its own
    liveAtStart_ = platform::LiveDisplayObjectCount();
  }

  void TearDown() override {
    ContextTest::TearDown();
    KelvoBytesPerPixel = 1;
    KelvoNoPalette = 0;
    KelvoSetPixelMasks(0, 0, 0);
    platform::ResetMemoryDisplayDevice();
    EXPECT_EQ(KelvoDirectDraw, nullptr);
    EXPECT_EQ(KelvoScreenContext, nullptr);
    EXPECT_EQ(platform::CurrentDisplayMode(), kDesktop) << "the desktop's mode was not given back";
    EXPECT_EQ(platform::LiveDisplayObjectCount(), liveAtStart_) << "a device object was left";
    KelvoModeCount = 0;
  }

  // a_ on the window and b_ without, each sized and with a picture: pixel
  // (x, y) of a_ is (x + 2y) & 255 and of b_ its negation.
  void MakeContexts(int32_t aw, int32_t ah, int32_t bw = 48, int32_t bh = 40) {
    KelvoInitEx(&a_, platform::HandleOf(&window_));
    KelvoInit(&b_);
    FillColours(a_);
    FillColours(b_);
    KelvoSize(&a_, aw, ah, KELVO_NO_PATTERN, nullptr);
    KelvoSize(&b_, bw, bh, KELVO_NO_PATTERN, nullptr);
    Paint(a_, false);
    Paint(b_, true);
  }

  static uint8_t Expected(int32_t x, int32_t y, bool negated) {
    const auto v = static_cast<uint8_t>(x + 2 * y);
    return negated ? static_cast<uint8_t>(~v) : v;
  }

  static void Paint(KELVO& ctx, bool negated) {
    KELVOSURFACE s;
    ASSERT_TRUE(KelvoLock(&s, &ctx));
    for (int32_t y = 0; y < s.height; ++y) {
      for (int32_t x = 0; x < s.width; ++x) s.bits[s.topOffset + y * s.pitch + x] = Expected(x, y, negated);
    }
    KelvoUnlock(&ctx);
  }

  // Whether the context still shows its picture (through whatever back-end).
  static bool HoldsPicture(KELVO& ctx, bool negated) {
    KELVOSURFACE s;
    if (!KelvoLock(&s, &ctx)) return false;
    bool same = true;
    for (int32_t y = 0; y < s.height && same; ++y) {
      for (int32_t x = 0; x < s.width && same; ++x) {
        same = s.bits[s.topOffset + y * s.pitch + x] == Expected(x, y, negated);
      }
    }
    KelvoUnlock(&ctx);
    return same;
  }

  // The bytes of a device surface's rows, `width` bytes of each.
  static std::vector<uint8_t> SurfaceBytes(KELVODISPLAYSURFACE surface, int width, int height) {
    const auto& ops = *KelvoDirectDraw->operations;
    platform::DisplayLockedPixels locked{};
    if (ops.lock(surface, &locked) != KELVO_DISPLAY_OK) return {};
    std::vector<uint8_t> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      std::memcpy(bytes.data() + static_cast<std::size_t>(y) * width, locked.pixels + y * locked.pitch,
                  static_cast<std::size_t>(width));
    }
    ops.unlock(surface);
    return bytes;
  }

  // The windowed state, as before any full-screen request.
  void ExpectWindowed() {
    EXPECT_EQ(KelvoBackend, KELVO_DIBSECTION);
    EXPECT_EQ(KelvoScreenContext, nullptr);
    EXPECT_EQ(KelvoPrimary, nullptr);
    EXPECT_EQ(KelvoBackBuffer, nullptr);
    EXPECT_EQ(platform::CurrentDisplayMode(), kDesktop);
    for (KELVO* ctx : {&a_, &b_}) {
      EXPECT_EQ(ctx->ddSurface, nullptr);
      EXPECT_EQ(ctx->ddPalette, nullptr);
      EXPECT_EQ(ctx->bits, ctx->dibBits);
      EXPECT_NE(ctx->bits, nullptr);
    }
  }

  platform::HeadlessWindow window_{320, 240};
  int liveAtStart_ = 0;
};

}  // namespace kelvo::testing
