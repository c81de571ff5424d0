// The in-memory display device's surfaces: locks, colour keys, flips,
// restoring lost ones, and device contexts over their pixels.
#include <array>
#include <utility>

#include "kelvo/platform/memory_display_state.h"

namespace kelvo::platform::memory_display {
namespace {

// The colours an 8-bit surface's indices show: the palette on its device's
// primary. Null without one, and the display's system palette stands in.
const Palette* ShownPalette(State& state, const Surface& surface) {
  // A primary without a palette leaves an earlier match in place, and if several primaries match,
  // the last one visited wins.
  const Palette* shown = nullptr;
  state.surfaces.ForEach([&](Surface& other) {
    if (other.primary && other.device == surface.device && other.palette) shown = other.palette;
  });
  return shown;
}

std::uint32_t PixelMask(int bitsPerPixel) {
  // 32 bits are answered apart because shifting a 32-bit value by 32 is undefined. Below that, 8
  // gives 0xFF and 16 gives 0xFFFF.
  return bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bitsPerPixel) - 1;
}

}  // namespace

DisplayResult Lock(KELVODISPLAYSURFACE handle, DisplayLockedPixels* locked) {
  Call call(DisplayCall::Lock);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface || !locked) return KELVO_DISPLAY_FAILED;
  if (surface->lost) return KELVO_DISPLAY_SURFACE_LOST;
  if (surface->Busy()) return KELVO_DISPLAY_FAILED;
  surface->locked = true;
  *locked = {surface->pixels.data(), surface->pitch, surface->width, surface->height,
             surface->bitsPerPixel};
  return KELVO_DISPLAY_OK;
}

DisplayResult Unlock(KELVODISPLAYSURFACE handle) {
  Call call(DisplayCall::Unlock);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface || !surface->locked) return KELVO_DISPLAY_FAILED;
  surface->locked = false;
  return KELVO_DISPLAY_OK;
}

DisplayResult SetColourKey(KELVODISPLAYSURFACE handle, std::uint32_t key) {
  Call call(DisplayCall::SetColourKey);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface) return KELVO_DISPLAY_FAILED;
  surface->colourKey = key & PixelMask(surface->bitsPerPixel);
  return KELVO_DISPLAY_OK;
}

DisplayResult Flip(KELVODISPLAYSURFACE handle) {
  Call call(DisplayCall::Flip);
  if (call.injected) return *call.injected;
  Surface* primary = Find(call.state.surfaces, handle);
  if (!primary || !primary->primary || !primary->backBuffer) return KELVO_DISPLAY_FAILED;
  Surface& back = *primary->backBuffer;
  if (primary->lost || back.lost) return KELVO_DISPLAY_SURFACE_LOST;
  if (primary->Busy() || back.Busy()) return KELVO_DISPLAY_FAILED;
  std::swap(primary->pixels, back.pixels);
  ++call.state.counters.flips;
  return KELVO_DISPLAY_OK;
}

// Copies finish before they return here, so only a failure hook makes one
// answer StillDrawing.
DisplayResult CopyStatus(KELVODISPLAYSURFACE handle) {
  Call call(DisplayCall::CopyStatus);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface) return KELVO_DISPLAY_FAILED;
  return surface->lost ? KELVO_DISPLAY_SURFACE_LOST : KELVO_DISPLAY_OK;
}

// The memory comes back; what it held does not.
DisplayResult Restore(KELVODISPLAYSURFACE handle) {
  Call call(DisplayCall::Restore);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface) return KELVO_DISPLAY_FAILED;
  surface->lost = false;
  if (surface->backBuffer) surface->backBuffer->lost = false;
  return KELVO_DISPLAY_OK;
}

DisplayResult GetDC(KELVODISPLAYSURFACE handle, KELVODC* dc) {
  Call call(DisplayCall::GetDC);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface || !dc) return KELVO_DISPLAY_FAILED;
  if (surface->lost) return KELVO_DISPLAY_SURFACE_LOST;
  if (surface->Busy()) return KELVO_DISPLAY_FAILED;
  std::array<KELVOCOLOR, 256> colours{};
  const Palette* palette =
      surface->bitsPerPixel == 8 ? ShownPalette(call.state, *surface) : nullptr;
  if (palette) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const KELVOPALETTEENTRY& entry = palette->entries[i];
      colours[i] = {entry.blue, entry.green, entry.red, 0};
    }
  }
  const BitmapPixels pixels{surface->width,        surface->height,
                            surface->bitsPerPixel, surface->pixels.data(),
                            surface->pitch,        palette ? colours.data() : nullptr};
  const BorrowedPixelsDC borrowed = CreateBorrowedPixelsDC(pixels);
  if (!borrowed.dc) return KELVO_DISPLAY_FAILED;
  surface->dc = borrowed;
  *dc = borrowed.dc;
  return KELVO_DISPLAY_OK;
}

DisplayResult ReleaseDC(KELVODISPLAYSURFACE handle, KELVODC dc) {
  Call call(DisplayCall::ReleaseDC);
  if (call.injected) return *call.injected;
  Surface* surface = Find(call.state.surfaces, handle);
  if (!surface || !dc || surface->dc.dc != dc) return KELVO_DISPLAY_FAILED;
  DeleteBorrowedPixelsDC(surface->dc);
  surface->dc = {nullptr, nullptr};
  return KELVO_DISPLAY_OK;
}

}  // namespace kelvo::platform::memory_display
