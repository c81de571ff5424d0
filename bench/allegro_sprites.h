// The peer library's run-length sprites, drawn the way its users draw them.
#pragma once

#include <cstdint>
#include <vector>

#include "sprite_patterns.h"

namespace kelvo::bench {

class PeerSprites {
 public:
  // A 640 x 480 8-bit screen bitmap cleared to 0 and the sprite both as a
  // bitmap and as a run-length sprite, with a translucency map for the
  // palette (needs StartPeer first).
  explicit PeerSprites(const Sprite& sprite);
  ~PeerSprites();
  PeerSprites(const PeerSprites&) = delete;
  PeerSprites& operator=(const PeerSprites&) = delete;

  void Draw(int x, int y);
  // Through a 65536-byte table laid out as TranslucencyTable's.
  void DrawTranslucent(int x, int y, const unsigned char* table);
  // The sprite bitmap scaled to width x height, its key colour left out.
  void Stretch(int x, int y, int width, int height);
  // The translucency map as a 65536-byte table, source pixel times 256 plus
  // destination pixel, so that both sides can draw through the same table.
  const unsigned char* TranslucencyTable() const;

  // The screen's pixels, top row first, and a way to start it afresh.
  std::vector<std::uint8_t> Screen() const;
  void ClearScreen();

 private:
  struct State;
  State* state_;
};

}  // namespace kelvo::bench
