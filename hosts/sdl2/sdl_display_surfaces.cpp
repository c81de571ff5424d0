// The SDL display device's surfaces: SDL surfaces in the mode's pixel
// format, with SDL's fills and unscaled copies, and nearest-pixel stretches
// of our own where SDL's would pick other pixels or drop the colour key.
#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "hosts/sdl2/sdl_display_objects.h"
#include "kelvo/platform/nearest_pixel_copy.h"
#include "kelvo/platform/window.h"

namespace kelvo::sdl {
namespace {

// Maps display surface handles to Surface objects and works on the SDL surface behind them.
// MakeSurface creates surfaces and keeps them in the shared State, where the public calls look
// them up with Find and answer Failed when it returns null. Copies run through PartiesOf and
// Admit, which settle the source rectangle and refuse lost, busy or mismatched surfaces, then go
// to CopyUnscaled or CopyStretched with the area they may write. Lock pairs with Unlock and GetDC
// with ReleaseDC. Flip exchanges pixels, not handles.
Uint32 FormatOf(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 8:
      return SDL_PIXELFORMAT_INDEX8;
    case 16:
      return SDL_PIXELFORMAT_RGB555;
    case 24:
      return SDL_PIXELFORMAT_RGB24;
    default:
      return SDL_PIXELFORMAT_RGB888;
  }
}

// The pixel format is fixed here from the mode the device has now, so surfaces made under
// different depths can coexist, and Admit then refuses copies between them. Returns null for a
// side outside 1..16384 or when memory is short.
Surface* MakeSurface(Device& device, int width, int height, DisplayMemory memory) {
  constexpr int kMaxSide = 16384;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  auto surface = std::unique_ptr<Surface>(new (std::nothrow) Surface);
  if (!surface) return nullptr;
  const int bits = ScreenMode(device).bitsPerPixel;
  surface->sdl = SDL_CreateRGBSurfaceWithFormat(0, width, height, bits, FormatOf(bits));
  if (surface->sdl == nullptr) return nullptr;
  // One palette shared by the device's 8-bit surfaces lets SDL's blits move index values unchanged
  // instead of matching colours.
  if (bits == 8) SDL_SetSurfacePalette(surface->sdl, device.indices);
  SDL_FillRect(surface->sdl, nullptr, 0);
  surface->device = &device;
  surface->memory = memory;
  // The unique_ptr is empty after the move, so the SDL pointer is kept aside to free the pixels if
  // Add refuses the surface.
  SDL_Surface* sdl = surface->sdl;
  Surface* added = TheState().surfaces.Add(std::move(surface));
  if (added == nullptr) SDL_FreeSurface(sdl);
  return added;
}

// Right and bottom are exclusive, so the differences are the size: {10, 20, 110, 70} becomes x 10,
// y 20, 100 wide and 50 high.
SDL_Rect SdlRect(const KELVORECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
KELVORECT Whole(const Surface& s) { return {0, 0, s.sdl->w, s.sdl->h}; }

// An empty or inverted rectangle is never inside, wherever it lies. Edges may touch: right 640
// fits an area whose right is 640.
bool Inside(const KELVORECT& r, const KELVORECT& area) {
  return r.left < r.right && r.top < r.bottom && r.left >= area.left && r.top >= area.top &&
         r.right <= area.right && r.bottom <= area.bottom;
}

// What drawing into a surface may touch: the surface, and on a primary with
// a clipper the window's client area.
KELVORECT DrawableArea(const Surface& surface) {
  KELVORECT area = Whole(surface);
  if (surface.clipper != nullptr) {
    // A clipper whose window is gone restricts nothing, and the whole surface stays drawable.
    if (platform::Window* window = platform::WindowOf(surface.clipper->window)) {
      int width = 0;
      int height = 0;
      window->ClientSize(&width, &height);
      // The smaller extent wins: a 640 x 480 surface with an 800 x 300 client area gives 640 x
      // 300.
      area.right = std::min(area.right, width);
      area.bottom = std::min(area.bottom, height);
    }
  }
  return area;
}

// The checks shared by Copy and CopyFast. Only the source rectangle is tested here, because Copy
// clips its destination while CopyFast demands that it fits.
DisplayResult Admit(const Surface* destination, const Surface* source, const KELVORECT& from) {
  if (destination == nullptr || source == nullptr) return DisplayResult::Failed;
  // Loss is reported ahead of the busy test, so a caller learns that it must Restore even when a
  // surface is also busy.
  if (destination->lost || source->lost) return DisplayResult::SurfaceLost;
  if (destination->Busy() || source->Busy()) return DisplayResult::Failed;
  // Nothing here converts pixels: the stretch moves raw pixels of the destination's size, and the
  // colour key is a raw value in the source's format.
  if (destination->sdl->format->format != source->sdl->format->format) return DisplayResult::Failed;
  if (!Inside(from, Whole(*source))) return DisplayResult::Failed;
  return DisplayResult::Ok;
}

struct CopyParties {
  Surface* destination;
  Surface* source;
  KELVORECT from;  // the whole source for a null rectangle
  // The two pointers may be null unless this is Ok, so callers test it before they dereference
  // them.
  DisplayResult admitted;
};

CopyParties PartiesOf(KELVODISPLAYSURFACE destinationHandle, KELVODISPLAYSURFACE sourceHandle,
                      const KELVORECT* from) {
  State& state = TheState();
  CopyParties parties{Find(state.surfaces, destinationHandle), Find(state.surfaces, sourceHandle),
                      KELVORECT{}, DisplayResult::Failed};
  if (from != nullptr) {
    parties.from = *from;
  } else if (parties.source != nullptr) {
    // With an unknown source the rectangle stays empty, which does no harm because Admit refuses
    // the null pointer before it looks at the rectangle.
    parties.from = Whole(*parties.source);
  }
  parties.admitted = Admit(parties.destination, parties.source, parties.from);
  return parties;
}

// SDL's blit copies 1:1 and keys as the surface says; a plain copy from a
// keyed surface lifts the key for the copy. A copy within one surface
// reads a snapshot, so overlapping rectangles see the pixels as they were.
DisplayResult CopyUnscaled(Surface& destination, const KELVORECT& to, const KELVORECT& area,
                           Surface& source, const KELVORECT& from, bool keyed) {
  SDL_Surface* fromSurface = source.sdl;
  if (&destination == &source) {
    fromSurface = SDL_DuplicateSurface(source.sdl);
    if (fromSurface == nullptr) return DisplayResult::Failed;
  }
  // The key is set or cleared before each blit because SDL keeps the setting on its surface from
  // one copy to the next, and Flip moves that SDL surface to another Surface. A keyed copy from a
  // source without a key is a plain copy; the 0 only fills the argument.
  SDL_SetColorKey(fromSurface, keyed && source.colourKey ? SDL_TRUE : SDL_FALSE,
                  source.colourKey.value_or(0));
  SDL_Rect clip = SdlRect(area);
  // SDL trims the blit to the clip and shifts the source to match. A copy to columns 600..700 with
  // an area 640 wide writes its first 40 columns.
  SDL_SetClipRect(destination.sdl, &clip);
  SDL_Rect fromRect = SdlRect(from);
  SDL_Rect toRect = SdlRect(to);
  const int result = SDL_BlitSurface(fromSurface, &fromRect, destination.sdl, &toRect);
  // SDL_FillRect obeys the clip rectangle too, so one left behind would cut later fills short.
  SDL_SetClipRect(destination.sdl, nullptr);
  if (fromSurface != source.sdl) SDL_FreeSurface(fromSurface);
  return result == 0 ? DisplayResult::Ok : DisplayResult::Failed;
}

DisplayResult CopyStretched(Surface& destination, const KELVORECT& to, const KELVORECT& area,
                            Surface& source, const KELVORECT& from, bool keyed) {
  SDL_Surface* fromSurface = source.sdl;
  if (&destination == &source) {
    // Stretching within one surface would otherwise read pixels that this same copy had already
    // overwritten.
    fromSurface = SDL_DuplicateSurface(source.sdl);
    if (fromSurface == nullptr) return DisplayResult::Failed;
  }
  // Only this overlap is to be written, but the full rectangles go along with it, because the
  // scale comes from them. Doubling 100 columns to 200 with the right half clipped is still a
  // doubling, not a 1:1 copy.
  const KELVORECT written{std::max(to.left, area.left), std::max(to.top, area.top),
                          std::min(to.right, area.right), std::min(to.bottom, area.bottom)};
  platform::CopyNearestPixels(
      {static_cast<std::uint8_t*>(destination.sdl->pixels), destination.sdl->pitch},
      {static_cast<const std::uint8_t*>(fromSurface->pixels), fromSurface->pitch},
      destination.sdl->format->BytesPerPixel, {to.left, to.top, to.right, to.bottom},
      {written.left, written.top, written.right, written.bottom},
      {from.left, from.top, from.right, from.bottom},
      keyed ? source.colourKey : std::nullopt);
  if (fromSurface != source.sdl) SDL_FreeSurface(fromSurface);
  return DisplayResult::Ok;
}

}  // namespace

// Makes the device's screen surface at the mode's size, with a back buffer when flipping. The
// handle is written only on success.
DisplayResult CreatePrimary(KELVODISPLAYDEVICE handle, bool flipping,
                            KELVODISPLAYSURFACE* primary) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr || primary == nullptr) return DisplayResult::Failed;
  bool taken = false;
  // The test is per device, so a primary on another device does not stand in the way.
  state.surfaces.ForEach([&](Surface& s) { taken = taken || (s.primary && s.device == device); });
  if (taken) return DisplayResult::Failed;
  const DisplayMode mode = ScreenMode(*device);
  Surface* made = MakeSurface(*device, mode.width, mode.height, DisplayMemory::Video);
  if (made == nullptr) return DisplayResult::Failed;
  made->primary = true;
  if (flipping) {
    // The back buffer is a surface in the table with a handle of its own, but its primary flag
    // stays false, so Flip refuses it and the test above does not count it.
    made->backBuffer = MakeSurface(*device, mode.width, mode.height, DisplayMemory::Video);
    if (made->backBuffer == nullptr) {
      // A primary left in the table would make the next CreatePrimary on this device fail.
      FreeSurface(made);
      return DisplayResult::Failed;
    }
  }
  *primary = HandleOf<KELVODISPLAYSURFACE>(made);
  return DisplayResult::Ok;
}

// The handle stays good across flips, since Flip leaves the Surface objects where they are. It
// cannot be released by itself: ReleaseSurface refuses an attached back buffer.
DisplayResult AttachedBackBuffer(KELVODISPLAYSURFACE handle, KELVODISPLAYSURFACE* back) {
  Surface* primary = Find(TheState().surfaces, handle);
  if (primary == nullptr || primary->backBuffer == nullptr || back == nullptr) {
    return DisplayResult::Failed;
  }
  *back = HandleOf<KELVODISPLAYSURFACE>(primary->backBuffer);
  return DisplayResult::Ok;
}

// The caller chooses size and memory kind but not depth, which follows the device's current mode.
DisplayResult CreateSurface(KELVODISPLAYDEVICE handle, int width, int height, DisplayMemory memory,
                            KELVODISPLAYSURFACE* surface) {
  Device* device = Find(TheState().devices, handle);
  if (device == nullptr || surface == nullptr) return DisplayResult::Failed;
  Surface* made = MakeSurface(*device, width, height, memory);
  if (made == nullptr) return DisplayResult::Failed;
  *surface = HandleOf<KELVODISPLAYSURFACE>(made);
  return DisplayResult::Ok;
}

DisplayResult ReleaseSurface(KELVODISPLAYSURFACE handle) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return DisplayResult::Failed;
  bool attached = false;
  // Surfaces hold no link back to their primary, so the table is searched for one that names this
  // surface as its back buffer.
  TheState().surfaces.ForEach([&](Surface& s) { attached = attached || s.backBuffer == surface; });
  if (attached) return DisplayResult::Failed;  // it goes with its primary
  FreeSurface(surface);
  return DisplayResult::Ok;
}

// Answers for a lost surface too, as the format does not depend on the contents. An 8-bit surface
// reports masks of 0, since its pixels are indices.
DisplayResult PixelFormat(KELVODISPLAYSURFACE handle, platform::DisplayPixelFormat* format) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr || format == nullptr) return DisplayResult::Failed;
  const SDL_PixelFormat& f = *surface->sdl->format;
  *format = {f.BitsPerPixel, f.Rmask, f.Gmask, f.Bmask};
  return DisplayResult::Ok;
}

// Hands out the live pixels of the whole surface, not a copy; a clipper does not narrow them. Rows
// are pitch bytes apart, which can be more than the width needs.
DisplayResult Lock(KELVODISPLAYSURFACE handle, platform::DisplayLockedPixels* locked) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr || locked == nullptr) return DisplayResult::Failed;
  if (surface->lost) return DisplayResult::SurfaceLost;
  // Busy is asked first, so a refused call never takes an SDL lock that nobody would give back.
  if (surface->Busy() || SDL_LockSurface(surface->sdl) != 0) return DisplayResult::Failed;
  surface->locked = true;
  SDL_Surface& s = *surface->sdl;
  *locked = {static_cast<std::uint8_t*>(s.pixels), s.pitch, s.w, s.h, s.format->BitsPerPixel};
  return DisplayResult::Ok;
}

// Loss is not checked, so a surface lost while locked can still be unlocked.
DisplayResult Unlock(KELVODISPLAYSURFACE handle) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr || !surface->locked) return DisplayResult::Failed;
  SDL_UnlockSurface(surface->sdl);
  surface->locked = false;
  return DisplayResult::Ok;
}

// Only stores the key; CopyUnscaled hands it to SDL at copy time and CopyStretched passes it on
// directly.
DisplayResult SetColourKey(KELVODISPLAYSURFACE handle, std::uint32_t key) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return DisplayResult::Failed;
  const int bits = surface->sdl->format->BitsPerPixel;
  // Bits above the pixel's depth are dropped so the key can equal a stored pixel: at 8 bits 0x1FF
  // becomes 0xFF. The 32-bit case stands apart because shifting a 32-bit value by 32 is undefined.
  surface->colourKey = bits >= 32 ? key : key & ((1u << bits) - 1);
  return DisplayResult::Ok;
}

// The value is a raw pixel in the surface's format, or an index at 8 bits, not a colour to
// convert.
DisplayResult Fill(KELVODISPLAYSURFACE handle, const KELVORECT* rect, std::uint32_t value) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return DisplayResult::Failed;
  if (surface->lost) return DisplayResult::SurfaceLost;
  if (surface->Busy()) return DisplayResult::Failed;
  const KELVORECT area = DrawableArea(*surface);
  const KELVORECT r = rect != nullptr ? *rect : area;
  // Parts outside the drawable area are cut off: {-10, -10, 50, 50} fills {0, 0, 50, 50}.
  const KELVORECT box{std::max(r.left, area.left), std::max(r.top, area.top),
                      std::min(r.right, area.right), std::min(r.bottom, area.bottom)};
  // A fill with nothing left to paint succeeds, unlike Copy, which fails on an empty destination
  // rectangle.
  if (box.left >= box.right || box.top >= box.bottom) return DisplayResult::Ok;
  const SDL_Rect sdlBox = SdlRect(box);
  return SDL_FillRect(surface->sdl, &sdlBox, value) == 0 ? DisplayResult::Ok : DisplayResult::Failed;
}

DisplayResult Copy(KELVODISPLAYSURFACE destinationHandle, const KELVORECT* to,
                   KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from, platform::DisplayCopy how) {
  const CopyParties parties = PartiesOf(destinationHandle, sourceHandle, from);
  if (parties.admitted != DisplayResult::Ok) return parties.admitted;
  Surface* destination = parties.destination;
  Surface* source = parties.source;
  const KELVORECT fromRect = parties.from;
  // A null destination means the whole surface even when a clipper narrows the drawing, so the
  // scale follows the surface and the client area only cuts the result.
  const KELVORECT toRect = to != nullptr ? *to : Whole(*destination);
  if (toRect.left >= toRect.right || toRect.top >= toRect.bottom) return DisplayResult::Failed;
  const bool keyed = how == platform::DisplayCopy::SourceKey;
  // Size alone decides: 64 x 64 to 64 x 64 elsewhere goes to SDL's blit, while 64 x 64 to 128 x 64
  // is stretched.
  const bool sameSize = toRect.right - toRect.left == fromRect.right - fromRect.left &&
                        toRect.bottom - toRect.top == fromRect.bottom - fromRect.top;
  const KELVORECT area = DrawableArea(*destination);
  return sameSize ? CopyUnscaled(*destination, toRect, area, *source, fromRect, keyed)
                  : CopyStretched(*destination, toRect, area, *source, fromRect, keyed);
}

// Never stretches: the destination rectangle takes the source's size, with x and y as its corner.
DisplayResult CopyFast(KELVODISPLAYSURFACE destinationHandle, int x, int y,
                       KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from,
                       platform::DisplayCopy how) {
  const CopyParties parties = PartiesOf(destinationHandle, sourceHandle, from);
  if (parties.admitted != DisplayResult::Ok) return parties.admitted;
  Surface* destination = parties.destination;
  Surface* source = parties.source;
  const KELVORECT fromRect = parties.from;
  const KELVORECT toRect{x, y, x + fromRect.right - fromRect.left, y + fromRect.bottom - fromRect.top};
  // There is no clipping to the surface: 32 columns at x 620 end at 652 and fail on a surface 640
  // wide.
  if (!Inside(toRect, Whole(*destination))) return DisplayResult::Failed;
  // The target doubles as the drawable area, so a clipper on the destination has no effect here.
  return CopyUnscaled(*destination, toRect, toRect, *source, fromRect,
                      how == platform::DisplayCopy::SourceKey);
}

// The pages swap; the screen shows the new front page when the host shows it.
DisplayResult Flip(KELVODISPLAYSURFACE handle) {
  Surface* primary = Find(TheState().surfaces, handle);
  if (primary == nullptr || !primary->primary || primary->backBuffer == nullptr) {
    return DisplayResult::Failed;
  }
  Surface& back = *primary->backBuffer;
  if (primary->lost || back.lost) return DisplayResult::SurfaceLost;
  // Both pages must be idle, because pixels handed out by Lock or GetDC would belong to the other
  // page after the swap.
  if (primary->Busy() || back.Busy()) return DisplayResult::Failed;
  // Only the SDL surfaces change places. Handles, colour keys and the clipper stay, so a caller
  // goes on drawing through the same back buffer handle and finds the former front picture there.
  std::swap(primary->sdl, back.sdl);
  return DisplayResult::Ok;
}

// SDL's copies are done when they return.
DisplayResult CopyStatus(KELVODISPLAYSURFACE handle) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return DisplayResult::Failed;
  return surface->lost ? DisplayResult::SurfaceLost : DisplayResult::Ok;
}

// Clears the lost mark and leaves the pixels as they are; repainting is up to the caller. A back
// buffer is restored along with its primary, as Flip needs both.
DisplayResult Restore(KELVODISPLAYSURFACE handle) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return DisplayResult::Failed;
  surface->lost = false;
  if (surface->backBuffer != nullptr) surface->backBuffer->lost = false;
  return DisplayResult::Ok;
}

DisplayResult GetDC(KELVODISPLAYSURFACE handle, KELVODC* dc) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr || dc == nullptr) return DisplayResult::Failed;
  if (surface->lost) return DisplayResult::SurfaceLost;
  if (surface->Busy()) return DisplayResult::Failed;
  SDL_Surface& s = *surface->sdl;
  // Indices show the grey ramp of the shared palette: copies between 8-bit
  // surfaces and DIB sections move indices, not colours.
  std::array<KELVOCOLOR, 256> colours{};
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    colours[static_cast<std::size_t>(i)] = {v, v, v, 0};
  }
  // The DC draws straight into the surface's memory, so there is nothing to copy back on release.
  const platform::BitmapPixels pixels{s.w, s.h, s.format->BitsPerPixel,
                                      static_cast<std::uint8_t*>(s.pixels), s.pitch,
                                      s.format->BitsPerPixel == 8 ? colours.data() : nullptr};
  const platform::BorrowedPixelsDC borrowed = platform::CreateBorrowedPixelsDC(pixels);
  if (borrowed.dc == nullptr) return DisplayResult::Failed;
  // Kept so that ReleaseDC can tell this surface's DC from any other.
  surface->dc = borrowed;
  *dc = borrowed.dc;
  return DisplayResult::Ok;
}

DisplayResult ReleaseDC(KELVODISPLAYSURFACE handle, KELVODC dc) {
  Surface* surface = Find(TheState().surfaces, handle);
  // The null test matters: a surface with no DC out holds null here, which a null argument would
  // match.
  if (surface == nullptr || dc == nullptr || surface->dc.dc != dc) return DisplayResult::Failed;
  platform::DeleteBorrowedPixelsDC(surface->dc);
  // Forgetting the DC makes a second release of the same handle fail.
  surface->dc = {nullptr, nullptr};
  return DisplayResult::Ok;
}

}  // namespace kelvo::sdl
