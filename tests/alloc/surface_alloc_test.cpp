#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "alloc/failing_new.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "support/error_recorder.h"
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

}  // namespace
}  // namespace kelvo::testing
