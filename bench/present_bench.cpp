// Presenting a 640 x 480 context into a true-colour window canvas, against
// the peer's blit of an 8-bit surface to a 32-bit one and against a plain
// memcpy of the destination's bytes (the bound).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/window.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void SetFrameBytes(benchmark::State& state) {
  // Counts destination bytes at 4 a pixel, 640 * 480 * 4 = 1,228,800 a frame. All three benchmarks
  // use it, so their rates compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_KelvoPresent(benchmark::State& state) {
  KELVO ctx{};
  KelvoInit(&ctx);
  for (int i = 0; i < 256; ++i) {
    ctx.colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), 0};
  }
  KelvoSize(&ctx, kWidth, kHeight, KELVO_NO_PATTERN, nullptr);
  for (int y = 0; y < kHeight; ++y) {
    // The cast keeps the low 8 bits: x = 600 in row 0 gives 600 - 512 = 88. The picture uses all
    // 256 indices and has no long runs of one colour.
    for (int x = 0; x < kWidth; ++x) ctx.bits[ctx.topOffset + y * ctx.pitch + x] = static_cast<uint8_t>(x ^ y);
  }
  kelvo::platform::HeadlessWindow window(kWidth, kHeight);
  // The canvas is fetched inside the loop, so the time of CanvasDC() is part of each present.
  for (auto _ : state) benchmark::DoNotOptimize(KelvoPresent(&ctx, window.CanvasDC(), 0, 0));
  SetFrameBytes(state);
  KelvoEnd(&ctx);
}

void BM_PeerIndexedToTrueColourBlit(benchmark::State& state) {
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
  std::vector<SDL_Color> colours(256);
  for (int i = 0; i < 256; ++i) {
    colours[i] = {static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 3), static_cast<Uint8>(i), 255};
  }
  SDL_SetPaletteColors(src->format->palette, colours.data(), 0, 256);
  auto* pixels = static_cast<Uint8*>(src->pixels);
  for (int y = 0; y < kHeight; ++y) {
    // SDL may pad its rows, so the position comes from the surface's pitch and not from kWidth.
    for (int x = 0; x < kWidth; ++x) pixels[y * src->pitch + x] = static_cast<Uint8>(x ^ y);
  }
  // Null rectangles mean the whole surface, so each blit converts every pixel from its index to 32
  // bits.
  for (auto _ : state) benchmark::DoNotOptimize(SDL_BlitSurface(src, nullptr, dst, nullptr));
  SetFrameBytes(state);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

void BM_MemcpyOfTheFrame(benchmark::State& state) {
  // Both vectors are written when they are made, so their memory pages are already in place before
  // timing starts.
  std::vector<std::uint8_t> from(kWidth * kHeight * 4, 1), to(kWidth * kHeight * 4);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    // Tells the compiler that the copied bytes may be read, so it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  SetFrameBytes(state);
}

BENCHMARK(BM_KelvoPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerIndexedToTrueColourBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfTheFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
