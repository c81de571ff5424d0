// The in-memory display device's fills and copies. Surfaces of one device
// share a pixel format, so pixels move as values of 1, 2 or 4 bytes and
// are never converted.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "kelvo/platform/memory_display_state.h"
#include "kelvo/platform/window.h"

namespace kelvo::platform::memory_display {
namespace {

// Right and bottom exclusive, as in KELVORECT, but wide enough for sums.
struct Box {
  std::int64_t left;
  std::int64_t top;
  std::int64_t right;
  std::int64_t bottom;

  std::int64_t Width() const { return right - left; }
  std::int64_t Height() const { return bottom - top; }
  bool Empty() const { return left >= right || top >= bottom; }
  Box Intersect(const Box& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  bool Inside(const Box& other) const {
    return left >= other.left && top >= other.top && right <= other.right && bottom <= other.bottom;
  }
};

Box Whole(const Surface& surface) { return {0, 0, surface.width, surface.height}; }

Box BoxOr(const KELVORECT* rect, const Surface& surface) {
  return rect ? Box{rect->left, rect->top, rect->right, rect->bottom} : Whole(surface);
}

// What drawing into a surface may touch: the surface, and on a primary with
// a clipper the window's client area, which covers the screen from (0, 0)
// in full-screen mode.
Box DrawableArea(const Surface& surface) {
  Box area = Whole(surface);
  if (surface.clipper) {
    if (Window* window = WindowOf(surface.clipper->window)) {
      int width = 0;
      int height = 0;
      window->ClientSize(&width, &height);
      area = area.Intersect({0, 0, width, height});
    }
  }
  return area;
}

std::uint8_t* PixelAt(std::uint8_t* pixels, std::ptrdiff_t pitch, int bytes, std::int64_t x,
                      std::int64_t y) {
  return pixels + y * pitch + x * bytes;
}

void Store(std::uint8_t* p, int bytes, std::uint32_t value) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One row of pixels of `Bytes` bytes each; `columns` holds the source
// column of each destination column, or is null for a 1:1 row.
template <int Bytes, bool Keyed>
void CopyRow(std::uint8_t* to, const std::uint8_t* from, const std::int64_t* columns,
             std::int64_t count, std::uint32_t key) {
  if (columns == nullptr) {
    if constexpr (!Keyed) {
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
          const __m128i keep = _mm_cmpeq_epi8(s, keys);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                           _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s)));
        }
#endif
        for (; i < count; ++i) to[i] = from[i] == k ? to[i] : from[i];
        return;
      }
      for (std::int64_t i = 0; i < count; ++i) {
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
void CopyRows(Surface& destination, const Box& to, const Box& clipped, const Surface& source,
              const std::uint8_t* sourcePixels, const Box& from, std::uint32_t key) {
  const bool oneToOne = to.Width() == from.Width();
  std::vector<std::int64_t> columns;
  if (!oneToOne) {
    columns.resize(static_cast<std::size_t>(clipped.Width()));
    for (std::int64_t x = clipped.left; x < clipped.right; ++x) {
      columns[static_cast<std::size_t>(x - clipped.left)] =
          (x - to.left) * from.Width() / to.Width();
    }
  }
  const std::int64_t firstColumn = oneToOne ? from.left + clipped.left - to.left : from.left;
  for (std::int64_t y = clipped.top; y < clipped.bottom; ++y) {
    const std::int64_t sy = from.top + (y - to.top) * from.Height() / to.Height();
    CopyRow<Bytes, Keyed>(PixelAt(destination.pixels.data(), destination.pitch, Bytes, clipped.left, y),
                          sourcePixels + sy * source.pitch + firstColumn * Bytes,
                          oneToOne ? nullptr : columns.data(), clipped.Width(), key);
  }
}

template <int Bytes>
void CopyRowsOf(Surface& destination, const Box& to, const Box& clipped, const Surface& source,
                const std::uint8_t* sourcePixels, const Box& from, bool keyed) {
  if (keyed) {
    CopyRows<Bytes, true>(destination, to, clipped, source, sourcePixels, from, *source.colourKey);
  } else {
    CopyRows<Bytes, false>(destination, to, clipped, source, sourcePixels, from, 0);
  }
}

// Both surfaces are valid, unlocked and present, the rectangles checked.
// Destination pixel (i, j) of `to` takes source pixel
// (from.left + i * from width / to width, likewise for rows): nearest pixel.
// Only the part of `to` inside `area` is written.
void CopyPixels(Surface& destination, const Box& to, const Box& area, const Surface& source,
                const std::uint8_t* sourcePixels, const Box& from, DisplayCopy how) {
  const bool keyed = how == DisplayCopy::SourceKey && source.colourKey.has_value();
  const Box clipped = to.Intersect(area);
  if (clipped.Empty()) return;
  switch (destination.bitsPerPixel / 8) {
    case 1:
      return CopyRowsOf<1>(destination, to, clipped, source, sourcePixels, from, keyed);
    case 2:
      return CopyRowsOf<2>(destination, to, clipped, source, sourcePixels, from, keyed);
    case 3:
      return CopyRowsOf<3>(destination, to, clipped, source, sourcePixels, from, keyed);
    default:
      return CopyRowsOf<4>(destination, to, clipped, source, sourcePixels, from, keyed);
  }
}

// Checks what every copy needs; Ok means the copy may go ahead.
DisplayResult Admit(const Surface* destination, const Surface* source, const Box& from) {
  if (!destination || !source) return DisplayResult::Failed;
  if (destination->lost || source->lost) return DisplayResult::SurfaceLost;
  if (destination->Busy() || source->Busy()) return DisplayResult::Failed;
  if (destination->bitsPerPixel != source->bitsPerPixel) return DisplayResult::Failed;
  if (from.Empty() || !from.Inside(Whole(*source))) return DisplayResult::Failed;
  return DisplayResult::Ok;
}

// A copy within one surface reads a snapshot, so overlapping rectangles
// see the pixels as they were.
DisplayResult CopyChecked(Surface& destination, const Box& to, const Box& area,
                          const Surface& source, const Box& from, DisplayCopy how) {
  if (&destination != &source) {
    CopyPixels(destination, to, area, source, source.pixels.data(), from, how);
    return DisplayResult::Ok;
  }
  try {
    const std::vector<std::uint8_t> snapshot = source.pixels;
    CopyPixels(destination, to, area, source, snapshot.data(), from, how);
  } catch (const std::bad_alloc&) {
    return DisplayResult::Failed;
  }
  return DisplayResult::Ok;
}

}  // namespace

DisplayResult Fill(KELVODISPLAYSURFACE handle, const KELVORECT* rect, std::uint32_t value) {
  Call call(DisplayCall::Fill);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface) return DisplayResult::Failed;
  if (surface->lost) return DisplayResult::SurfaceLost;
  if (surface->Busy()) return DisplayResult::Failed;
  const int bytes = surface->bitsPerPixel / 8;
  const Box box = BoxOr(rect, *surface).Intersect(DrawableArea(*surface));
  if (!box.Empty()) {
    // The first row is filled pixel by pixel, the others copied from it.
    std::uint8_t* first = PixelAt(surface->pixels.data(), surface->pitch, bytes, box.left, box.top);
    for (std::int64_t x = 0; x < box.Width(); ++x) Store(first + x * bytes, bytes, value);
    for (std::int64_t y = box.top + 1; y < box.bottom; ++y) {
      std::memcpy(PixelAt(surface->pixels.data(), surface->pitch, bytes, box.left, y), first,
                  static_cast<std::size_t>(box.Width() * bytes));
    }
  }
  ++call.state.counters.fills;
  return DisplayResult::Ok;
}

DisplayResult Copy(KELVODISPLAYSURFACE destinationHandle, const KELVORECT* to,
                   KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from, DisplayCopy how) {
  Call call(DisplayCall::Copy);
  if (call.injected) return *call.injected;
  Surface* destination = Find(call.state.surfaces, destinationHandle);
  Surface* source = Find(call.state.surfaces, sourceHandle);
  const Box fromBox = source ? BoxOr(from, *source) : Box{};
  if (DisplayResult admitted = Admit(destination, source, fromBox); admitted != DisplayResult::Ok) {
    return admitted;
  }
  const Box toBox = BoxOr(to, *destination);
  if (toBox.Empty()) return DisplayResult::Failed;
  const DisplayResult result =
      CopyChecked(*destination, toBox, DrawableArea(*destination), *source, fromBox, how);
  if (result == DisplayResult::Ok) ++call.state.counters.copies;
  return result;
}

// Callers clip first: a rectangle leaving the destination is refused.
DisplayResult CopyFast(KELVODISPLAYSURFACE destinationHandle, int x, int y,
                       KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from, DisplayCopy how) {
  Call call(DisplayCall::CopyFast);
  if (call.injected) return *call.injected;
  Surface* destination = Find(call.state.surfaces, destinationHandle);
  Surface* source = Find(call.state.surfaces, sourceHandle);
  const Box fromBox = source ? BoxOr(from, *source) : Box{};
  if (DisplayResult admitted = Admit(destination, source, fromBox); admitted != DisplayResult::Ok) {
    return admitted;
  }
  const Box toBox{x, y, x + fromBox.Width(), y + fromBox.Height()};
  if (!toBox.Inside(Whole(*destination))) return DisplayResult::Failed;
  const DisplayResult result = CopyChecked(*destination, toBox, toBox, *source, fromBox, how);
  if (result == DisplayResult::Ok) ++call.state.counters.fastCopies;
  return result;
}

}  // namespace kelvo::platform::memory_display
