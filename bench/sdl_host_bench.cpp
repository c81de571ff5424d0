// A 640 x 480 8-bit picture put on an SDL window each frame, through the SDL
// host (windowed, full screen with a flip, and at 2x in a 1280 x 960 window)
// against SDL2's own ways to show an 8-bit surface; and a game frame of 500 sprites drawn and shown,
// against the same scene made with SDL2 alone. Runs under SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "examples/demo/demo_scene.h"
#include "hosts/sdl2/kelvo_sdl.h"
#include "kelvo/kelvo.h"
#include "sprite_scene.h"

namespace kelvo::bench {
namespace {

// Times how fast an 8-bit picture reaches a window, with two rigs that hold the same test picture.
// Host and SdlScreen do the setup in their constructors and the teardown in their destructors, so
// a benchmark checks that its rig came up, runs the loop and calls SetFrames. The plain frame
// benchmarks draw the picture once and only show it in the loop; the game frames redraw their
// sprites before each show.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The second channel wraps at 256: entry 100 holds 100, 300 - 256 = 44 and 155. SdlScreen fills
// the same ramps with the first and third channels exchanged.
void Colours(KELVOCOLOR* colors) {
  for (int i = 0; i < 256; ++i) {
    colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), 0};
  }
}

// `top` is the topmost row and `pitch` the signed step to the row below, so a bottom-up surface
// works too. The cast keeps the low 8 bits: x = 300, y = 5 gives 297, stored as 41.
void Picture(uint8_t* top, std::ptrdiff_t pitch) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) top[y * pitch + x] = static_cast<uint8_t>(x ^ y);
  }
}

// Call after the loop, when iterations() is the number of frames done. kIsRate divides it by the
// measured time, which is processor time here as no benchmark asks for real time: 600 frames in 2
// s give 300.
void SetFrames(benchmark::State& state) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}

// Owns the started host, its window and a context sized to the picture. The constructor stops when
// the window cannot be set up, so check ok() before using ctx() or Frame().
class Host {
 public:
  // With `scale` above 1, the window is that many times the picture's size
  // and shows the picture at that multiple.
  explicit Host(int scale = 1, uint32_t options = 0) {
    started_ = KelvoSdlStart() == 1;
    window_ = started_ ? KelvoSdlOpenWindow("bench", kWidth * scale, kHeight * scale, options)
                       : nullptr;
    if (window_ == nullptr) return;
    // At scale 1 the window and picture match, so no logical size is needed. On failure window_ is
    // cleared, which makes ok() false and keeps the destructor from closing the same window again.
    if (scale > 1 && !KelvoSdlSetLogicalSize(window_, kWidth, kHeight, 0)) {
      KelvoSdlCloseWindow(window_);
      window_ = nullptr;
      return;
    }
    KelvoInitEx(&ctx_, KelvoSdlWindowHandle(window_));
    Colours(ctx_.colors);
    KelvoSize(&ctx_, kWidth, kHeight, KELVO_NO_PATTERN, nullptr);
    KELVOSURFACE s;
    if (KelvoLock(&s, &ctx_)) {
      Picture(s.bits + s.topOffset, s.pitch);
      KelvoUnlock(&ctx_);
    }
  }
  ~Host() {
    // ctx_ starts zeroed, so after an early return self is null and KelvoEnd is left out. The
    // context ends before the window whose handle it was given.
    if (ctx_.self == &ctx_) KelvoEnd(&ctx_);
    KelvoSdlCloseWindow(window_);
    KelvoSdlStop();
  }
  // A copy's self would still point at the original context, and both destructors would close one
  // window.
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  bool ok() const { return window_ != nullptr; }
  KELVO* ctx() { return &ctx_; }
  void Frame() {
    KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0);
    KelvoSdlShow(window_);
  }

 private:
  bool started_ = false;
  KelvoSdlWindow* window_ = nullptr;
  KELVO ctx_{};
};

void BM_HostWindowFrame(benchmark::State& state) {
  Host host;
  if (!host.ok()) return state.SkipWithError(KelvoSdlError());
  for (auto _ : state) host.Frame();
  SetFrames(state);
}

// The host scales on the processor into the window surface, the driver's
// own framebuffer under both the dummy and the offscreen driver: SDL's
// emulated one would send four times the picture's pixels through OpenGL.
void BM_HostScaledWindowFrame(benchmark::State& state) {
  Host host(2);
  if (!host.ok()) return state.SkipWithError(KelvoSdlError());
  for (auto _ : state) host.Frame();
  SetFrames(state);
}

// Through a renderer: the texture keeps the picture's size and the renderer scales.
void BM_HostScaledRendererFrame(benchmark::State& state) {
  Host host(2, KELVO_SDL_VSYNC);
  if (!host.ok()) return state.SkipWithError(KelvoSdlError());
  for (auto _ : state) host.Frame();
  SetFrames(state);
}

void BM_HostFullScreenFlipFrame(benchmark::State& state) {
  Host host;
  if (!host.ok() || !KelvoScreenMode(host.ctx(), KSM_FULLSCREEN | KSM_FLIP)) {
    return state.SkipWithError("no full screen");
  }
  for (auto _ : state) host.Frame();
  SetFrames(state);
  // Leaves full screen while the host still exists; its destructor runs after this.
  KelvoScreenMode(host.ctx(), 0);
}

// SDL2's ways: an 8-bit surface blitted to the window surface, or converted
// into a streaming texture that the renderer shows, at `scale` times the
// picture's size through the renderer's logical size and integer scaling.
struct SdlScreen {
  // All start null, so after an early return the destructor and the benchmarks can tell which were
  // made.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Surface* indexed = nullptr;
  SDL_Surface* converted = nullptr;

  explicit SdlScreen(bool withRenderer, int scale = 1) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("peer", 0, 0, kWidth * scale, kHeight * scale, SDL_WINDOW_SHOWN);
    indexed = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
    if (window == nullptr || indexed == nullptr) return;
    std::vector<SDL_Color> colours(256);
    for (int i = 0; i < 256; ++i) {
      colours[i] = {static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 3), static_cast<Uint8>(i), 255};
    }
    SDL_SetPaletteColors(indexed->format->palette, colours.data(), 0, 256);
    Picture(static_cast<uint8_t*>(indexed->pixels), indexed->pitch);
    if (withRenderer) {
      // Flags 0 request no vsync, so this call does not tie presenting to the display's refresh.
      renderer = SDL_CreateRenderer(window, -1, 0);
      if (renderer != nullptr && scale > 1) {
        SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
      }
      // Without a renderer this yields null, so one test of texture covers both. The format
      // matches converted, which lets Show upload the rows unchanged.
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
      converted = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    }
  }
  ~SdlScreen() {
    SDL_FreeSurface(converted);
    SDL_FreeSurface(indexed);
    // The texture belongs to the renderer and the renderer to the window, hence this order.
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Without a renderer, one blit turns indices into the window's format through the palette. With
  // one, the blit fills a 32-bit surface that is uploaded, copied and presented. The first failing
  // call ends the frame with false.
  bool Show() {
    if (renderer == nullptr) {
      return SDL_BlitSurface(indexed, nullptr, SDL_GetWindowSurface(window), nullptr) == 0 &&
             SDL_UpdateWindowSurface(window) == 0;
    }
    if (SDL_BlitSurface(indexed, nullptr, converted, nullptr) != 0 ||
        SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch) != 0 ||
        SDL_RenderCopy(renderer, texture, nullptr, nullptr) != 0) {
      return false;
    }
    SDL_RenderPresent(renderer);
    return true;
  }
};

void BM_PeerWindowSurfaceFrame(benchmark::State& state) {
  SdlScreen screen(false);
  // This first Show catches errors, which the loop ignores, and keeps one-time work such as
  // creating the window surface out of the timing.
  if (screen.indexed == nullptr || !screen.Show()) return state.SkipWithError(SDL_GetError());
  for (auto _ : state) screen.Show();
  SetFrames(state);
}

void BM_PeerScaledTextureFrame(benchmark::State& state) {
  SdlScreen screen(true, 2);
  if (screen.texture == nullptr || !screen.Show()) return state.SkipWithError(SDL_GetError());
  for (auto _ : state) screen.Show();
  SetFrames(state);
}

void BM_PeerStreamingTextureFrame(benchmark::State& state) {
  SdlScreen screen(true);
  if (screen.texture == nullptr || !screen.Show()) return state.SkipWithError(SDL_GetError());
  for (auto _ : state) screen.Show();
  SetFrames(state);
}

// ---- The game frame

void BM_HostGameFrame(benchmark::State& state) {
  Host host;
  if (!host.ok()) return state.SkipWithError(KelvoSdlError());
  const SpriteScene scene(host.ctx()->colors);
  for (auto _ : state) {
    scene.Draw(host.ctx());
    host.Frame();
  }
  SetFrames(state);
}

void BM_PeerGameFrame(benchmark::State& state) {
  SdlScreen screen(true);
  if (screen.texture == nullptr) return state.SkipWithError(SDL_GetError());
  std::vector<SDL_Surface*> sprites;
  for (const SpriteCase& c : kSceneSprites) {
    const Sprite sprite = MakeSprite(c.width, c.height, c.transparentPercent);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sprite.width, sprite.height, 8, SDL_PIXELFORMAT_INDEX8);
    // With the screen's own palette shared, blits copy indices and need no colour matching.
    SDL_SetSurfacePalette(s, screen.indexed->format->palette);
    for (int y = 0; y < sprite.height; ++y) {
      // Rows are copied singly because SDL may pad them: a width of 25 gets a pitch of 28.
      std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                  &sprite.pixels[static_cast<std::size_t>(y) * sprite.width], static_cast<std::size_t>(sprite.width));
    }
    SDL_SetColorKey(s, SDL_TRUE, static_cast<Uint32>(sprite.key));
    SDL_SetSurfaceRLE(s, 1);
    sprites.push_back(s);
  }
  const std::vector<Placed> scene = PlacedSprites();
  for (auto _ : state) {
    SDL_FillRect(screen.indexed, nullptr, 0);
    for (const Placed& p : scene) {
      // SDL reads only x and y here and writes the clipped size back, so each draw gets a fresh
      // rectangle.
      SDL_Rect to{p.x, p.y, 0, 0};
      SDL_BlitSurface(sprites[static_cast<std::size_t>(p.sprite)], nullptr, screen.indexed, &to);
    }
    screen.Show();
  }
  SetFrames(state);
  for (SDL_Surface* s : sprites) SDL_FreeSurface(s);
}

// The demo's frame, its drawing and its presenting apart.
void BM_DemoDraw(benchmark::State& state) {
  Host host;
  demo::Scene scene;
  std::string problem;
  if (!host.ok() || !scene.Load(KELVO_SAMPLE_ARCHIVE, &problem)) return state.SkipWithError("no demo");
  scene.Prepare(host.ctx());
  int frame = 0;
  for (auto _ : state) scene.Draw(host.ctx(), demo::Player{}, frame++);
  SetFrames(state);
  // Frees the registered patterns so that none stay for the next benchmark.
  PatFreeAll(0);
}

void BM_DemoPresent(benchmark::State& state) {
  Host host;
  demo::Scene scene;
  std::string problem;
  if (!host.ok() || !scene.Load(KELVO_SAMPLE_ARCHIVE, &problem)) return state.SkipWithError("no demo");
  scene.Prepare(host.ctx());
  // Drawn once outside the loop, so only presenting is timed.
  scene.Draw(host.ctx(), demo::Player{}, 0);
  for (auto _ : state) host.Frame();
  SetFrames(state);
  PatFreeAll(0);
}

BENCHMARK(BM_DemoDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostWindowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostScaledWindowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostScaledRendererFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostFullScreenFlipFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerWindowSurfaceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerStreamingTextureFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerScaledTextureFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostGameFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  // Has to come before SDL's video start, which reads the variable; that happens inside the
  // benchmark bodies.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
