// kelvo_demo in a browser page: the desktop demo's game on the page's
// canvas. Arrows move the rocket, F11 or Alt+Enter switches full screen,
// F12 offers the frame shown as a download, Esc ends the game. The page's
// query gives the desktop's options: ?frames=N stops after N frames; an
// archive the user picks on the page replaces the sample archive.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <emscripten.h>

#include "examples/demo/demo_controls.h"
#include "examples/demo/demo_scene.h"
#include "hosts/web/kelvo_web.h"

namespace {

constexpr const char* kSampleArchive = "/sample.DAR";  // fetched beside the page
constexpr const char* kChosenArchive = "/chosen.DAR";

class WebGame {
 public:
  WebGame(KelvoWebCanvas* canvas, std::unique_ptr<demo::Scene> scene, int frames)
      : canvas_(canvas), scene_(std::move(scene)), frames_(frames) {
    KelvoInitEx(&ctx_, KelvoWebWindowHandle(canvas));
    scene_->Prepare(&ctx_);
  }
  ~WebGame() { KelvoEnd(&ctx_); }
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Handles the waiting events, draws the next frame and shows it; false
  // once the game is over.
  bool Frame() {
    if (!HandleEvents()) return false;
    scene_->Draw(&ctx_, player_, frame_);
    if (snapshotAsked_) OfferSnapshot();
    snapshotAsked_ = false;
    KelvoPresent(&ctx_, KelvoWebCanvasDC(canvas_), 0, 0);
    KelvoWebShow(canvas_);
    ++frame_;
    return frames_ < 0 || frame_ < frames_;
  }

  // Plays on with the archive the user picked, or keeps the one it has.
  void TakeChosenArchive() {
    scene_.reset();
    PatFreeAll(0);
    auto chosen = std::make_unique<demo::Scene>();
    std::string problem;
    if (chosen->Load(kChosenArchive, &problem)) {
      scene_ = std::move(chosen);
    } else {
      std::fprintf(stderr, "kelvo_demo: %s\n", problem.c_str());
      chosen.reset();
      PatFreeAll(0);
      scene_ = std::make_unique<demo::Scene>();
      if (!scene_->Load(kSampleArchive, &problem)) std::fprintf(stderr, "kelvo_demo: %s\n", problem.c_str());
    }
    scene_->Prepare(&ctx_);
  }

  const demo::Player& Player() const { return player_; }

 private:
  bool HandleEvents() {
    KELVOSDLEVENT event;
    while (KelvoWebPollEvent(&event)) {
      switch (demo::TakeKey(event, arrows_)) {
        case demo::Ask::kQuit: return false;
        case demo::Ask::kToggleFullScreen: KelvoWebToggleFullScreen(canvas_); break;
        case demo::Ask::kSnapshot: snapshotAsked_ = true; break;
        case demo::Ask::kNothing: break;
      }
    }
    player_ = demo::Step(player_, arrows_);
    return true;
  }

  // Saved in the page's file system, offered, and gone again.
  void OfferSnapshot() {
    const std::string name = "kelvo_demo_" + std::to_string(frame_) + ".bmp";
    const std::string path = "/" + name;
    if (!KelvoSaveBMP(&ctx_, nullptr, path.c_str()) || !KelvoWebOfferDownload(path.c_str(), name.c_str())) {
      std::fprintf(stderr, "kelvo_demo: cannot save '%s'\n", name.c_str());
    }
    std::remove(path.c_str());
  }

  KelvoWebCanvas* canvas_;
  std::unique_ptr<demo::Scene> scene_;
  int frames_;  // below 0: until the player ends the game
  int frame_ = 0;
  KELVO ctx_{};
  demo::Player player_;
  demo::Arrows arrows_;
  bool snapshotAsked_ = false;
};

WebGame* game = nullptr;

void RunFrame(void*) {
  if (!game->Frame()) KelvoWebStopFrames();
}

// -1 for no limit, 0 when the arguments make no sense.
int FramesAsked(int argc, char** argv) {
  int frames = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg != "--frames" || i + 1 >= argc) return 0;
    char* end = nullptr;
    const long asked = std::strtol(argv[++i], &end, 10);
    if (*end != '\0' || asked < 1 || asked > 1000000) return 0;
    frames = static_cast<int>(asked);
  }
  return frames;
}

}  // namespace

extern "C" {

// Where the rocket is, for the page's tests.
EMSCRIPTEN_KEEPALIVE int KelvoDemoPlayerX() { return game != nullptr ? game->Player().x : -1; }
EMSCRIPTEN_KEEPALIVE int KelvoDemoPlayerY() { return game != nullptr ? game->Player().y : -1; }

}  // extern "C"

int main(int argc, char** argv) {
  const int frames = FramesAsked(argc, argv);
  if (frames == 0) {
    std::fputs("usage: kelvo_demo.html[?frames=N]\n", stderr);
    return 2;
  }
  auto scene = std::make_unique<demo::Scene>();
  std::string problem;
  if (!scene->Load(kSampleArchive, &problem)) {
    std::fprintf(stderr, "kelvo_demo: %s\n", problem.c_str());
    return 1;
  }
  KelvoWebCanvas* canvas = KelvoWebOpenCanvas("#game", demo::kWidth, demo::kHeight);
  if (canvas == nullptr) {
    std::fputs("kelvo_demo: the page has no canvas #game\n", stderr);
    return 1;
  }
  // The game lives as long as the page.
  game = new WebGame(canvas, std::move(scene), frames);
  KelvoWebOnFileChosen("#archive", kChosenArchive, [](void*) { game->TakeChosenArchive(); }, nullptr);
  KelvoWebRunFrames(RunFrame, nullptr);
  return 0;
}
