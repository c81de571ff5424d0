// frame_speed: what a frame costs, drawn and presented into 32-bit pixels,
// the same program on the desktop and in a browser (built for WebAssembly)
// so that the two can be set side by side: the demo's frame and the
// 500-sprite scene. Prints one line per frame kind, "NAME MICROSECONDS",
// the mean over its frames; in a browser the page also gets them as
// Module.kelvoSpeed (its "done" last).
//
//   frame_speed [ARCHIVE]     (the demo's archive; in a browser, the preloaded one)
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "examples/demo/demo_scene.h"
#include "kelvo/kelvo_host.h"
#include "sprite_scene.h"

namespace {

constexpr int kFrames = 300;
constexpr int kWarmUp = 20;

struct Screen {
  std::vector<std::uint32_t> pixels =
      std::vector<std::uint32_t>(static_cast<std::size_t>(demo::kWidth) * demo::kHeight);
  KELVODC dc = KelvoHostCreatePixelsDC(pixels.data(), demo::kWidth, demo::kHeight, 32, demo::kWidth * 4, nullptr);
  ~Screen() { KelvoHostDeletePixelsDC(dc); }
};

// The mean microseconds of a frame: draw(frame), then present.
template <class Draw>
double MeanFrame(KELVO* ctx, const Screen& screen, const Draw& draw) {
  for (int frame = 0; frame < kWarmUp; ++frame) {
    draw(frame);
    KelvoPresent(ctx, screen.dc, 0, 0);
  }
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    draw(frame);
    KelvoPresent(ctx, screen.dc, 0, 0);
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kFrames;
}

#ifdef __EMSCRIPTEN__
EM_JS(void, TellPage, (const char* name, double microseconds), {
  (Module.kelvoSpeed = Module.kelvoSpeed || {})[UTF8ToString(name)] = microseconds;
});
#else
void TellPage(const char*, double) {}
#endif

void Report(const char* name, double microseconds) {
  std::printf("%s %.1f\n", name, microseconds);
  TellPage(name, microseconds);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  const std::string archive = "/sample.DAR";
#else
  const std::string archive = argc > 1 ? argv[1] : KELVO_SAMPLE_ARCHIVE;
#endif
  (void)argc;
  (void)argv;
  Screen screen;
  {
    demo::Scene scene;
    std::string problem;
    if (!scene.Load(archive.c_str(), &problem)) {
      std::fprintf(stderr, "frame_speed: %s\n", problem.c_str());
      return 1;
    }
    KELVO ctx{};
    KelvoInit(&ctx);
    scene.Prepare(&ctx);
    Report("demo_frame_us", MeanFrame(&ctx, screen, [&](int frame) { scene.Draw(&ctx, demo::Player{}, frame); }));
    KelvoEnd(&ctx);
    PatFreeAll(0);
  }
  KELVO ctx{};
  KelvoInit(&ctx);
  for (int i = 0; i < 256; ++i) {
    ctx.colors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i * 5), 0};
  }
  KelvoSize(&ctx, demo::kWidth, demo::kHeight, KELVO_NO_PATTERN, nullptr);
  {
    const kelvo::bench::SpriteScene sprites(ctx.colors);
    Report("sprites_frame_us", MeanFrame(&ctx, screen, [&](int) { sprites.Draw(&ctx); }));
  }
  KelvoEnd(&ctx);
  TellPage("done", 1);
  return 0;
}
