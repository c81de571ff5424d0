// Full screen on the in-memory display device: drawing patterns through
// their display surfaces (the device's keyed copy) against the software
// path, and presenting a flipping 640 x 480 context against a copied one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/window.h"
#include "sprite_patterns.h"

namespace kelvo::bench {
namespace {

// The benchmarks that need a display each build their own FullScreen, which owns a headless window
// and a context switched to full screen, and they skip with an error if that switch failed. The
// drawing ones take state.range(0) as an index into this table, register one generated sprite and
// draw it centred over and over. Throughput counts the sprite's whole rectangle, so the drawing
// figures compare directly with the memcpy bound.
constexpr SpriteCase kCases[] = {{32, 32, 60}, {64, 64, 30}, {320, 200, 5}};

// A 640 x 480 context full screen in an 8-bit mode, for one benchmark.
class FullScreen {
 public:
  // The window is declared before the context, so it exists when its handle is passed here and
  // outlives the KelvoEnd call in the destructor. A failed mode switch is only recorded, so
  // callers must test entered() before timing.
  explicit FullScreen(int flags) : window_(kScreenWidth, kScreenHeight) {
    KelvoInitEx(&ctx_, platform::HandleOf(&window_));
    for (int i = 0; i < 256; ++i) {
      // The cast wraps the second component modulo 256: index 100 gives 300, stored as 44.
      ctx_.colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), 0};
    }
    KelvoSize(&ctx_, kScreenWidth, kScreenHeight, KELVO_NO_PATTERN, nullptr);
    entered_ = KelvoScreenMode(&ctx_, KSM_FULLSCREEN | flags) == 1;
  }
  ~FullScreen() { KelvoEnd(&ctx_); }
  // A copy would hold a context tied to another object's window, and KelvoEnd would run for both.
  FullScreen(const FullScreen&) = delete;
  FullScreen& operator=(const FullScreen&) = delete;

  bool entered() const { return entered_; }
  KELVO* ctx() { return &ctx_; }

  // The sprite as a registered pattern keyed on its key colour.
  int32_t Register(const Sprite& sprite) {
    KELVOSURFACE s;
    const int32_t n = PatAlloc2(&s, -1, sprite.width, sprite.height, ctx_.colors, 0, sprite.key);
    if (n < 0) return n;
    for (int y = 0; y < sprite.height; ++y) {
      // Source rows are packed at the sprite's width while pattern rows lie pitch bytes apart, so
      // row 3 of a 64-wide sprite starts at pixel 192 but lands at topOffset + 3 * pitch.
      std::memcpy(s.bits + s.topOffset + y * s.pitch, &sprite.pixels[static_cast<std::size_t>(y) * sprite.width],
                  static_cast<std::size_t>(sprite.width));
    }
    // Unlocking rebuilds the pattern's runs from its pixels, so all rows must be written first.
    PatUnlock(&s, n);
    return n;
  }

  // Rows are packed without pitch padding, so two results can be compared directly; a failed lock
  // gives an empty vector.
  std::vector<uint8_t> Screen() {
    KELVOSURFACE s;
    std::vector<uint8_t> pixels;
    if (!KelvoLock(&s, &ctx_)) return pixels;
    for (int y = 0; y < s.height; ++y) {
      const uint8_t* row = s.bits + s.topOffset + y * s.pitch;
      pixels.insert(pixels.end(), row, row + s.width);
    }
    KelvoUnlock(&ctx_);
    return pixels;
  }

 private:
  platform::HeadlessWindow window_;
  KELVO ctx_{};
  bool entered_ = false;
};

// Centres the sprite: 320 x 200 on 640 x 480 goes to x 160, y 140.
PATDRAW RequestFor(int32_t pattern, const SpriteCase& c) {
  PATDRAW request{};
  request.pattern = static_cast<uint32_t>(pattern);
  request.x = (kScreenWidth - c.width) / 2;
  request.y = (kScreenHeight - c.height) / 2;
  return request;
}

void SetPixels(benchmark::State& state, const SpriteCase& c) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * c.width * c.height);
}

void BM_PatDrawThroughPatternSurface(benchmark::State& state) {
  const SpriteCase& c = kCases[state.range(0)];
  FullScreen screen(0);
  const int32_t n = screen.Register(MakeSprite(c.width, c.height, c.transparentPercent));
  if (!screen.entered() || n < 0 || !PatCreateSurface(n)) return state.SkipWithError("no full screen");
  const PATDRAW request = RequestFor(n, c);
  // The device's copy must show what the software draws.
  KelvoClear(screen.ctx(), 0);
  PatDraw(screen.ctx(), &request);
  const std::vector<uint8_t> device = screen.Screen();
  PatReleaseSurface(n);
  // Without this clear, pixels left by the first draw could hide ones the second fails to write.
  KelvoClear(screen.ctx(), 0);
  PatDraw(screen.ctx(), &request);
  if (screen.Screen() != device) return state.SkipWithError("the two paths differ");
  // The comparison released the surface, so it is created again; otherwise the loop would time the
  // software path.
  PatCreateSurface(n);
  for (auto _ : state) PatDraw(screen.ctx(), &request);
  SetPixels(state, c);
}

void BM_PatDrawInSoftware(benchmark::State& state) {
  const SpriteCase& c = kCases[state.range(0)];
  FullScreen screen(0);
  const int32_t n = screen.Register(MakeSprite(c.width, c.height, c.transparentPercent));
  if (!screen.entered() || n < 0) return state.SkipWithError("no full screen");
  const PATDRAW request = RequestFor(n, c);
  for (auto _ : state) PatDraw(screen.ctx(), &request);
  SetPixels(state, c);
}

// The bound: the sprite's rows copied whole with memcpy.
void BM_MemcpyOfTheSpriteRows(benchmark::State& state) {
  const SpriteCase& c = kCases[state.range(0)];
  const Sprite sprite = MakeSprite(c.width, c.height, c.transparentPercent);
  std::vector<uint8_t> screen(kScreenWidth * kScreenHeight);
  for (auto _ : state) {
    for (int y = 0; y < c.height; ++y) {
      // Destination rows are a full screen width apart, as in a frame: row 2 of a 32-wide sprite
      // copies from offset 64 to 1280.
      std::memcpy(&screen[static_cast<std::size_t>(y) * kScreenWidth],
                  &sprite.pixels[static_cast<std::size_t>(y) * c.width], static_cast<std::size_t>(c.width));
    }
    benchmark::ClobberMemory();
  }
  SetPixels(state, c);
}

void Present(benchmark::State& state, int flags) {
  FullScreen screen(flags);
  if (!screen.entered()) return state.SkipWithError("no full screen");
  for (auto _ : state) benchmark::DoNotOptimize(KelvoPresent(screen.ctx(), nullptr, 0, 0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kScreenWidth * kScreenHeight);
}

void BM_PresentByFlipping(benchmark::State& state) { Present(state, KSM_FLIP); }
void BM_PresentByCopying(benchmark::State& state) { Present(state, KSM_VIDMEM | KSM_SYSMEM); }

// DenseRange includes both ends, so 0 to 2 covers the three entries of kCases; a new entry needs a
// higher bound here.
BENCHMARK(BM_PatDrawThroughPatternSurface)->DenseRange(0, 2);
BENCHMARK(BM_PatDrawInSoftware)->DenseRange(0, 2);
BENCHMARK(BM_MemcpyOfTheSpriteRows)->DenseRange(0, 2);
BENCHMARK(BM_PresentByFlipping);
BENCHMARK(BM_PresentByCopying);

}  // namespace
}  // namespace kelvo::bench

BENCHMARK_MAIN();
