/*
 * Builds a repeatable list of placements and turns it into library draw requests that can be
 * replayed. The constructor registers the patterns and fills the rop table first, because each
 * request stores a pattern number and the table's pointer. Draw only walks the finished list, so
 * set-up stays out of its cost.
 */
#include "sprite_scene.h"

#include <cstring>

namespace kelvo::bench {

std::vector<Placed> PlacedSprites() {
  constexpr int kSprites = 500;
  std::vector<Placed> scene;
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < kSprites; ++i) {
    const int sprite = i < 10 ? 2 : (i % 2);
    // Three numbers are drawn per sprite, in the order pick, x, y; braces evaluate left to right,
    // so reordering them changes the whole scene. With x from -64 to 639, sprites can hang over
    // the edges.
    const uint32_t pick = next() % 20;
    uint32_t flags = 0;
    if (pick < 4) flags = PD_ROP;
    if (pick == 4) flags = PD_MIRROR;
    if (pick == 5) flags = PD_WAVE;
    scene.push_back({sprite, static_cast<int>(next() % (kScreenWidth + 64)) - 64,
                     static_cast<int>(next() % (kScreenHeight + 64)) - 64, flags});
  }
  return scene;
}

SpriteScene::SpriteScene(const KELVOCOLOR* colors) {
  std::vector<int32_t> patterns;
  for (const SpriteCase& c : kSceneSprites) {
    const Sprite sprite = MakeSprite(c.width, c.height, c.transparentPercent);
    KELVOSURFACE s;
    const int32_t n = PatAlloc2(&s, -1, sprite.width, sprite.height, colors, 0, sprite.key);
    for (int y = 0; y < sprite.height; ++y) {
      std::memcpy(s.bits + s.topOffset + y * s.pitch, &sprite.pixels[static_cast<std::size_t>(y) * sprite.width],
                  static_cast<std::size_t>(sprite.width));
    }
    PatUnlock(&s, n);
    patterns.push_back(n);
  }
  rop_ = CreateRop();
  TranslucentRop(colors, rop_, 0, 255, 50);
  for (const Placed& p : PlacedSprites()) {
    PATDRAW r{};
    r.flags = p.flags;
    r.pattern = static_cast<uint32_t>(patterns[static_cast<std::size_t>(p.sprite)]);
    r.x = p.x;
    r.y = p.y;
    r.table = rop_;
    r.wavePeriod = 16;
    r.waveAmplitude = 3;
    r.stipple = 0xFFFFFFFFu;
    requests_.push_back(r);
  }
}

SpriteScene::~SpriteScene() {
  DeleteRop(rop_);
  PatFreeAll(0);
}

void SpriteScene::Draw(KELVO* ctx) const {
  KelvoClear(ctx, 0);
  for (const PATDRAW& r : requests_) PatDraw(ctx, &r);
}

}  // namespace kelvo::bench
