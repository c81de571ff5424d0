// The peer library drawing a screen of tiles the way its users do: opaque
// tiles with blit, keyed ones as run-length sprites.
#pragma once

#include <cstdint>
#include <vector>

#include "sprite_patterns.h"

namespace kelvo::bench {

class PeerTiles {
 public:
  // A 640 x 480 8-bit screen cleared to 0 and the tiles, all of one size;
  // tiles with a key are drawn as run-length sprites keyed on it (the peer's
  // key is 0).
  explicit PeerTiles(const std::vector<Sprite>& tiles);
  ~PeerTiles();
  PeerTiles(const PeerTiles&) = delete;
  PeerTiles& operator=(const PeerTiles&) = delete;

  // Tile map[row * columns + column] at (column, row) times the tile size.
  void DrawMap(const std::vector<int>& map, int columns);
  std::vector<std::uint8_t> Screen() const;

 private:
  struct State;
  State* state_;
};

}  // namespace kelvo::bench
