// The peer library's run-length sprites, drawn the way its users draw them.
#pragma once

#include "sprite_patterns.h"

namespace kelvo::bench {

class PeerSprites {
 public:
  // A 640 x 480 8-bit screen bitmap cleared to 0 and the sprite as a run-length
  // sprite, with a translucency map for the palette (needs StartPeer first).
  explicit PeerSprites(const Sprite& sprite);
  ~PeerSprites();
  PeerSprites(const PeerSprites&) = delete;
  PeerSprites& operator=(const PeerSprites&) = delete;

  void Draw(int x, int y);
  void DrawTranslucent(int x, int y);
  // The translucency map as a 65536-byte table, source pixel times 256 plus
  // destination pixel, so that both sides can draw through the same table.
  const unsigned char* TranslucencyTable() const;

 private:
  struct State;
  State* state_;
};

}  // namespace kelvo::bench
