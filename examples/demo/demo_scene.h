// The demo's world and how one frame of it is drawn: a pure function of
// the state and the frame number, so that a frame drawn on any context
// looks the same.
#pragma once

#include <cstdint>
#include <string>

#include "kelvo/kelvo.h"

namespace demo {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// The player's rocket: where it is and which way it faces.
struct Player {
  int x = 200;
  int y = 200;
  bool facingLeft = false;
};

// Which arrow keys are held.
struct Arrows {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
};

// One step of the player for the arrows held, kept on the screen.
Player Step(Player player, const Arrows& arrows);

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Registers the archive's patterns and makes the tables and the font.
  // False with the reason in *problem (after the library's report when the
  // file cannot be read).
  bool Load(const char* archivePath, std::string* problem);
  // Sizes the context and gives it the archive's palette.
  void Prepare(KELVO* ctx) const;
  void Draw(KELVO* ctx, const Player& player, int frame) const;

 private:
  void DrawText(KELVO* ctx, int frame) const;
  std::uint8_t Nearest(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;

  KELVOCOLOR palette_[256]{};
  std::uint8_t* ghostRop_ = nullptr;   // half the sprite, half what lies under it
  std::uint8_t* shadowTbl_ = nullptr;  // every colour darkened
  std::uint8_t* waterTbl_ = nullptr;   // every colour tinted blue
  std::uint8_t sky_ = 0;
  std::uint8_t ink_ = 255;
  KELVODC textDC_ = nullptr;
  KELVOFONT font_ = nullptr;
};

}  // namespace demo
