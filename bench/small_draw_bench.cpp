// Small draws, where the fixed cost of a draw weighs as much as its pixels:
//  - fixed cost: one 1 x 1 and one 8 x 8 pattern, copied and through a ROP
//    table, by PatBlit on a locked surface and by PatDraw on a context;
//  - tile maps: a 640 x 480 screen filled with 16 x 16 tiles (1200 draws) or
//    8 x 8 tiles (4800 draws), opaque and keyed (30 % transparent);
//  - sheet cells from 16 x 16 to 64 x 64 with 20-70 % transparent pixels in
//    ragged runs, copied and translucent;
// each against SDL2's SDL_BlitSurface (keyed surfaces run-length encoded)
// and the other peer's blit, draw_rle_sprite and draw_trans_rle_sprite, in
// the same run. Before a peer is timed its screen after one round of draws
// is compared with PatBlit's; a peer that draws something else is skipped.
// After the runs a table gives peer time / Kelvo time per case, from the
// fastest repetition when there are repetitions.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "allegro_peer.h"
#include "allegro_sprites.h"
#include "allegro_tiles.h"
#include "kelvo/kelvo.h"
#include "sdl_surfaces.h"
#include "sheet_cells.h"

namespace kelvo::bench {
namespace {

constexpr int kAt = 100;
constexpr int kTileKinds = 16;

// One placed draw: the pattern or tile number and its top-left corner.
struct Placed {
  int tile, x, y;
};

// The tiles of a map, each row and column of the screen covered once.
std::vector<Placed> TileMap(int side) {
  std::vector<Placed> map;
  for (int y = 0; y < kScreenHeight / side; ++y) {
    for (int x = 0; x < kScreenWidth / side; ++x) {
      map.push_back({(x * 7 + y * 13 + (x * y) % 5) % kTileKinds, x * side, y * side});
    }
  }
  return map;
}

std::vector<Sprite> Tiles(int side, bool keyed) {
  std::vector<Sprite> tiles;
  for (int i = 0; i < kTileKinds; ++i) tiles.push_back(SheetCell(side, side, 30, 100 + i, keyed));
  return tiles;
}

// The peers' translucency table, shared by both sides at one address.
const std::uint8_t* RopTable() {
  alignas(64) static std::uint8_t table[65536];
  static const bool made = [] {
    const PeerSprites peer(SheetCell(8, 8, 0, 1));
    std::memcpy(table, peer.TranslucencyTable(), sizeof table);
    return true;
  }();
  (void)made;
  return table;
}

// The sprites as patterns from slot `first` on, keyed on their key.
void Register(const std::vector<Sprite>& sprites, int first) {
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    KELVOSURFACE surface;
    const auto number = first + static_cast<std::int32_t>(i);
    if (PatAlloc2(&surface, number, s.width, s.height, nullptr, 0, s.key) != number) std::abort();
    for (int y = 0; y < s.height; ++y) {
      std::memcpy(surface.bits + surface.topOffset + y * surface.pitch,
                  &s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width)],
                  static_cast<std::size_t>(s.width));
    }
    if (!PatUnlock(&surface, number)) std::abort();
  }
}

// PatBlit's screen: a cleared 640 x 480 surface of its own.
class BlitScreen {
 public:
  BlitScreen() : pixels_(std::size_t{kScreenWidth} * kScreenHeight, 0) {
    surface_ = {kScreenWidth, kScreenHeight, pixels_.data(), 0, kScreenWidth,
                {0, 0, kScreenWidth, kScreenHeight}, 1};
  }
  KELVOSURFACE* surface() { return &surface_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  std::vector<std::uint8_t> pixels_;
  KELVOSURFACE surface_{};
};

// PatDraw's screen: a cleared 640 x 480 context.
class DrawScreen {
 public:
  DrawScreen() {
    KelvoInit(&ctx_);
    KelvoSize(&ctx_, kScreenWidth, kScreenHeight, KELVO_NO_PATTERN, nullptr);
    KelvoClear(&ctx_, 0);
  }
  ~DrawScreen() { KelvoEnd(&ctx_); }
  DrawScreen(const DrawScreen&) = delete;
  DrawScreen& operator=(const DrawScreen&) = delete;
  KELVO* ctx() { return &ctx_; }

  std::vector<std::uint8_t> Pixels() {
    KELVOSURFACE s;
    std::vector<std::uint8_t> pixels;
    if (!KelvoLock(&s, &ctx_)) return pixels;
    for (int y = 0; y < s.height; ++y) {
      const std::uint8_t* row = s.bits + s.topOffset + y * s.pitch;
      pixels.insert(pixels.end(), row, row + s.width);
    }
    KelvoUnlock(&ctx_);
    return pixels;
  }

 private:
  KELVO ctx_{};
};

PATDRAW Request(std::uint32_t flags) {
  PATDRAW request{};
  request.flags = flags;
  request.table = RopTable();
  request.stipple = 0xFFFFFFFFu;
  return request;
}

// The draws of one case: the sprites, where they go, copied or translucent.
struct Scene {
  std::vector<Sprite> sprites;
  std::vector<Placed> draws;
  bool translucent;
};

// Every draw of the scene through PatBlit, the scene's sprites being patterns 0 on.
void BlitScene(KELVOSURFACE* surface, const Scene& scene, PATDRAW& request) {
  for (const Placed& d : scene.draws) {
    request.pattern = static_cast<std::uint32_t>(d.tile);
    request.x = d.x;
    request.y = d.y;
    PatBlit(surface, &request);
  }
}

std::vector<std::uint8_t> KelvoPicture(const Scene& scene) {
  Register(scene.sprites, 0);
  BlitScreen screen;
  PATDRAW request = Request(scene.translucent ? PD_ROP : 0);
  BlitScene(screen.surface(), scene, request);
  PatFreeAll(0);
  return screen.Pixels();
}

bool SameAsKelvo(benchmark::State& state, const Scene& scene, const std::vector<std::uint8_t>& peer) {
  const std::vector<std::uint8_t> mine = KelvoPicture(scene);
  std::size_t differing = peer.size() == mine.size() ? 0 : mine.size();
  for (std::size_t i = 0; differing == 0 && i < mine.size(); ++i) differing += peer[i] != mine[i];
  if (differing == 0) return true;
  state.SkipWithError(("output differs in " + std::to_string(differing) + " pixels").c_str());
  return false;
}

void SetCounts(benchmark::State& state, const Scene& scene) {
  state.counters["draws"] = static_cast<double>(scene.draws.size());
  state.counters["ns_per_draw"] = benchmark::Counter(
      static_cast<double>(scene.draws.size()) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void KelvoBlit(benchmark::State& state, const Scene& scene) {
  Register(scene.sprites, 0);
  BlitScreen screen;
  PATDRAW request = Request(scene.translucent ? PD_ROP : 0);
  for (auto _ : state) {
    BlitScene(screen.surface(), scene, request);
    benchmark::ClobberMemory();
  }
  SetCounts(state, scene);
  PatFreeAll(0);
}

void KelvoDraw(benchmark::State& state, const Scene& scene) {
  DrawScreen screen;
  PATDRAW request = Request(scene.translucent ? PD_ROP : 0);
  const auto drawAll = [&] {
    for (const Placed& d : scene.draws) {
      request.pattern = static_cast<std::uint32_t>(d.tile);
      request.x = d.x;
      request.y = d.y;
      PatDraw(screen.ctx(), &request);
    }
  };
  Register(scene.sprites, 0);
  drawAll();
  const std::vector<std::uint8_t> picture = screen.Pixels();
  PatFreeAll(0);
  if (!SameAsKelvo(state, scene, picture)) return;
  Register(scene.sprites, 0);
  for (auto _ : state) {
    drawAll();
    benchmark::ClobberMemory();
  }
  SetCounts(state, scene);
  PatFreeAll(0);
}

void Sdl(benchmark::State& state, const Scene& scene) {
  SdlSurfaces screen(scene.sprites.front());
  SDL_FillRect(screen.dst, nullptr, 0);
  std::vector<SDL_Surface*> sprites;
  for (const Sprite& s : scene.sprites) sprites.push_back(SdlSurfaces::NewSprite(s, true));
  const auto drawAll = [&] {
    for (const Placed& d : scene.draws) {
      SDL_Rect at{d.x, d.y, 0, 0};
      SDL_BlitSurface(sprites[static_cast<std::size_t>(d.tile)], nullptr, screen.dst, &at);
    }
  };
  drawAll();
  if (SameAsKelvo(state, scene, screen.Screen())) {
    for (auto _ : state) {
      drawAll();
      benchmark::ClobberMemory();
    }
    SetCounts(state, scene);
  }
  for (SDL_Surface* s : sprites) SDL_FreeSurface(s);
}

// Single sprites through PeerSprites (run-length sprites, translucent on
// request); whole maps through PeerTiles.
void Allegro(benchmark::State& state, const Scene& scene) {
  if (scene.sprites.size() == 1) {
    PeerSprites peer(scene.sprites.front());
    const Placed at = scene.draws.front();
    const auto draw = [&] {
      if (scene.translucent) {
        peer.DrawTranslucent(at.x, at.y, RopTable());
      } else {
        peer.Draw(at.x, at.y);
      }
    };
    draw();
    if (!SameAsKelvo(state, scene, peer.Screen())) return;
    for (auto _ : state) draw();
    SetCounts(state, scene);
    return;
  }
  PeerTiles peer(scene.sprites);
  std::vector<int> map;
  for (const Placed& d : scene.draws) map.push_back(d.tile);
  const int columns = kScreenWidth / scene.sprites.front().width;
  peer.DrawMap(map, columns);
  if (!SameAsKelvo(state, scene, peer.Screen())) return;
  for (auto _ : state) {
    peer.DrawMap(map, columns);
    benchmark::ClobberMemory();
  }
  SetCounts(state, scene);
}

using Side = void (*)(benchmark::State&, const Scene&);

void Add(const std::string& name, const char* side, Side run, const Scene& scene) {
  benchmark::RegisterBenchmark((name + "/" + side).c_str(),
                               [run, scene](benchmark::State& state) { run(state, scene); });
}

std::string SizeName(const Sprite& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

void AddFixedCost() {
  for (const Sprite& s : {SheetCell(1, 1, 0, 7), SheetCell(8, 8, 30, 8)}) {
    for (const bool translucent : {false, true}) {
      const Scene scene{{s}, {{0, kAt, kAt}}, translucent};
      const std::string name = std::string("fixed_") + (translucent ? "rop_" : "copy_") + SizeName(s);
      Add(name, "PatBlit", KelvoBlit, scene);
      Add(name, "PatDraw", KelvoDraw, scene);
      if (!translucent) Add(name, "SDL2", Sdl, scene);
      Add(name, "Allegro", Allegro, scene);
    }
  }
}

void AddTileMaps() {
  for (const int side : {16, 8}) {
    for (const bool keyed : {false, true}) {
      const Scene scene{Tiles(side, keyed), TileMap(side), false};
      const std::string name = "tiles" + std::to_string(side) + (keyed ? "_keyed" : "_opaque");
      Add(name, "PatBlit", KelvoBlit, scene);
      Add(name, "PatDraw", KelvoDraw, scene);
      Add(name, "SDL2", Sdl, scene);
      Add(name, "Allegro", Allegro, scene);
    }
  }
}

constexpr SpriteCase kCells[] = {{16, 16, 20}, {16, 16, 50}, {24, 24, 40}, {25, 25, 20},
                               {32, 32, 35}, {32, 32, 60}, {40, 40, 45}, {48, 48, 25},
                               {58, 41, 55}, {64, 64, 30}, {64, 64, 70}};

void AddSheetCells() {
  int seed = 200;
  for (const SpriteCase& c : kCells) {
    const Sprite s = SheetCell(c.width, c.height, c.transparentPercent, seed++);
    for (const bool translucent : {false, true}) {
      const Scene scene{{s}, {{0, kAt, kAt}}, translucent};
      const std::string name = std::string("cell_") + (translucent ? "rop_" : "copy_") + SizeName(s) +
                               "_t" + std::to_string(c.transparentPercent);
      Add(name, "PatBlit", KelvoBlit, scene);
      if (!translucent) Add(name, "SDL2", Sdl, scene);
      Add(name, "Allegro", Allegro, scene);
    }
  }
}

// The console report, then peer time / Kelvo time for every case.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.run_name.function_name;
      const std::size_t slash = name.rfind('/');
      auto& best = times_[name.substr(0, slash)][name.substr(slash + 1)];
      const double t = run.GetAdjustedRealTime();
      best = best == 0 ? t : std::min(best, t);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-28s %12s %12s %16s %16s\n", "peer time / Kelvo time", "SDL2/PatBlit",
                "Allegro/Blit", "SDL2/PatDraw", "Allegro/PatDraw");
    for (const auto& [name, sides] : times_) {
      std::printf("%-28s %12s %12s %16s %16s\n", name.c_str(), Ratio(sides, "SDL2", "PatBlit").c_str(),
                  Ratio(sides, "Allegro", "PatBlit").c_str(), Ratio(sides, "SDL2", "PatDraw").c_str(),
                  Ratio(sides, "Allegro", "PatDraw").c_str());
    }
  }

 private:
  using Sides = std::map<std::string, double>;
  static std::string Ratio(const Sides& sides, const char* peer, const char* kelvo) {
    const auto p = sides.find(peer), k = sides.find(kelvo);
    if (p == sides.end() || k == sides.end() || k->second == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", p->second / k->second);
    return text;
  }
  std::map<std::string, Sides> times_;
};

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  if (!kelvo::bench::StartPeer()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kelvo::bench::AddFixedCost();
  kelvo::bench::AddTileMaps();
  kelvo::bench::AddSheetCells();
  kelvo::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
