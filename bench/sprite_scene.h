// The game frame the host benchmarks draw: 500 sprites of three sizes on a
// 640 x 480 8-bit picture, mostly small, a fifth translucent, a few
// mirrored or waving.
#pragma once

#include <cstdint>
#include <vector>

#include "kelvo/kelvo.h"
#include "sprite_patterns.h"

namespace kelvo::bench {

// One sprite of the scene: which of the three, where, and how it is drawn.
struct Placed {
  int sprite;
  int x, y;
  uint32_t flags;
};

// The three sprites' sizes and how much of each is transparent.
inline constexpr SpriteCase kSceneSprites[] = {{32, 32, 60}, {64, 64, 30}, {320, 200, 5}};

// The same 500 placements every time.
std::vector<Placed> PlacedSprites();

// The scene registered with the library: the sprites as patterns in the
// context's colours and one request each.
class SpriteScene {
 public:
  explicit SpriteScene(const KELVOCOLOR* colors);
  ~SpriteScene();
  SpriteScene(const SpriteScene&) = delete;
  SpriteScene& operator=(const SpriteScene&) = delete;

  // Clears the context and draws every sprite.
  void Draw(KELVO* ctx) const;

 private:
  std::uint8_t* rop_ = nullptr;
  std::vector<PATDRAW> requests_;
};

}  // namespace kelvo::bench
