// The in-memory display device's fills and copies. Surfaces of one device
// share a pixel format, so pixels move as values of 1, 2 or 4 bytes and
// are never converted.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "kelvo/platform/memory_display_state.h"
#include "kelvo/platform/nearest_pixel_copy.h"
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

// Both surfaces are valid, unlocked and present, the rectangles checked.
// Destination pixel (i, j) of `to` takes source pixel
// (from.left + i * from width / to width, likewise for rows): nearest pixel.
// Only the part of `to` inside `area` is written.
void CopyPixels(Surface& destination, const Box& to, const Box& area, const Surface& source,
                const std::uint8_t* sourcePixels, const Box& from, DisplayCopy how) {
  const Box clipped = to.Intersect(area);
  if (clipped.Empty()) return;
  const bool keyed = how == KELVO_DISPLAY_COPY_SOURCE_KEY && source.colourKey.has_value();
  CopyNearestPixels({destination.pixels.data(), destination.pitch}, {sourcePixels, source.pitch},
                    destination.bitsPerPixel / 8, {to.left, to.top, to.right, to.bottom},
                    {clipped.left, clipped.top, clipped.right, clipped.bottom},
                    {from.left, from.top, from.right, from.bottom},
                    keyed ? source.colourKey : std::nullopt);
}

// Checks what every copy needs; Ok means the copy may go ahead.
DisplayResult Admit(const Surface* destination, const Surface* source, const Box& from) {
  if (!destination || !source) return KELVO_DISPLAY_FAILED;
  if (destination->lost || source->lost) return KELVO_DISPLAY_SURFACE_LOST;
  if (destination->Busy() || source->Busy()) return KELVO_DISPLAY_FAILED;
  if (destination->bitsPerPixel != source->bitsPerPixel) return KELVO_DISPLAY_FAILED;
  if (from.Empty() || !from.Inside(Whole(*source))) return KELVO_DISPLAY_FAILED;
  return KELVO_DISPLAY_OK;
}

struct CopyParties {
  Surface* destination;
  Surface* source;
  Box from;  // the whole source for a null rectangle
  DisplayResult admitted;
};

CopyParties PartiesOf(State& state, KELVODISPLAYSURFACE destinationHandle,
                      KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from) {
  Surface* destination = Find(state.surfaces, destinationHandle);
  Surface* source = Find(state.surfaces, sourceHandle);
  const Box fromBox = source ? BoxOr(from, *source) : Box{};
  return {destination, source, fromBox, Admit(destination, source, fromBox)};
}

// A copy within one surface reads a snapshot, so overlapping rectangles
// see the pixels as they were.
DisplayResult CopyChecked(Surface& destination, const Box& to, const Box& area,
                          const Surface& source, const Box& from, DisplayCopy how) {
  if (&destination != &source) {
    CopyPixels(destination, to, area, source, source.pixels.data(), from, how);
    return KELVO_DISPLAY_OK;
  }
  try {
    const std::vector<std::uint8_t> snapshot = source.pixels;
    CopyPixels(destination, to, area, source, snapshot.data(), from, how);
  } catch (const std::bad_alloc&) {
    return KELVO_DISPLAY_FAILED;
  }
  return KELVO_DISPLAY_OK;
}

}  // namespace

DisplayResult Fill(KELVODISPLAYSURFACE handle, const KELVORECT* rect, std::uint32_t value) {
  Call call(DisplayCall::Fill);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface) return KELVO_DISPLAY_FAILED;
  if (surface->lost) return KELVO_DISPLAY_SURFACE_LOST;
  if (surface->Busy()) return KELVO_DISPLAY_FAILED;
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
  return KELVO_DISPLAY_OK;
}

DisplayResult Copy(KELVODISPLAYSURFACE destinationHandle, const KELVORECT* to,
                   KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from, DisplayCopy how) {
  Call call(DisplayCall::Copy);
  if (call.injected) return *call.injected;
  const CopyParties parties = PartiesOf(call.state, destinationHandle, sourceHandle, from);
  if (parties.admitted != KELVO_DISPLAY_OK) return parties.admitted;
  Surface* destination = parties.destination;
  Surface* source = parties.source;
  const Box fromBox = parties.from;
  const Box toBox = BoxOr(to, *destination);
  if (toBox.Empty()) return KELVO_DISPLAY_FAILED;
  const DisplayResult result =
      CopyChecked(*destination, toBox, DrawableArea(*destination), *source, fromBox, how);
  if (result == KELVO_DISPLAY_OK) ++call.state.counters.copies;
  return result;
}

// Callers clip first: a rectangle leaving the destination is refused.
DisplayResult CopyFast(KELVODISPLAYSURFACE destinationHandle, int x, int y,
                       KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from, DisplayCopy how) {
  Call call(DisplayCall::CopyFast);
  if (call.injected) return *call.injected;
  const CopyParties parties = PartiesOf(call.state, destinationHandle, sourceHandle, from);
  if (parties.admitted != KELVO_DISPLAY_OK) return parties.admitted;
  Surface* destination = parties.destination;
  Surface* source = parties.source;
  const Box fromBox = parties.from;
  const Box toBox{x, y, x + fromBox.Width(), y + fromBox.Height()};
  if (!toBox.Inside(Whole(*destination))) return KELVO_DISPLAY_FAILED;
  const DisplayResult result = CopyChecked(*destination, toBox, toBox, *source, fromBox, how);
  if (result == KELVO_DISPLAY_OK) ++call.state.counters.fastCopies;
  return result;
}

}  // namespace kelvo::platform::memory_display
