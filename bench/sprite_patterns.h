// The sprites the drawing benchmarks draw: an 8-bit picture with its key.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvo::bench {

// The 8-bit screen the drawing benchmarks draw on.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// A sprite to make: its size and about how much of it is transparent.
struct SpriteCase {
  int width, height, transparentPercent;
};

struct Sprite {
  int width;
  int height;
  int key;
  std::vector<std::uint8_t> pixels;  // top row first
  int opaquePixels;
};

// A sprite with about `transparentPercent` of its pixels equal to the key,
// in blobs as real artwork has them.
Sprite MakeSprite(int width, int height, int transparentPercent);

}  // namespace kelvo::bench
