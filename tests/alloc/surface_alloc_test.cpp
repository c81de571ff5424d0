#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "alloc/failing_new.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/memory_display_device.h"
#include "support/error_recorder.h"
#include "surface/full_screen_fixture.h"
#include "support/palettes.h"

namespace kelvo::testing {
namespace {

// A context's whole life, with one allocation after another failing: every
// step takes its own failure path and the next one carries on.
TEST(SurfaceAllocTest, ContextLifeCarriesOnWhenNewFails) {
  ErrorRecorder errors;
  // The display stand-in's own start-up plays the platform's part and is
  // not under test.
  const KELVODC screen = platform::GetScreenDC();
  ForEachFailingNew(
      [&] {
        KELVO ctx{};
        KelvoInitEx(&ctx, nullptr);
        KELVOPALETTE palette = nullptr;
        KelvoSize(&ctx, 16, 8, KELVO_NO_PATTERN, &palette);
        KelvoClear(&ctx, 3);
        KelvoPresent(&ctx, screen, 0, 0);
        KelvoEnd(&ctx);
        platform::DeletePalette(palette);
        return KelvoContextCount;
      },
      [&](std::int32_t contextsLeft, bool) { EXPECT_EQ(contextsLeft, 0); });
}

TEST(SurfaceAllocTest, RopTableIsBuiltWhenNoThreadCanStart) {
  const Palette palette = CubePalette();
  std::array<std::uint8_t, 65536> expected{}, built{};
  TranslucentRop(palette.data(), expected.data(), 0, 255, 50);
  {
    FailingNew failing(0);
    TranslucentRop(palette.data(), built.data(), 0, 255, 50);
  }
  EXPECT_EQ(built, expected);
}

class PatternSurfaceAllocTest : public FullScreenTest {
 protected:
  // A 12 x 6 pattern keyed on 0: a block of colour 9 with holes around it.
  int32_t MakePattern() {
    KELVOSURFACE s;
    const int32_t n = PatAlloc2(&s, -1, 12, 6, a_.colors, 0, 0);
    EXPECT_GE(n, 0);
    const KELVORECT block{2, 1, 9, 4};
    EXPECT_EQ(SurfaceFillRect(&s, &block, 9), 1);
    EXPECT_EQ(PatUnlock(&s, n), 1);
    return n;
  }

  // Every byte of the pattern's display surface, or nothing without one.
  static std::vector<uint8_t> SurfacePixels(int32_t n) {
    std::vector<uint8_t> bytes;
    platform::DisplayLockedPixels locked{};
    const auto& ops = *KelvoDirectDraw->operations;
    if (PatSlots[n].ddSurface == nullptr ||
        ops.lock(PatSlots[n].ddSurface, &locked) != KELVO_DISPLAY_OK) {
      return bytes;
    }
    const std::size_t row = static_cast<std::size_t>(locked.width) * locked.bitsPerPixel / 8;
    for (int y = 0; y < locked.height; ++y) {
      const uint8_t* from = locked.pixels + y * locked.pitch;
      bytes.insert(bytes.end(), from, from + row);
    }
    ops.unlock(PatSlots[n].ddSurface);
    return bytes;
  }
};

// Above 8 bits a pattern's surface is drawn through a scratch picture of
// indices: whichever allocation fails, the surface is had whole or not at all.
TEST_F(PatternSurfaceAllocTest, APatternSurfaceIsWholeOrNone) {
  static constexpr platform::DisplayMode kDeepModes[] = {{320, 240, 16}, {320, 240, 32}};
  platform::SetDisplayModes(kDeepModes);
  for (const int32_t bytesPerPixel : {2, 4}) {
    SCOPED_TRACE(bytesPerPixel);
    KelvoBytesPerPixel = bytesPerPixel;
    KelvoInitEx(&a_, platform::HandleOf(&window_));
    FillColours(a_);
    KelvoSize(&a_, 320, 240, KELVO_NO_PATTERN, nullptr);
    ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
    const int32_t n = MakePattern();
    ASSERT_EQ(PatCreateSurface(n), 1);
    const std::vector<uint8_t> whole = SurfacePixels(n);
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(12 * 6 * bytesPerPixel));
    PatReleaseSurface(n);
    const int objects = platform::LiveDisplayObjectCount();
    ForEachFailingNew([&] { return PatCreateSurface(n); },
                      [&](int32_t made, bool) {
                        if (made == 1) {
                          EXPECT_EQ(SurfacePixels(n), whole);
                        } else {
                          EXPECT_EQ(made, 0);
                          EXPECT_EQ(PatSlots[n].ddSurface, nullptr);
                        }
                        PatReleaseSurface(n);
                        EXPECT_EQ(platform::LiveDisplayObjectCount(), objects);
                      });
    EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
    KelvoEnd(&a_);
  }
}

}  // namespace
}  // namespace kelvo::testing
