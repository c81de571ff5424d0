// Drawing sprites on a 640 x 480 8-bit surface: the master blitter's copy,
// ROP, mirrored and scaled draws, against the peers' run-length sprite blits
// and a plain row-by-row memcpy of the same number of bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "allegro_sprites.h"
#include "kelvo/kelvo.h"
#include "sprite_patterns.h"

namespace kelvo::bench {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct Case {
  int width, height, transparentPercent;
};
constexpr Case kCases[] = {{32, 32, 60}, {64, 64, 30}, {320, 200, 5}};

const Sprite& SpriteOf(int index) {
  static const std::vector<Sprite> sprites = [] {
    std::vector<Sprite> all;
    for (const Case& c : kCases) all.push_back(MakeSprite(c.width, c.height, c.transparentPercent));
    return all;
  }();
  return sprites[static_cast<std::size_t>(index)];
}

// The three sprites registered as patterns 0, 1 and 2.
void RegisterSprites() {
  static const bool registered = [] {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kelvo-blit-bench-" + std::to_string(::getpid()) + ".dar");
    std::vector<KELVOCOLOR> colours(256);
    std::vector<PATDARENTRY> entries;
    for (int i = 0; i < 3; ++i) {
      const Sprite& s = SpriteOf(i);
      entries.push_back(
          {s.pixels.data(), s.width, s.width, s.height, s.key, 0, 0, s.height, nullptr});
    }
    const bool ok = PatWriteDARFile(path.c_str(), colours.data(), entries.data(), 3) &&
                    PatEntryDARFile(0, PatMax, path.c_str()) == 3;
    std::filesystem::remove(path);
    return ok;
  }();
  if (!registered) std::abort();
}

// The peer's translucency map for its palette: both sides draw through the same table.
const std::uint8_t* RopTable() {
  static const PeerSprites peer(SpriteOf(0));
  return peer.TranslucencyTable();
}

void SetPixels(benchmark::State& state, const Sprite& s) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * s.width * s.height);
  state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height));
}

void Blit(benchmark::State& state, std::uint32_t flags, int scaleX) {
  RegisterSprites();
  const int index = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> screen(kScreenWidth * kScreenHeight, 0);
  const KELVORECT whole{0, 0, kScreenWidth, kScreenHeight};
  KELVOSURFACE surface{kScreenWidth, kScreenHeight, screen.data(), 0, kScreenWidth, whole, 1};
  PATDRAW request{};
  request.flags = flags;
  request.pattern = static_cast<std::uint32_t>(index);
  request.x = 100;
  request.y = 100;
  request.scaleX = scaleX;
  request.scaleY = 256;
  request.table = RopTable();
  request.stipple = 0xFFFFFFFFu;
  for (auto _ : state) {
    PatBlit(&surface, &request);
    benchmark::ClobberMemory();
  }
  SetPixels(state, SpriteOf(index));
}

void BM_PatBlitCopy(benchmark::State& state) { Blit(state, 0, 256); }
void BM_PatBlitRop(benchmark::State& state) { Blit(state, PD_ROP, 256); }
void BM_PatBlitMirror(benchmark::State& state) { Blit(state, PD_MIRROR, 256); }
void BM_PatBlitScaleDouble(benchmark::State& state) { Blit(state, PD_SCALEX, 512); }
void BM_PatBlitScaleHalf(benchmark::State& state) { Blit(state, PD_SCALEX, 128); }

void BM_PeerRleSpriteBlit(benchmark::State& state) {
  const Sprite& s = SpriteOf(static_cast<int>(state.range(0)));
  SDL_Surface* src =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(s.pixels.data()), s.width,
                                         s.height, 8, s.width, SDL_PIXELFORMAT_INDEX8);
  SDL_Surface* dst =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_SetColorKey(src, SDL_TRUE, static_cast<Uint32>(s.key));
  SDL_SetSurfaceRLE(src, 1);
  SDL_Rect at{100, 100, s.width, s.height};
  for (auto _ : state) {
    SDL_Rect place = at;
    benchmark::DoNotOptimize(SDL_BlitSurface(src, nullptr, dst, &place));
  }
  SetPixels(state, s);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

void BM_PeerDrawRleSprite(benchmark::State& state) {
  const Sprite& s = SpriteOf(static_cast<int>(state.range(0)));
  PeerSprites peer(s);
  for (auto _ : state) peer.Draw(100, 100);
  SetPixels(state, s);
}

void BM_PeerDrawTransRleSprite(benchmark::State& state) {
  const Sprite& s = SpriteOf(static_cast<int>(state.range(0)));
  PeerSprites peer(s);
  for (auto _ : state) peer.DrawTranslucent(100, 100);
  SetPixels(state, s);
}

void BM_MemcpyRows(benchmark::State& state) {
  const Sprite& s = SpriteOf(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> screen(kScreenWidth * kScreenHeight, 7);
  for (auto _ : state) {
    for (int y = 0; y < s.height; ++y) {
      std::memcpy(screen.data() + (100 + y) * kScreenWidth + 100, s.pixels.data() + y * s.width,
                  static_cast<std::size_t>(s.width));
    }
    benchmark::ClobberMemory();
  }
  SetPixels(state, s);
}

// Each over the three sprites. With repetitions the fastest one is reported
// beside the median: on a shared machine it is the steadiest of the figures.
void OverSprites(benchmark::internal::Benchmark* b) {
  b->DenseRange(0, 2)->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}

BENCHMARK(BM_PatBlitCopy)->Apply(OverSprites);
BENCHMARK(BM_PeerRleSpriteBlit)->Apply(OverSprites);
BENCHMARK(BM_PeerDrawRleSprite)->Apply(OverSprites);
BENCHMARK(BM_MemcpyRows)->Apply(OverSprites);
BENCHMARK(BM_PatBlitRop)->Apply(OverSprites);
BENCHMARK(BM_PeerDrawTransRleSprite)->Apply(OverSprites);
BENCHMARK(BM_PatBlitMirror)->Apply(OverSprites);
BENCHMARK(BM_PatBlitScaleDouble)->Apply(OverSprites);
BENCHMARK(BM_PatBlitScaleHalf)->Apply(OverSprites);

}  // namespace
}  // namespace kelvo::bench
