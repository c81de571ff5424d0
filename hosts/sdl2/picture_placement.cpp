/*
 * Computes where a picture sits inside a pixel area and copies it there row by row, with zeroed
 * pixels around it. PlacePicture yields the rectangle, and ShowPlaced takes one and writes the
 * area from top to bottom, so the area need not be cleared first. The functions share no state.
 * ShowPlaced checks nothing itself: its rectangle must lie inside the area and the picture's sizes
 * must be positive.
 */
#include "hosts/sdl2/picture_placement.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kelvo::sdl {

Placement PlacePicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight,
                       bool stretch) {
  // An empty area or picture gives an all-zero rectangle; returning here also keeps the divisions
  // below from dividing by zero.
  if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
    return {0, 0, 0, 0};
  }
  const int multiple = std::min(areaWidth / pictureWidth, areaHeight / pictureHeight);
  int width = pictureWidth * multiple;
  int height = pictureHeight * multiple;
  // For 640x480 in 1920x1080 the multiple is min(3, 2) = 2, giving 1280x960 at (320, 60). With
  // `stretch` the height limits, giving 1440x1080 at (240, 0).
  if (stretch || multiple == 0) {
    // The side that limits the picture fills the area; 64 bits: sizes multiply.
    if (std::int64_t{areaWidth} * pictureHeight <= std::int64_t{areaHeight} * pictureWidth) {
      width = areaWidth;
      // A very flat picture could round down to no rows: 1000x1 in 100x100 gives 1 * 100 / 1000 =
      // 0, raised to 1.
      height = std::max<int>(1, static_cast<int>(std::int64_t{pictureHeight} * areaWidth / pictureWidth));
    } else {
      height = areaHeight;
      width = std::max<int>(1, static_cast<int>(std::int64_t{pictureWidth} * areaHeight / pictureHeight));
    }
  }
  return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

namespace {

// The pitch counts bytes and may exceed the row's pixels, so the step is taken on a byte pointer.
std::uint32_t* RowOf(const PixelRows32& area, int y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(area.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * area.pitch);
}

const std::uint32_t* PictureRow(const std::uint32_t* picture, int pitch, int y) {
  return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(picture) +
                                                static_cast<std::ptrdiff_t>(y) * pitch);
}

void Blacken(std::uint32_t* from, int count) {
  if (count > 0) std::memset(from, 0, static_cast<std::size_t>(count) * 4);
}

// One picture row widened `times` times into `out`.
void Widen(std::uint32_t* out, const std::uint32_t* row, int width, int times) {
  if (times == 1) {
    std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
    return;
  }
  if (times == 2) {
    for (int x = 0; x < width; ++x) out[2 * x] = out[2 * x + 1] = row[x];
    return;
  }
  for (int x = 0; x < width; ++x) std::fill_n(out + x * times, times, row[x]);
}

}  // namespace

void Blacken(const PixelRows32& area) {
  for (int y = 0; y < area.height; ++y) Blacken(RowOf(area, y), area.width);
}

void ShowPlaced(const PixelRows32& area, const Placement& place, const std::uint32_t* picture,
                int pictureWidth, int pictureHeight, int picturePitch) {
  const std::size_t placedBytes = static_cast<std::size_t>(place.width) * 4;
  // Whole means the same integer factor on both axes; only then can Widen repeat pixels without
  // the column table.
  const bool whole = place.width % pictureWidth == 0 && place.height % pictureHeight == 0 &&
                     place.width / pictureWidth == place.height / pictureHeight;
  const int times = whole ? place.width / pictureWidth : 0;
  std::vector<int> columns;
  if (!whole) {
    columns.resize(static_cast<std::size_t>(place.width));
    for (int x = 0; x < place.width; ++x) {
      // The source column depends on x alone, so it is worked out once for all rows: 4 pixels
      // placed on 6 read columns 0, 0, 1, 2, 2, 3.
      columns[static_cast<std::size_t>(x)] =
          static_cast<int>(std::int64_t{x} * pictureWidth / place.width);
    }
  }
  int lastSource = -1;
  for (int y = 0; y < area.height; ++y) {
    std::uint32_t* row = RowOf(area, y);
    if (y < place.y || y >= place.y + place.height) {
      Blacken(row, area.width);
      continue;
    }
    Blacken(row, place.x);
    Blacken(row + place.x + place.width, area.width - place.x - place.width);
    std::uint32_t* out = row + place.x;
    const int source = static_cast<int>(std::int64_t{y - place.y} * pictureHeight / place.height);
    // Source rows never decrease as y grows, so equal ones are neighbours and the row just written
    // can be copied. The initial -1 matches no source row, so the first placed row is always built
    // from the picture.
    if (source == lastSource) {
      std::memcpy(out, RowOf(area, y - 1) + place.x, placedBytes);
      continue;
    }
    lastSource = source;
    const std::uint32_t* in = PictureRow(picture, picturePitch, source);
    if (whole) {
      Widen(out, in, pictureWidth, times);
    } else {
      for (int x = 0; x < place.width; ++x) out[x] = in[columns[static_cast<std::size_t>(x)]];
    }
  }
}

}  // namespace kelvo::sdl
