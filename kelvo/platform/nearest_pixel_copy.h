// The copy a display device makes between two surfaces of one pixel
// format: a source rectangle onto a destination rectangle, nearest pixel
// when their sizes differ, leaving out source pixels equal to a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelvo::platform {

struct PixelRows {
  const std::uint8_t* pixels;  // pixel (x, y) at pixels + y * pitch + x * bytes
  std::ptrdiff_t pitch;
};

struct WritablePixelRows {
  std::uint8_t* pixels;
  std::ptrdiff_t pitch;
};

// Right and bottom exclusive.
struct PixelBox {
  std::int64_t left;
  std::int64_t top;
  std::int64_t right;
  std::int64_t bottom;
};

// Destination pixel (x, y) of `to`, for those inside `written` (a part of
// `to` inside the destination), takes source pixel
// (from.left + (x - to.left) * from width / to width, likewise for rows).
// Pixels are 1 to 4 bytes, little-endian values.
void CopyNearestPixels(WritablePixelRows destination, PixelRows source, int bytesPerPixel,
                       const PixelBox& to, const PixelBox& written, const PixelBox& from,
                       std::optional<std::uint32_t> key);

}  // namespace kelvo::platform
