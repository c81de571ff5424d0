/*
 * Runs one context on a window. Game's constructor sets up the context and lets the scene size its
 * surface; after that the caller alternates HandleEvents, which gathers keys and moves the player,
 * with Frame, which draws, saves and presents. The window and the scene are borrowed and must
 * outlive the game, whose destructor ends only the context.
 */
#include "examples/demo/demo_game.h"

#include <cstdio>

#include "examples/demo/demo_controls.h"

namespace demo {

KelvoSdlWindow* OpenWindow(std::uint32_t options) {
  KelvoSdlWindow* window =
      KelvoSdlOpenWindow("Kelvo demo", kWidth, kHeight, options | KELVO_SDL_RESIZABLE);
  if (window != nullptr && !KelvoSdlSetLogicalSize(window, kWidth, kHeight, 0)) {
    KelvoSdlCloseWindow(window);
    return nullptr;
  }
  return window;
}

Game::Game(KelvoSdlWindow* window, Scene& scene) : window_(window), scene_(scene) {
  KelvoInitEx(&ctx_, KelvoSdlWindowHandle(window));
  scene_.Prepare(&ctx_);
}

Game::~Game() { KelvoEnd(&ctx_); }

void Game::ToggleFullScreen() {
  // The library's screen context tells which way to switch, so no flag here can fall out of step
  // with it.
  if (KelvoGetScreenContext() == &ctx_) {
    KelvoScreenMode(&ctx_, 0);
  } else if (!KelvoScreenMode(&ctx_, KSM_FULLSCREEN | KSM_FLIP)) {
    std::fprintf(stderr, "kelvo_demo: full screen is not available here\n");
  }
}

bool Game::Frame(int frame, const std::string& snapshot) {
  scene_.Draw(&ctx_, player_, frame);
  if (snapshotAsked_) Save("kelvo_demo_" + std::to_string(frame) + ".bmp");
  snapshotAsked_ = false;
  const bool saved = snapshot.empty() || Save(snapshot);
  KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0);
  KelvoSdlShow(window_);
  return saved;
}

bool Game::Save(const std::string& path) {
  if (KelvoSaveBMP(&ctx_, nullptr, path.c_str())) return true;
  std::fprintf(stderr, "kelvo_demo: cannot save '%s'\n", path.c_str());
  return false;
}

bool Game::HandleEvents() {
  KELVOSDLEVENT event;
  while (KelvoSdlPollEvent(&event)) {
    if (event.type == KELVO_SDL_QUIT) return false;
    if (event.type == KELVO_SDL_FOCUS_GAINED && KelvoGetScreenContext() == &ctx_) {
      KelvoBackupSurfaces(1);
    }
    switch (TakeKey(event, arrows_)) {
      case Ask::kQuit: return false;
      case Ask::kToggleFullScreen: ToggleFullScreen(); break;
      case Ask::kSnapshot: snapshotAsked_ = true; break;
      case Ask::kNothing: break;
    }
  }
  // Once per call however many events came, so a held arrow moves the rocket 4 pixels a frame.
  player_ = Step(player_, arrows_);
  return true;
}

}  // namespace demo
