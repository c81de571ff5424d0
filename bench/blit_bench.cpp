// Drawing sprites on a 640 x 480 8-bit surface: the master blitter's copy,
// ROP, mirrored and scaled draws, against the peers' run-length sprite blits
// and stretches and a plain row-by-row memcpy of the same number of bytes.
// Before a peer is timed, its picture after one draw on a cleared screen is
// compared with the master blitter's; a peer that draws something else is
// skipped with the number of differing pixels. Halving, the peers sample
// other rows or columns than the master blitter (which shows source column
// 2c and, counting from the bottom, row 2d), so they are given the picture
// moved by one to make the same pixels land; where a key colour falls on a
// sampled column the peers' choice still differs, and the label says so.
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
#include "sdl_surfaces.h"
#include "sprite_patterns.h"

namespace kelvo::bench {
namespace {

// Where 1:1 draws go, and scaled ones: a 320 x 200 picture doubled fits the
// screen there, as the peers' stretches need.
constexpr int kAt = 100;
constexpr int kStretchX = 0;
constexpr int kStretchY = 40;

constexpr SpriteCase kCases[] = {{32, 32, 60}, {64, 64, 30}, {320, 200, 5}, {25, 25, 20}, {320, 200, 0}};
constexpr int kSprites = 5;
constexpr int kOpaquePicture = 4;

const Sprite& SpriteOf(int index) {
  static const std::vector<Sprite> sprites = [] {
    std::vector<Sprite> all;
    for (const SpriteCase& c : kCases) all.push_back(MakeSprite(c.width, c.height, c.transparentPercent));
    return all;
  }();
  return sprites[static_cast<std::size_t>(index)];
}

// The sprites registered as patterns 0 to kSprites - 1.
void RegisterSprites() {
  static const bool registered = [] {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kelvo-blit-bench-" + std::to_string(::getpid()) + ".dar");
    std::vector<KELVOCOLOR> colours(256);
    std::vector<PATDARENTRY> entries;
    for (int i = 0; i < kSprites; ++i) {
      const Sprite& s = SpriteOf(i);
      entries.push_back(
          {s.pixels.data(), s.width, s.width, s.height, s.key, 0, 0, s.height, nullptr});
    }
    const bool ok = PatWriteDARFile(path.c_str(), colours.data(), entries.data(), kSprites) &&
                    PatEntryDARFile(0, PatMax, path.c_str()) == kSprites;
    std::filesystem::remove(path);
    return ok;
  }();
  if (!registered) std::abort();
}

// Where the ROP table starts, in bytes from a 64-byte cache line. The
// sprites' neighbouring pixels lie a fixed 7 table rows apart, so a table
// starting a line sends their lookups into few cache sets, and one half a
// line in spreads them; drawn through tables from the heap, either happens.
constexpr int kLineStart = 0;
constexpr int kMidLine = 32;

// The peer's translucency map for its palette, copied to the placement
// asked for: both sides draw through the same bytes at the same address,
// and the first 256 serve as the TBL.
const std::uint8_t* RopTable(int placement = kLineStart) {
  struct alignas(64) PlacedTables {
    PlacedTables() {
      const PeerSprites peer(SpriteOf(0));
      for (int p : {kLineStart, kMidLine}) std::memcpy(At(p), peer.TranslucencyTable(), 65536);
    }
    std::uint8_t* At(int p) { return (p == kMidLine ? midLine : lineStart) + p; }
    std::uint8_t lineStart[65536 + 64];
    std::uint8_t midLine[65536 + 64];
  };
  static PlacedTables tables;
  return tables.At(placement);
}

void SetPixels(benchmark::State& state, const Sprite& s) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * s.width * s.height);
  state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height));
}

int Scaled(int length, int scale) { return length * scale / 256; }

// One draw request of the master blitter on its own cleared screen.
class KelvoScreen {
 public:
  // scale 256 draws 1:1 at (kAt, kAt); any other scales both ways at the stretch position.
  KelvoScreen(int index, std::uint32_t flags, int scale, int placement = kLineStart)
      : screen_(kScreenWidth * kScreenHeight, 0) {
    RegisterSprites();
    const KELVORECT whole{0, 0, kScreenWidth, kScreenHeight};
    surface_ = {kScreenWidth, kScreenHeight, screen_.data(), 0, kScreenWidth, whole, 1};
    request_.flags = flags | (scale != 256 ? PD_SCALEX | PD_SCALEY : 0u);
    request_.pattern = static_cast<std::uint32_t>(index);
    request_.x = scale != 256 ? kStretchX : kAt;
    request_.y = scale != 256 ? kStretchY : kAt;
    request_.scaleX = scale;
    request_.scaleY = scale;
    request_.table = RopTable(placement);
    request_.stipple = 0xFFFFFFFFu;
  }
  KelvoScreen(const KelvoScreen&) = delete;
  KelvoScreen& operator=(const KelvoScreen&) = delete;

  void Draw() { PatBlit(&surface_, &request_); }
  const std::vector<std::uint8_t>& Pixels() const { return screen_; }

 private:
  std::vector<std::uint8_t> screen_;
  KELVOSURFACE surface_{};
  PATDRAW request_{};
};

// False, with the benchmark skipped, when the peer's screen after one draw
// differs from the master blitter's after the same draw.
std::size_t Differing(const std::vector<std::uint8_t>& peer, int index, std::uint32_t flags,
                      int scale) {
  KelvoScreen kelvo(index, flags, scale);
  kelvo.Draw();
  const std::vector<std::uint8_t>& mine = kelvo.Pixels();
  if (peer.size() != mine.size()) return mine.size();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < mine.size(); ++i) differing += peer[i] != mine[i];
  return differing;
}

bool SameAsKelvo(benchmark::State& state, const std::vector<std::uint8_t>& peer, int index,
                 std::uint32_t flags, int scale) {
  const std::size_t differing = Differing(peer, index, flags, scale);
  if (differing == 0) return true;
  state.SkipWithError(("output differs in " + std::to_string(differing) + " pixels").c_str());
  return false;
}

// The picture moved up by `rows` and right by `columns`, wrapping around.
Sprite Moved(const Sprite& s, int rows, int columns) {
  Sprite picture = s;
  auto& p = picture.pixels;
  std::rotate(p.begin(), p.begin() + rows * s.width, p.end());
  for (auto row = p.begin(); row != p.end(); row += s.width) {
    std::rotate(row, row + (s.width - columns), row + s.width);
  }
  return picture;
}

void Blit(benchmark::State& state, std::uint32_t flags, int scale, int placement = kLineStart) {
  const int index = static_cast<int>(state.range(0));
  KelvoScreen kelvo(index, flags, scale, placement);
  for (auto _ : state) {
    kelvo.Draw();
    benchmark::ClobberMemory();
  }
  SetPixels(state, SpriteOf(index));
}

// The horizontal-only scales draw at (kAt, kAt) as they always have.
void BlitScaledAcross(benchmark::State& state, int scaleX) {
  RegisterSprites();
  const int index = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> screen(kScreenWidth * kScreenHeight, 0);
  const KELVORECT whole{0, 0, kScreenWidth, kScreenHeight};
  KELVOSURFACE surface{kScreenWidth, kScreenHeight, screen.data(), 0, kScreenWidth, whole, 1};
  PATDRAW request{};
  request.flags = PD_SCALEX;
  request.pattern = static_cast<std::uint32_t>(index);
  request.x = kAt;
  request.y = kAt;
  request.scaleX = scaleX;
  request.scaleY = 256;
  for (auto _ : state) {
    PatBlit(&surface, &request);
    benchmark::ClobberMemory();
  }
  SetPixels(state, SpriteOf(index));
}

void BM_PatBlitCopy(benchmark::State& state) { Blit(state, 0, 256); }
void BM_PatBlitRop(benchmark::State& state) {
  Blit(state, PD_ROP, 256, static_cast<int>(state.range(1)));
}
void BM_PatBlitMirror(benchmark::State& state) { Blit(state, PD_MIRROR, 256); }
void BM_PatBlitScaleDouble(benchmark::State& state) { BlitScaledAcross(state, 512); }
void BM_PatBlitScaleHalf(benchmark::State& state) { BlitScaledAcross(state, 128); }
void BM_PatBlitStretchDouble(benchmark::State& state) { Blit(state, 0, 512); }
void BM_PatBlitStretchHalf(benchmark::State& state) { Blit(state, 0, 128); }
void BM_PatBlitStretchDoubleTbl(benchmark::State& state) { Blit(state, PD_TBL, 512); }
void BM_PatBlitStretchDoubleShade(benchmark::State& state) { Blit(state, PD_SHADE, 512); }

void BM_PeerRleSpriteBlit(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const Sprite& s = SpriteOf(index);
  SdlSurfaces sdl(s, true);
  const SDL_Rect at{kAt, kAt, s.width, s.height};
  SDL_Rect place = at;
  SDL_BlitSurface(sdl.src, nullptr, sdl.dst, &place);
  if (!SameAsKelvo(state, sdl.Screen(), index, 0, 256)) return;
  for (auto _ : state) {
    place = at;
    benchmark::DoNotOptimize(SDL_BlitSurface(sdl.src, nullptr, sdl.dst, &place));
  }
  SetPixels(state, s);
}

// SDL2 cannot leave a key colour out of a scaled 8-bit blit: opaque pictures only.
void PeerSoftStretch(benchmark::State& state, int scale) {
  const int index = static_cast<int>(state.range(0));
  const Sprite& s = SpriteOf(index);
  // Halving, this peer takes the second of each pair of columns too.
  const Sprite picture = Moved(s, 0, scale == 128 ? 1 : 0);
  SdlSurfaces sdl(picture);
  SDL_Rect to{kStretchX, kStretchY, Scaled(s.width, scale), Scaled(s.height, scale)};
  if (SDL_SoftStretch(sdl.src, nullptr, sdl.dst, &to) != 0) {
    return state.SkipWithError(SDL_GetError());
  }
  if (!SameAsKelvo(state, sdl.Screen(), index, 0, scale)) return;
  for (auto _ : state) benchmark::DoNotOptimize(SDL_SoftStretch(sdl.src, nullptr, sdl.dst, &to));
  SetPixels(state, s);
}

void BM_PeerSoftStretchDouble(benchmark::State& state) { PeerSoftStretch(state, 512); }
void BM_PeerSoftStretchHalf(benchmark::State& state) { PeerSoftStretch(state, 128); }

void BM_PeerDrawRleSprite(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const Sprite& s = SpriteOf(index);
  PeerSprites peer(s);
  peer.Draw(kAt, kAt);
  if (!SameAsKelvo(state, peer.Screen(), index, 0, 256)) return;
  for (auto _ : state) peer.Draw(kAt, kAt);
  SetPixels(state, s);
}

void BM_PeerDrawTransRleSprite(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const Sprite& s = SpriteOf(index);
  const std::uint8_t* table = RopTable(static_cast<int>(state.range(1)));
  PeerSprites peer(s);
  peer.DrawTranslucent(kAt, kAt, table);
  if (!SameAsKelvo(state, peer.Screen(), index, PD_ROP, 256)) return;
  for (auto _ : state) peer.DrawTranslucent(kAt, kAt, table);
  SetPixels(state, s);
}

void PeerStretchSprite(benchmark::State& state, int scale) {
  const int index = static_cast<int>(state.range(0));
  const Sprite& s = SpriteOf(index);
  PeerSprites peer(Moved(s, scale == 128 ? 1 : 0, 0));
  const int width = Scaled(s.width, scale), height = Scaled(s.height, scale);
  peer.Stretch(kStretchX, kStretchY, width, height);
  const std::size_t differing = Differing(peer.Screen(), index, 0, scale);
  if (differing != 0 && scale != 128) {
    return state.SkipWithError(("output differs in " + std::to_string(differing) + " pixels").c_str());
  }
  for (auto _ : state) peer.Stretch(kStretchX, kStretchY, width, height);
  SetPixels(state, s);
  if (differing != 0) {
    state.SetLabel(std::to_string(s.width) + "x" + std::to_string(s.height) + ", keyed columns differ in " +
                   std::to_string(differing) + " pixels");
  }
}

void BM_PeerStretchSpriteDouble(benchmark::State& state) { PeerStretchSprite(state, 512); }
void BM_PeerStretchSpriteHalf(benchmark::State& state) { PeerStretchSprite(state, 128); }

void BM_MemcpyRows(benchmark::State& state) {
  const Sprite& s = SpriteOf(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> screen(kScreenWidth * kScreenHeight, 7);
  for (auto _ : state) {
    for (int y = 0; y < s.height; ++y) {
      std::memcpy(screen.data() + (kAt + y) * kScreenWidth + kAt, s.pixels.data() + y * s.width,
                  static_cast<std::size_t>(s.width));
    }
    benchmark::ClobberMemory();
  }
  SetPixels(state, s);
}

// With repetitions the fastest run is reported beside the median: on a
// shared machine it is the steadiest of the figures.
void WithMin(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}
void OverSprites(benchmark::internal::Benchmark* b) { WithMin(b->DenseRange(0, kSprites - 1)); }
void OpaquePictureOnly(benchmark::internal::Benchmark* b) { WithMin(b->Arg(kOpaquePicture)); }
void OverSpritesAndTablePlacements(benchmark::internal::Benchmark* b) {
  WithMin(b->ArgsProduct({benchmark::CreateDenseRange(0, kSprites - 1, 1), {kLineStart, kMidLine}})
              ->ArgNames({"sprite", "table"}));
}

BENCHMARK(BM_PatBlitCopy)->Apply(OverSprites);
BENCHMARK(BM_PeerRleSpriteBlit)->Apply(OverSprites);
BENCHMARK(BM_PeerDrawRleSprite)->Apply(OverSprites);
BENCHMARK(BM_MemcpyRows)->Apply(OverSprites);
BENCHMARK(BM_PatBlitRop)->Apply(OverSpritesAndTablePlacements);
BENCHMARK(BM_PeerDrawTransRleSprite)->Apply(OverSpritesAndTablePlacements);
BENCHMARK(BM_PatBlitMirror)->Apply(OverSprites);
BENCHMARK(BM_PatBlitScaleDouble)->Apply(OverSprites);
BENCHMARK(BM_PatBlitScaleHalf)->Apply(OverSprites);
BENCHMARK(BM_PatBlitStretchDouble)->Apply(OverSprites);
BENCHMARK(BM_PeerStretchSpriteDouble)->Apply(OverSprites);
BENCHMARK(BM_PeerSoftStretchDouble)->Apply(OpaquePictureOnly);
BENCHMARK(BM_PatBlitStretchHalf)->Apply(OverSprites);
BENCHMARK(BM_PeerStretchSpriteHalf)->Apply(OverSprites);
BENCHMARK(BM_PeerSoftStretchHalf)->Apply(OpaquePictureOnly);
BENCHMARK(BM_PatBlitStretchDoubleTbl)->Apply(OverSprites);
BENCHMARK(BM_PatBlitStretchDoubleShade)->Apply(OverSprites);

}  // namespace
}  // namespace kelvo::bench
