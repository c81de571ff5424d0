/*
 * Draws the same request with a device surface made by PatCreateSurface and again after
 * PatReleaseSurface, and compares the pixels, so that the device's copies are held to the
 * software's result. Where the route itself matters, the display counters tell which one a draw
 * took, since equal pictures would not. The pattern tests share one order: make the contexts,
 * build the sprite, go full screen, then create the pattern's surface. Fills, edited patterns and
 * four-byte pixels are checked against known values instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory_display_device.h"
#include "surface/full_screen_fixture.h"

namespace kelvo::testing {
namespace {

// Must differ from the sprite's colours, so that holes and untouched pixels can be told from drawn
// ones: MakeSprite's highest index is 1 + 19 * 7 + 15 * 3 = 179.
constexpr uint8_t kBackground = 250;

class DeviceFastPathTest : public FullScreenTest {
 protected:
  // A 20 x 16 sprite keyed on 0 with a hot spot at (3, 2): a diagonal
  // lattice of holes between colours that differ from pixel to pixel.
  int32_t MakeSprite() {
    KELVOSURFACE s;
    const int32_t n = PatAlloc2(&s, -1, 20, 16, a_.colors, 0, 0);
    EXPECT_GE(n, 0);
    for (int32_t y = 0; y < s.height; ++y) {
      for (int32_t x = 0; x < s.width; ++x) {
        // The 1 + keeps opaque pixels off the key 0, so holes appear just where x + y is a
        // multiple of 5.
        s.bits[s.topOffset + y * s.pitch + x] =
            static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : 1 + (x * 7 + y * 3) % 240);
      }
    }
    EXPECT_EQ(PatUnlock(&s, n), 1);
    PatSlots[n].hotX = 3;
    PatSlots[n].hotY = 2;
    return n;
  }

  // Every pixel of a_ after clearing it and drawing.
  template <class Draw>
  std::vector<uint8_t> Drawn(Draw draw) {
    // The clear is itself a fill on the display counters, so a test that counts fills has to allow
    // for it.
    KelvoClear(&a_, kBackground);
    draw();
    KELVOSURFACE s;
    std::vector<uint8_t> pixels;
    if (!KelvoLock(&s, &a_)) return pixels;
    for (int32_t y = 0; y < s.height; ++y) {
      const uint8_t* row = s.bits + s.topOffset + y * s.pitch;
      // Rows are packed without the pitch's padding, so with one byte per pixel the pixel (x, y)
      // is at y * width + x in the result.
      pixels.insert(pixels.end(), row, row + s.width * s.bytesPerPixel);
    }
    KelvoUnlock(&a_);
    return pixels;
  }
};

// One named request to draw; scales are in 256ths, so 256 is 1:1 and 512 doubles.
struct RequestCase {
  const char* name;
  uint32_t flags;
  int32_t x, y, scaleX, scaleY;

  PATDRAW Request(int32_t pattern) const {
    // The wave fields, table and stipple start at zero; a test that needs them sets them on the
    // returned request.
    PATDRAW request{};
    request.flags = flags;
    request.pattern = static_cast<uint32_t>(pattern);
    request.x = x;
    request.y = y;
    request.scaleX = scaleX;
    request.scaleY = scaleY;
    return request;
  }
};

TEST_F(DeviceFastPathTest, PatternSurfacesDrawWhatTheSoftwareDraws) {
  MakeContexts(320, 240);
  const int32_t n = MakeSprite();
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  // The doubled case at x = -8 starts at -8 - 3 * 2 = -14, with the hot spot scaled too, so the
  // edge cuts exactly 7 source columns.
  const RequestCase cases[] = {
      {"plain", 0, 50, 40, 256, 256},
      {"cut at the top left", 0, -5, -3, 256, 256},
      {"cut at the bottom right", 0, 315, 235, 256, 256},
      {"twice as large", PD_SCALEX | PD_SCALEY, 100, 100, 512, 512},
      {"three times as wide", PD_SCALEX, 10, 200, 768, 256},
      {"twice as large, cut at whole source pixels", PD_SCALEX | PD_SCALEY, -8, 230, 512, 512},
      {"waving with no amplitude", PD_WAVE, 60, 60, 256, 256},
      {"dot columns unscaled, rows scaled 1:1", PD_DOTX | PD_DOTY, 60, 60, 256, 256},
  };
  for (const RequestCase& c : cases) {
    const PATDRAW request = c.Request(n);
    ASSERT_EQ(PatCreateSurface(n), 1) << c.name;
    // Read after PatCreateSurface, so that just the draw is counted.
    const int copies = platform::DisplayCounters().copies;
    const std::vector<uint8_t> fast = Drawn([&] { PatDraw(&a_, &request); });
    EXPECT_EQ(platform::DisplayCounters().copies, copies + 1) << c.name;
    // Without its surface the pattern can no longer be copied by the device, so the same request
    // now takes the software path.
    PatReleaseSurface(n);
    EXPECT_EQ(PatSlots[n].ddSurface, nullptr);
    const std::vector<uint8_t> software = Drawn([&] { PatDraw(&a_, &request); });
    // Still one above the start: the second draw added no device copy.
    EXPECT_EQ(platform::DisplayCounters().copies, copies + 1) << c.name;
    EXPECT_EQ(fast, software) << c.name;
  }

  // Mirrored and waving draws, and scaled ones cut inside a source pixel
  // (which the device would shift), are left to the software.
  ASSERT_EQ(PatCreateSurface(n), 1);
  // At x = -7 the doubled sprite starts at -13, which cuts 6 and a half source columns; at a scale
  // of 300 its 20 columns would be 23.4 pixels wide.
  const PATDRAW software[] = {
      {PD_MIRROR, static_cast<uint32_t>(n), 30, 30, 256, 256, 0, 0, 0, nullptr, 0},
      {PD_WAVE, static_cast<uint32_t>(n), 60, 60, 256, 256, 8, 3, 0, nullptr, 0},
      {PD_SCALEX | PD_SCALEY, static_cast<uint32_t>(n), -7, 230, 512, 512, 0, 0, 0, nullptr, 0},
      {PD_SCALEX, static_cast<uint32_t>(n), 9, 9, 300, 256, 0, 0, 0, nullptr, 0},
  };
  for (const PATDRAW& request : software) {
    const int copies = platform::DisplayCounters().copies;
    const std::vector<uint8_t> drawn = Drawn([&] { PatDraw(&a_, &request); });
    EXPECT_EQ(platform::DisplayCounters().copies, copies) << request.flags;
    // An unchanged copy count would also fit a draw that did nothing, so the picture must differ
    // from a cleared one.
    EXPECT_NE(drawn, Drawn([] {})) << request.flags;
  }

  // Spans copy 1:1 with the device's fast copy, hot spot unscaled.
  const int fastCopies = platform::DisplayCounters().fastCopies;
  const std::vector<uint8_t> spanFast =
      Drawn([&] { PatDrawSpan(&a_, -4, 100, static_cast<uint32_t>(n), 256, BlitCopy, nullptr); });
  EXPECT_EQ(platform::DisplayCounters().fastCopies, fastCopies + 1);
  PatReleaseSurface(n);
  const std::vector<uint8_t> spanSoftware =
      Drawn([&] { PatDrawSpan(&a_, -4, 100, static_cast<uint32_t>(n), 256, BlitCopy, nullptr); });
  EXPECT_EQ(spanFast, spanSoftware);
}

// A sprite moving across the surface's edges must not change its look as
// it goes: each request, at every position, shows on a context on the
// device exactly what the software draws there.
TEST_F(DeviceFastPathTest, EffectsAndScalesDoNotChangeAtTheClipEdge) {
  MakeContexts(320, 240);
  const int32_t n = MakeSprite();
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  const RequestCase cases[] = {
      {"waving", PD_WAVE, 0, 0, 256, 256},
      {"waving, twice as tall", PD_WAVE | PD_SCALEY, 0, 0, 256, 512},
      {"rippling", PD_RIPPLE, 0, 0, 256, 256},
      {"dot rows, twice as tall", PD_DOTY, 0, 0, 256, 512},
      {"dot columns, twice as wide", PD_DOTX | PD_SCALEX, 0, 0, 512, 256},
      {"one and a half times as wide", PD_SCALEX, 0, 0, 384, 256},
      {"one and a half times as tall", PD_SCALEY, 0, 0, 256, 384},
      {"half as wide", PD_SCALEX, 0, 0, 128, 256},
      {"half as tall", PD_SCALEY, 0, 0, 256, 128},
      {"three times as large", PD_SCALEX | PD_SCALEY, 0, 0, 768, 768},
  };
  // Across the left edge and across the top edge, one pixel at a time.
  std::vector<std::pair<int32_t, int32_t>> places;
  // At 1:1 and without a wave's shift, the left edge runs from -17 to -1, and the top from -16,
  // where all 16 rows are cut, to 0, where none is.
  for (int32_t d = -14; d <= 2; ++d) {
    places.emplace_back(d, 100);
    places.emplace_back(100, d);
  }
  for (const RequestCase& c : cases) {
    PATDRAW request = c.Request(n);
    // A waving request with an amplitude but a period of 0 draws nothing, so both are set; the
    // cases without a wave carry them too.
    request.wavePeriod = 8;
    request.waveAmplitude = 3;
    // Changes the shared request's position as it goes and keeps the order of places, so picture i
    // of either run belongs to places[i].
    const auto drawAll = [&] {
      std::vector<std::vector<uint8_t>> pictures;
      for (const auto& [x, y] : places) {
        request.x = x;
        request.y = y;
        pictures.push_back(Drawn([&] { PatDraw(&a_, &request); }));
      }
      return pictures;
    };
    ASSERT_EQ(PatCreateSurface(n), 1) << c.name;
    const std::vector<std::vector<uint8_t>> onDevice = drawAll();
    PatReleaseSurface(n);
    const std::vector<std::vector<uint8_t>> software = drawAll();
    for (std::size_t i = 0; i < places.size(); ++i) {
      // Takes no end for the software picture, so it relies on both having the same size, as they
      // do on one context.
      const auto [device, drawn] =
          std::mismatch(onDevice[i].begin(), onDevice[i].end(), software[i].begin());
      if (device == onDevice[i].end()) continue;
      // With one byte per pixel the offset is the pixel's number: 645 is (5, 2) on a surface 320
      // wide.
      const auto pixel = device - onDevice[i].begin();
      ADD_FAILURE() << c.name << " at (" << places[i].first << ", " << places[i].second
                    << "): pixel (" << pixel % 320 << ", " << pixel / 320 << ") is "
                    << int{*device} << " on the device, " << int{*drawn} << " in software";
      break;  // one place is enough to show it
    }
  }
}

// The blitter is for the software path; a span the device copies needs none.
TEST_F(DeviceFastPathTest, SpansWithoutABlitterStillGoToTheDevice) {
  MakeContexts(320, 240);
  const int32_t n = MakeSprite();
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  ASSERT_EQ(PatCreateSurface(n), 1);
  const std::vector<uint8_t> copied =
      Drawn([&] { PatDrawSpan(&a_, 40, 30, static_cast<uint32_t>(n), 256, BlitCopy, nullptr); });
  // Taken after the reference span, which the device copies too, so that just the span without a
  // blitter is counted.
  const int fastCopies = platform::DisplayCounters().fastCopies;
  const std::vector<uint8_t> withoutBlitter =
      Drawn([&] { PatDrawSpan(&a_, 40, 30, static_cast<uint32_t>(n), 256, nullptr, nullptr); });
  EXPECT_EQ(platform::DisplayCounters().fastCopies, fastCopies + 1);
  EXPECT_EQ(withoutBlitter, copied);
  PatReleaseSurface(n);
  EXPECT_EQ(Drawn([&] { PatDrawSpan(&a_, 40, 30, static_cast<uint32_t>(n), 256, nullptr, nullptr); }),
            Drawn([] {}))
      << "without the device's copy nothing can draw it";
}

TEST_F(DeviceFastPathTest, FillsGoToTheDevice) {
  MakeContexts(320, 240);
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  const int fills = platform::DisplayCounters().fills;
  // Right and bottom are exclusive and the left is cut at 0, so columns 0 to 11 of rows 5 to 8 are
  // filled.
  KELVORECT rect{-10, 5, 12, 9};
  const std::vector<uint8_t> pixels = Drawn([&] { EXPECT_EQ(KelvoFillRect(&a_, &rect, 4), 1); });
  EXPECT_EQ(platform::DisplayCounters().fills, fills + 2) << "the clear and the rectangle";
  EXPECT_EQ(pixels[5 * 320 + 0], 4);
  EXPECT_EQ(pixels[8 * 320 + 11], 4);
  EXPECT_EQ(pixels[8 * 320 + 12], kBackground);
  EXPECT_EQ(pixels[4 * 320 + 0], kBackground);
  // A failed device fill falls back to the software.
  platform::FailDisplayCall(platform::DisplayCall::Fill, 1);
  KelvoClear(&a_, 6);
  EXPECT_TRUE(Drawn([] {}).size() == 320u * 240u);
  // Set up again only after Drawn, whose own clear is a fill and would otherwise meet the failure
  // first.
  platform::FailDisplayCall(platform::DisplayCall::Fill, 1);
  KelvoFillRect(&a_, &rect, 5);
  // Locked directly, because Drawn would clear the rectangle before reading it.
  KELVOSURFACE s;
  ASSERT_TRUE(KelvoLock(&s, &a_));
  EXPECT_EQ(s.bits[6 * s.pitch + 3], 5);
  KelvoUnlock(&a_);
}

TEST_F(DeviceFastPathTest, EditedPatternsAreCopiedAgain) {
  MakeContexts(320, 240);
  const int32_t n = MakeSprite();
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  ASSERT_EQ(PatCreateSurface(n), 1);
  KELVOSURFACE s;
  ASSERT_EQ(PatLock(&s, n), 1);
  s.bits[s.topOffset + 1] = 77;  // the top row's second pixel
  ASSERT_EQ(PatUnlock(&s, n), 1);
  // The edit keeps the surface in place; its contents are what must be renewed.
  EXPECT_NE(PatSlots[n].ddSurface, nullptr);
  // Drawing at the hot spot's own (3, 2) puts the sprite's corner at (0, 0), so drawn[1] is the
  // edited pixel; an old copy would show 1 + 7 = 8 there.
  PATDRAW request{0, static_cast<uint32_t>(n), 3, 2, 256, 256, 0, 0, 0, nullptr, 0};
  const std::vector<uint8_t> drawn = Drawn([&] { PatDraw(&a_, &request); });
  EXPECT_EQ(drawn[1], 77);
  PatFree(n);
  EXPECT_EQ(PatSlots[n].ddSurface, nullptr) << "freeing a pattern releases its surface";
}

TEST_F(DeviceFastPathTest, TrueColourPatternSurfacesHoldPixelValues) {
  // Set before the contexts are made; the sprite is still written as one-byte colour indices,
  // which must come out as four-byte values.
  KelvoBytesPerPixel = 4;
  MakeContexts(320, 240);
  const int32_t n = MakeSprite();
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  ASSERT_EQ(PatCreateSurface(n), 1);
  PATDRAW request{0, static_cast<uint32_t>(n), 3, 2, 256, 256, 0, 0, 0, nullptr, 0};
  const std::vector<uint8_t> drawn = Drawn([&] { PatDraw(&a_, &request); });
  ASSERT_EQ(drawn.size(), 320u * 240u * 4u);
  const auto pixel = [&](int32_t x, int32_t y) {
    uint32_t v;
    // Copies the four bytes out, as the byte vector may not be read through a uint32_t pointer.
    std::memcpy(&v, &drawn[static_cast<std::size_t>(y * 320 + x) * 4], 4);
    return v;
  };
  const auto value = [&](uint8_t index) {
    const KELVOCOLOR& c = a_.colors[index];
    // Packs the colour as 0x00RRGGBB: red 1, green 2 and blue 3 give 0x010203.
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
  };
  EXPECT_EQ(pixel(1, 0), value(8)) << "index 1 + 7";
  EXPECT_EQ(pixel(0, 0), value(kBackground)) << "transparent";
  // A hole because 4 + 1 is a multiple of 5.
  EXPECT_EQ(pixel(4, 1), value(kBackground)) << "transparent";
  EXPECT_EQ(pixel(3, 1), value(static_cast<uint8_t>(1 + 21 + 3)));
}

}  // namespace
}  // namespace kelvo::testing
