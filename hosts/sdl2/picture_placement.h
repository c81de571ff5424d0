// Where a picture of a fixed (logical) size goes in a client area, and the
// nearest-pixel copy that puts it there with black bars around.
#pragma once

#include <cstdint>

namespace kelvo::sdl {

struct Placement {
  int x;
  int y;
  int width;
  int height;
};

// The largest whole multiple of the picture that fits, centred; with
// `stretch`, the largest size of the picture's aspect ratio. A picture
// larger than the area is fitted as with `stretch`.
Placement PlacePicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight,
                       bool stretch);

struct PixelRows32 {
  std::uint32_t* pixels;
  int width;
  int height;
  int pitch;  // bytes
};

// Blackens the whole area.
void Blacken(const PixelRows32& area);

// Writes the whole area: the picture at `place` (inside the area), nearest
// pixel, and black around it.
void ShowPlaced(const PixelRows32& area, const Placement& place, const std::uint32_t* picture,
                int pictureWidth, int pictureHeight, int picturePitch);

}  // namespace kelvo::sdl
