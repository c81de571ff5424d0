/*
 * Copies a rectangle of pixels row by row, picking source pixels by integer scaling and optionally
 * leaving the destination as it was where the source equals a key. The public call turns the pixel
 * size and the presence of a key into template arguments, so the inner loops are compiled for each
 * case. CopyRows then works out the source row for each written row, plus one column table shared
 * by all rows when the widths differ, and CopyRow moves the pixels.
 */
#include "kelvo/platform/nearest_pixel_copy.h"

#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvo::platform {
namespace {

// One row of pixels of `Bytes` bytes each; `columns` holds the source
// column of each destination column, or is null for a 1:1 row.
template <int Bytes, bool Keyed>
void CopyRow(std::uint8_t* to, const std::uint8_t* from, const std::int64_t* columns,
             std::int64_t count, std::uint32_t key) {
  if (columns == nullptr) {
    if constexpr (!Keyed) {
      // memcpy requires that the source and destination rows do not overlap.
      std::memcpy(to, from, static_cast<std::size_t>(count) * Bytes);
    } else {
      // A select rather than a skip, so that the loop runs on vectors.
      if constexpr (Bytes == 1) {
        const auto k = static_cast<std::uint8_t>(key);
        std::int64_t i = 0;
#ifdef __SSE2__
        const __m128i keys = _mm_set1_epi8(static_cast<char>(k));
        for (; i + 16 <= count; i += 16) {
          const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
          const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
          // Bytes equal to the key become 0xFF and the rest 0, and the mask then picks d or s.
          // With key 5, a source 5 over a 9 leaves 9, while a source 7 writes 7.
          const __m128i keep = _mm_cmpeq_epi8(s, keys);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                           _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s)));
        }
#endif
        // Finishes what the 16-byte steps left: of 20 pixels, 16 to 19. Without SSE2 it does the
        // whole row.
        for (; i < count; ++i) to[i] = from[i] == k ? to[i] : from[i];
        return;
      }
      for (std::int64_t i = 0; i < count; ++i) {
        // Both start at zero because a 2- or 3-byte pixel fills only the low bytes, and the
        // comparison with key reads all four.
        std::uint32_t value = 0;
        std::uint32_t kept = 0;
        std::memcpy(&value, from + i * Bytes, Bytes);
        std::memcpy(&kept, to + i * Bytes, Bytes);
        value = value == key ? kept : value;
        std::memcpy(to + i * Bytes, &value, Bytes);
      }
    }
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint8_t* p = from + (columns ? columns[i] : i) * Bytes;
    std::uint32_t value = 0;
    std::memcpy(&value, p, Bytes);  // pixel values are stored little-endian
    if (Keyed && value == key) continue;
    std::memcpy(to + i * Bytes, &value, Bytes);
  }
}

template <int Bytes, bool Keyed>
void CopyRows(WritablePixelRows destination, PixelRows source, const PixelBox& to,
              const PixelBox& clipped, const PixelBox& from, std::uint32_t key) {
  const std::int64_t toWidth = to.right - to.left;
  const std::int64_t fromWidth = from.right - from.left;
  const std::int64_t clippedWidth = clipped.right - clipped.left;
  // Only widths count here. Heights may still differ, as the source row is worked out separately
  // for each row below.
  const bool oneToOne = toWidth == fromWidth;
  std::vector<std::int64_t> columns;
  if (!oneToOne) {
    columns.resize(static_cast<std::size_t>(clippedWidth));
    for (std::int64_t x = clipped.left; x < clipped.right; ++x) {
      // Measured from to.left, not clipped.left, so clipping does not shift the picture.
      // Stretching 2 columns to 4 gives 0, 0, 1, 1; with the first column clipped away, the table
      // holds 0, 1, 1.
      columns[static_cast<std::size_t>(x - clipped.left)] = (x - to.left) * fromWidth / toWidth;
    }
  }
  // A 1:1 row has no table, so the clipped part is skipped here: from.left 10, to.left 5 and
  // clipped.left 7 start at column 12. A scaled row's table already counts from from.left.
  const std::int64_t firstColumn = oneToOne ? from.left + clipped.left - to.left : from.left;
  for (std::int64_t y = clipped.top; y < clipped.bottom; ++y) {
    // Multiplying before dividing keeps the fraction until the end: with 6 source rows on 4, row 3
    // takes 18 / 4 = 4.
    const std::int64_t sy =
        from.top + (y - to.top) * (from.bottom - from.top) / (to.bottom - to.top);
    CopyRow<Bytes, Keyed>(destination.pixels + y * destination.pitch + clipped.left * Bytes,
                          source.pixels + sy * source.pitch + firstColumn * Bytes,
                          oneToOne ? nullptr : columns.data(), clippedWidth, key);
  }
}

template <int Bytes>
void CopyRowsOf(WritablePixelRows destination, PixelRows source, const PixelBox& to,
                const PixelBox& clipped, const PixelBox& from, std::optional<std::uint32_t> key) {
  if (key) {
    CopyRows<Bytes, true>(destination, source, to, clipped, from, *key);
  } else {
    CopyRows<Bytes, false>(destination, source, to, clipped, from, 0);
  }
}

}  // namespace

void CopyNearestPixels(WritablePixelRows destination, PixelRows source, int bytesPerPixel,
                       const PixelBox& to, const PixelBox& written, const PixelBox& from,
                       std::optional<std::uint32_t> key) {
  // Also keeps the divisions above from meeting zero: a box with pixels in it, lying inside to,
  // means that to has a width and a height.
  if (written.left >= written.right || written.top >= written.bottom) return;
  switch (bytesPerPixel) {
    case 1:
      return CopyRowsOf<1>(destination, source, to, written, from, key);
    case 2:
      return CopyRowsOf<2>(destination, source, to, written, from, key);
    case 3:
      return CopyRowsOf<3>(destination, source, to, written, from, key);
    default:
      return CopyRowsOf<4>(destination, source, to, written, from, key);
  }
}

}  // namespace kelvo::platform
