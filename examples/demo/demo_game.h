// The demo's game on the SDL host: one context on a window, the player's
// keys, full screen, and snapshots of the frames shown.
#pragma once

#include <cstdint>
#include <string>

#include "examples/demo/demo_scene.h"
#include "kelvo/kelvo_sdl.h"

namespace demo {

// The game's window: resizable, the picture kept at kWidth x kHeight and
// shown at whole multiples. Null, with the reason in KelvoSdlError(), when
// it cannot be made.
KelvoSdlWindow* OpenWindow(std::uint32_t options);

class Game {
 public:
  Game(KelvoSdlWindow* window, Scene& scene);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Exclusive full screen with page flipping, or back to the window.
  void ToggleFullScreen();
  // Handles the waiting events and steps the player; false once the player
  // asks to quit. F12 asks for a snapshot of the next frame drawn.
  bool HandleEvents();
  // Draws frame `frame` and shows it. A snapshot asked for by F12 is saved
  // as kelvo_demo_FRAME.bmp in the current folder, and one to `snapshot`
  // when it is not empty, both before the frame is presented: flipping
  // leaves the context on the other page, so only then does it hold the
  // frame that is shown. False when the `snapshot` cannot be saved.
  bool Frame(int frame, const std::string& snapshot = {});

 private:
  bool Save(const std::string& path);

  KelvoSdlWindow* window_;
  Scene& scene_;
  KELVO ctx_{};
  Player player_;
  Arrows arrows_;
  bool snapshotAsked_ = false;
};

}  // namespace demo
