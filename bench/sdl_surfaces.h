// The SDL2 peer's side of the drawing benchmarks: an 8-bit surface over a
// sprite's pixels and a 640 x 480 8-bit screen.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "sprite_patterns.h"

namespace kelvo::bench {

struct SdlSurfaces {
  // With `rle` a sprite with a key is blitted as a keyed run-length surface.
  explicit SdlSurfaces(const Sprite& s, bool rle = false)
      : src(NewSprite(s, rle)),
        dst(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 8, SDL_PIXELFORMAT_INDEX8)) {}
  ~SdlSurfaces() {
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
  }
  SdlSurfaces(const SdlSurfaces&) = delete;
  SdlSurfaces& operator=(const SdlSurfaces&) = delete;

  // An 8-bit surface over the sprite's pixels, keyed and run-length encoded on request.
  static SDL_Surface* NewSprite(const Sprite& s, bool rle) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(s.pixels.data()), s.width, s.height, 8, s.width, SDL_PIXELFORMAT_INDEX8);
    if (rle && s.key >= 0) {
      SDL_SetColorKey(surface, SDL_TRUE, static_cast<Uint32>(s.key));
      SDL_SetSurfaceRLE(surface, 1);
    }
    return surface;
  }

  // The screen's pixels, top row first.
  std::vector<std::uint8_t> Screen() const {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < dst->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(dst->pixels) + y * dst->pitch;
      pixels.insert(pixels.end(), row, row + dst->w);
    }
    return pixels;
  }

  SDL_Surface* src;
  SDL_Surface* dst;
};

}  // namespace kelvo::bench
