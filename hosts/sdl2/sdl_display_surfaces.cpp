// The SDL display device's surfaces: SDL surfaces in the mode's pixel
// format, with SDL's fills and unscaled copies, and nearest-pixel stretches
// of our own where SDL's would pick other pixels or drop the colour key.
#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "hosts/sdl2/sdl_display_objects.h"
#include "hosts/sdl2/sdl_window.h"

namespace kelvo::sdl {
namespace {

// Any depth other than 8, 16 and 24 gets RGB888, which takes four bytes a pixel with the top byte
// unused. A 16-bit mode means five bits for each channel, not 565.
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

// Makes a black surface in the format the screen mode has at this moment and registers it in the
// shared state, which then owns the record. Null means nothing was left behind: each early return
// comes before the SDL surface exists, and a failed Add frees it.
Surface* MakeSurface(Device& device, int width, int height, KELVODISPLAYMEMORY memory) {
  constexpr int kMaxSide = 16384;
  // The limit keeps the byte count within a signed 32-bit int: 16384 x 16384 pixels of 4 bytes are
  // 1,073,741,824 bytes.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  auto surface = std::unique_ptr<Surface>(new (std::nothrow) Surface);
  if (!surface) return nullptr;
  const int bits = ScreenMode(device).bitsPerPixel;
  surface->sdl = SDL_CreateRGBSurfaceWithFormat(0, width, height, bits, FormatOf(bits));
  if (surface->sdl == nullptr) return nullptr;
  // The 8-bit surfaces of a device share its one palette, so a blit between two of them needs no
  // colour matching and leaves the indices as they are.
  if (bits == 8) SDL_SetSurfacePalette(surface->sdl, device.indices);
  SDL_FillRect(surface->sdl, nullptr, 0);
  surface->device = &device;
  surface->memory = memory;
  // The move below empties the unique_ptr, so the SDL pointer is kept apart for freeing when Add
  // has no room.
  SDL_Surface* sdl = surface->sdl;
  Surface* added = TheState().surfaces.Add(std::move(surface));
  if (added == nullptr) SDL_FreeSurface(sdl);
  return added;
}

// KELVORECT holds edges with right and bottom excluded, SDL_Rect a position and a size: {10, 20,
// 110, 70} becomes {10, 20, 100, 50}.
SDL_Rect SdlRect(const KELVORECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
KELVORECT Whole(const Surface& s) { return {0, 0, s.sdl->w, s.sdl->h}; }

// An empty or inverted rectangle is never inside, even where its corner is. Edges may touch: {0,
// 0, 640, 480} is inside an area of the same size.
bool Inside(const KELVORECT& r, const KELVORECT& area) {
  return r.left < r.right && r.top < r.bottom && r.left >= area.left && r.top >= area.top &&
         r.right <= area.right && r.bottom <= area.bottom;
}

// What drawing into a surface may touch: the surface, and on a primary with
// a clipper the window's client area.
KELVORECT DrawableArea(const Surface& surface) {
  KELVORECT area = Whole(surface);
  if (surface.clipper != nullptr) {
    // A clipper whose window is not one of ours leaves the whole surface drawable.
    if (const SdlWindow* window = SdlWindowOf(surface.clipper->window)) {
      int width = 0;
      int height = 0;
      window->PictureSize(&width, &height);
      // The window can only shrink the area, and only from the right and the bottom: a 640 x 480
      // surface with an 800 x 400 picture gives 640 x 400.
      area.right = std::min(area.right, width);
      area.bottom = std::min(area.bottom, height);
    }
  }
  return area;
}

// The checks both kinds of copy share. Loss is tested before business, so a caller learns that
// Restore is needed even while a surface is also busy. The source rectangle must lie wholly inside
// its surface; the destination rectangle is left to the callers, since Copy clips it and CopyFast
// refuses it.
KELVODISPLAYRESULT Admit(const Surface* destination, const Surface* source, const KELVORECT& from) {
  if (destination == nullptr || source == nullptr) return KELVO_DISPLAY_FAILED;
  if (destination->lost || source->lost) return KELVO_DISPLAY_SURFACE_LOST;
  if (destination->Busy() || source->Busy()) return KELVO_DISPLAY_FAILED;
  // A surface keeps the format of the mode it was made in, so two can differ after a change of
  // depth. CopyStretched passes on one pixel size for both sides and converts nothing.
  if (destination->sdl->format->format != source->sdl->format->format) return KELVO_DISPLAY_FAILED;
  if (!Inside(from, Whole(*source))) return KELVO_DISPLAY_FAILED;
  return KELVO_DISPLAY_OK;
}

// What a copy needs once its handles are looked up. Either pointer may be null unless admitted is
// KELVO_DISPLAY_OK, so test that first.
struct CopyParties {
  Surface* destination;
  Surface* source;
  KELVORECT from;  // the whole source for a null rectangle
  KELVODISPLAYRESULT admitted;
};

CopyParties PartiesOf(KELVODISPLAYSURFACE destinationHandle, KELVODISPLAYSURFACE sourceHandle,
                      const KELVORECT* from) {
  State& state = TheState();
  CopyParties parties{Find(state.surfaces, destinationHandle), Find(state.surfaces, sourceHandle),
                      KELVORECT{}, KELVO_DISPLAY_FAILED};
  // With an unknown source and no rectangle, from stays all zero; that does no harm, as Admit
  // turns down the null source before it looks at the rectangle.
  if (from != nullptr) {
    parties.from = *from;
  } else if (parties.source != nullptr) {
    parties.from = Whole(*parties.source);
  }
  parties.admitted = Admit(parties.destination, parties.source, parties.from);
  return parties;
}

// SDL's blit copies 1:1 and keys as the surface says; a plain copy from a
// keyed surface lifts the key for the copy. A copy within one surface
// reads a snapshot, so overlapping rectangles see the pixels as they were.
KELVODISPLAYRESULT CopyUnscaled(Surface& destination, const KELVORECT& to, const KELVORECT& area,
                           Surface& source, const KELVORECT& from, bool keyed) {
  SDL_Surface* fromSurface = source.sdl;
  if (&destination == &source) {
    fromSurface = SDL_DuplicateSurface(source.sdl);
    if (fromSurface == nullptr) return KELVO_DISPLAY_FAILED;
  }
  // The key is set anew for each copy, on or off, so whatever an earlier copy left on the SDL
  // surface has no effect. A keyed copy from a surface without a key copies every pixel.
  SDL_SetColorKey(fromSurface, keyed && source.colourKey ? SDL_TRUE : SDL_FALSE,
                  source.colourKey.value_or(0));
  SDL_Rect clip = SdlRect(area);
  // SDL trims the source along with the destination: with to.left at -10 and a clip from 0, the
  // first ten source columns are skipped. The clip is lifted after the blit because it would also
  // limit later SDL fills of this surface.
  SDL_SetClipRect(destination.sdl, &clip);
  SDL_Rect fromRect = SdlRect(from);
  SDL_Rect toRect = SdlRect(to);
  // SDL takes the size from fromRect and ignores the width and height in toRect, so this path
  // suits only rectangles of equal size.
  const int result = SDL_BlitSurface(fromSurface, &fromRect, destination.sdl, &toRect);
  SDL_SetClipRect(destination.sdl, nullptr);
  // Only the snapshot is freed here; the source's own SDL surface stays with its record.
  if (fromSurface != source.sdl) SDL_FreeSurface(fromSurface);
  return result == 0 ? KELVO_DISPLAY_OK : KELVO_DISPLAY_FAILED;
}

// Stretches with the host's nearest-pixel copy, straight on the pixel memory. As in the unscaled
// copy, a source that is also the destination is read from a duplicate, or pixels already written
// would be read again.
KELVODISPLAYRESULT CopyStretched(Surface& destination, const KELVORECT& to, const KELVORECT& area,
                            Surface& source, const KELVORECT& from, bool keyed) {
  SDL_Surface* fromSurface = source.sdl;
  if (&destination == &source) {
    fromSurface = SDL_DuplicateSurface(source.sdl);
    if (fromSurface == nullptr) return KELVO_DISPLAY_FAILED;
  }
  // Only this part of the destination is to be written. The unclipped rectangle goes along with
  // it, because from corresponds to the whole of to: if to is 200 wide and the area ends at 150,
  // written ends at 150 but the scale is still that of 200.
  const KELVORECT written{std::max(to.left, area.left), std::max(to.top, area.top),
                          std::min(to.right, area.right), std::min(to.bottom, area.bottom)};
  const KELVOHOSTPIXELS into{static_cast<std::uint8_t*>(destination.sdl->pixels),
                             destination.sdl->pitch};
  const KELVOHOSTPIXELS out{static_cast<std::uint8_t*>(fromSurface->pixels), fromSurface->pitch};
  // Points into the source's optional, which outlives the call. It is null for a plain copy and
  // for a source that has no key.
  const std::uint32_t* key = keyed && source.colourKey ? &*source.colourKey : nullptr;
  KelvoHostCopyNearest(&into, &out, destination.sdl->format->BytesPerPixel, &to, &written, &from,
                       key);
  if (fromSurface != source.sdl) SDL_FreeSurface(fromSurface);
  return KELVO_DISPLAY_OK;
}

}  // namespace

// Makes the device's one primary in the size of the current mode and, for a flipping chain, a back
// buffer of the same size and format. The handle is written only on success.
KELVODISPLAYRESULT CreatePrimary(KELVODISPLAYDEVICE handle, std::int32_t flipping,
                            KELVODISPLAYSURFACE* primary) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr || primary == nullptr) return KELVO_DISPLAY_FAILED;
  bool taken = false;
  state.surfaces.ForEach([&](Surface& s) { taken = taken || (s.primary && s.device == device); });
  if (taken) return KELVO_DISPLAY_FAILED;
  const KELVODISPLAYMODE mode = ScreenMode(*device);
  Surface* made = MakeSurface(*device, mode.width, mode.height, KELVO_DISPLAY_VIDEO_MEMORY);
  if (made == nullptr) return KELVO_DISPLAY_FAILED;
  made->primary = true;
  if (flipping) {
    made->backBuffer = MakeSurface(*device, mode.width, mode.height, KELVO_DISPLAY_VIDEO_MEMORY);
    // Without this the half-made primary would stay registered, and the next attempt would be
    // refused because the device already has one.
    if (made->backBuffer == nullptr) {
      FreeSurface(made);
      return KELVO_DISPLAY_FAILED;
    }
  }
  *primary = HandleOf<KELVODISPLAYSURFACE>(made);
  return KELVO_DISPLAY_OK;
}

// The back buffer still belongs to its primary, and ReleaseSurface refuses it. The handle stays
// good across flips, since Flip exchanges the pixels and not the surfaces.
KELVODISPLAYRESULT AttachedBackBuffer(KELVODISPLAYSURFACE handle, KELVODISPLAYSURFACE* back) {
  Surface* primary = Find(TheState().surfaces, handle);
  if (primary == nullptr || primary->backBuffer == nullptr || back == nullptr) {
    return KELVO_DISPLAY_FAILED;
  }
  *back = HandleOf<KELVODISPLAYSURFACE>(primary->backBuffer);
  return KELVO_DISPLAY_OK;
}

// The surface gets the pixel format of the screen mode; the size limits are those of MakeSurface.
// The caller's handle is left alone on failure.
KELVODISPLAYRESULT CreateSurface(KELVODISPLAYDEVICE handle, int width, int height, KELVODISPLAYMEMORY memory,
                            KELVODISPLAYSURFACE* surface) {
  Device* device = Find(TheState().devices, handle);
  if (device == nullptr || surface == nullptr) return KELVO_DISPLAY_FAILED;
  Surface* made = MakeSurface(*device, width, height, memory);
  if (made == nullptr) return KELVO_DISPLAY_FAILED;
  *surface = HandleOf<KELVODISPLAYSURFACE>(made);
  return KELVO_DISPLAY_OK;
}

// Releases a surface of the caller's. A back buffer is found by asking each surface whether it
// points to this one, as the link runs only from the primary to its back buffer.
KELVODISPLAYRESULT ReleaseSurface(KELVODISPLAYSURFACE handle) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return KELVO_DISPLAY_FAILED;
  bool attached = false;
  TheState().surfaces.ForEach([&](Surface& s) { attached = attached || s.backBuffer == surface; });
  if (attached) return KELVO_DISPLAY_FAILED;  // it goes with its primary
  FreeSurface(surface);
  return KELVO_DISPLAY_OK;
}

// An 8-bit surface reports three zero masks, because its pixels are palette indices. The answer is
// also given for a lost or busy surface.
KELVODISPLAYRESULT PixelFormat(KELVODISPLAYSURFACE handle, KELVODISPLAYPIXELFORMAT* format) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr || format == nullptr) return KELVO_DISPLAY_FAILED;
  const SDL_PixelFormat& f = *surface->sdl->format;
  *format = {f.BitsPerPixel, f.Rmask, f.Gmask, f.Bmask};
  return KELVO_DISPLAY_OK;
}

// Hands out the pixels themselves until Unlock. Rows must be stepped by the pitch and not by the
// width: SDL pads them to four bytes, so an 8-bit row of 101 pixels takes 104.
KELVODISPLAYRESULT Lock(KELVODISPLAYSURFACE handle, KELVODISPLAYLOCKEDPIXELS* locked) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr || locked == nullptr) return KELVO_DISPLAY_FAILED;
  if (surface->lost) return KELVO_DISPLAY_SURFACE_LOST;
  // Busy is asked first, so a refused call never takes an SDL lock that nobody would give back.
  if (surface->Busy() || SDL_LockSurface(surface->sdl) != 0) return KELVO_DISPLAY_FAILED;
  surface->locked = true;
  SDL_Surface& s = *surface->sdl;
  *locked = {static_cast<std::uint8_t*>(s.pixels), s.pitch, s.w, s.h, s.format->BitsPerPixel};
  return KELVO_DISPLAY_OK;
}

// Pairs with a successful Lock and fails without one. Loss is not tested, so a surface lost while
// it was locked can still be unlocked.
KELVODISPLAYRESULT Unlock(KELVODISPLAYSURFACE handle) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr || !surface->locked) return KELVO_DISPLAY_FAILED;
  SDL_UnlockSurface(surface->sdl);
  surface->locked = false;
  return KELVO_DISPLAY_OK;
}

// Only remembers the key; CopyUnscaled and CopyStretched apply it when this surface is the source
// of a keyed copy.
KELVODISPLAYRESULT SetColourKey(KELVODISPLAYSURFACE handle, std::uint32_t key) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return KELVO_DISPLAY_FAILED;
  const int bits = surface->sdl->format->BitsPerPixel;
  // Bits above the pixel's depth could never match a pixel and are cut off: at 8 bits 0x1FF
  // becomes 0xFF. The 32-bit case stands apart because shifting a 32-bit value by 32 is undefined.
  surface->colourKey = bits >= 32 ? key : key & ((1u << bits) - 1);
  return KELVO_DISPLAY_OK;
}

// Fills with a raw pixel value in the surface's own format, an index at 8 bits. The rectangle is
// clipped and not refused: {-10, -10, 50, 50} fills {0, 0, 50, 50}.
KELVODISPLAYRESULT Fill(KELVODISPLAYSURFACE handle, const KELVORECT* rect, std::uint32_t value) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return KELVO_DISPLAY_FAILED;
  if (surface->lost) return KELVO_DISPLAY_SURFACE_LOST;
  if (surface->Busy()) return KELVO_DISPLAY_FAILED;
  const KELVORECT area = DrawableArea(*surface);
  const KELVORECT r = rect != nullptr ? *rect : area;
  const KELVORECT box{std::max(r.left, area.left), std::max(r.top, area.top),
                      std::min(r.right, area.right), std::min(r.bottom, area.bottom)};
  // A rectangle wholly outside the drawable area is no error, there is just nothing to fill.
  if (box.left >= box.right || box.top >= box.bottom) return KELVO_DISPLAY_OK;
  const SDL_Rect sdlBox = SdlRect(box);
  return SDL_FillRect(surface->sdl, &sdlBox, value) == 0 ? KELVO_DISPLAY_OK : KELVO_DISPLAY_FAILED;
}

// The general copy: the destination rectangle may reach past the surface or the clipper's window
// and is clipped, while the source rectangle must fit. A null rectangle stands for the whole
// surface.
KELVODISPLAYRESULT Copy(KELVODISPLAYSURFACE destinationHandle, const KELVORECT* to,
                   KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from, KELVODISPLAYCOPY how) {
  const CopyParties parties = PartiesOf(destinationHandle, sourceHandle, from);
  if (parties.admitted != KELVO_DISPLAY_OK) return parties.admitted;
  Surface* destination = parties.destination;
  Surface* source = parties.source;
  const KELVORECT fromRect = parties.from;
  const KELVORECT toRect = to != nullptr ? *to : Whole(*destination);
  if (toRect.left >= toRect.right || toRect.top >= toRect.bottom) return KELVO_DISPLAY_FAILED;
  const bool keyed = how == KELVO_DISPLAY_COPY_SOURCE_KEY;
  // Only the sizes decide, not the positions: 320 x 240 onto 320 x 240 goes through SDL, onto 640
  // x 480 through the stretch.
  const bool sameSize = toRect.right - toRect.left == fromRect.right - fromRect.left &&
                        toRect.bottom - toRect.top == fromRect.bottom - fromRect.top;
  const KELVORECT area = DrawableArea(*destination);
  return sameSize ? CopyUnscaled(*destination, toRect, area, *source, fromRect, keyed)
                  : CopyStretched(*destination, toRect, area, *source, fromRect, keyed);
}

// Copies 1:1 to a position and refuses what does not fit instead of clipping it. The clipper plays
// no part: the area handed on is the destination rectangle itself.
KELVODISPLAYRESULT CopyFast(KELVODISPLAYSURFACE destinationHandle, int x, int y,
                       KELVODISPLAYSURFACE sourceHandle, const KELVORECT* from,
                       KELVODISPLAYCOPY how) {
  const CopyParties parties = PartiesOf(destinationHandle, sourceHandle, from);
  if (parties.admitted != KELVO_DISPLAY_OK) return parties.admitted;
  Surface* destination = parties.destination;
  Surface* source = parties.source;
  const KELVORECT fromRect = parties.from;
  // The source's size is moved to x, y: x = 10 with a source from 20 to 52 gives 10 to 42, again
  // 32 wide.
  const KELVORECT toRect{x, y, x + fromRect.right - fromRect.left, y + fromRect.bottom - fromRect.top};
  if (!Inside(toRect, Whole(*destination))) return KELVO_DISPLAY_FAILED;
  return CopyUnscaled(*destination, toRect, toRect, *source, fromRect,
                      how == KELVO_DISPLAY_COPY_SOURCE_KEY);
}

// The pages swap; the screen shows the new front page when the host shows it.
KELVODISPLAYRESULT Flip(KELVODISPLAYSURFACE handle) {
  Surface* primary = Find(TheState().surfaces, handle);
  if (primary == nullptr || !primary->primary || primary->backBuffer == nullptr) {
    return KELVO_DISPLAY_FAILED;
  }
  Surface& back = *primary->backBuffer;
  if (primary->lost || back.lost) return KELVO_DISPLAY_SURFACE_LOST;
  // Pixels handed out by Lock or GetDC belong to one SDL surface, so a swap now would leave them
  // on the other page.
  if (primary->Busy() || back.Busy()) return KELVO_DISPLAY_FAILED;
  // Only the SDL surfaces change places. Handles, colour keys, the clipper and the primary mark
  // stay with their records, so the caller goes on drawing to the same back buffer handle.
  std::swap(primary->sdl, back.sdl);
  return KELVO_DISPLAY_OK;
}

// SDL's copies are done when they return.
KELVODISPLAYRESULT CopyStatus(KELVODISPLAYSURFACE handle) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return KELVO_DISPLAY_FAILED;
  return surface->lost ? KELVO_DISPLAY_SURFACE_LOST : KELVO_DISPLAY_OK;
}

// Clears the mark and leaves the pixels as they are, so the caller has to draw its picture again
// if it wants another. A primary brings its back buffer back with it.
KELVODISPLAYRESULT Restore(KELVODISPLAYSURFACE handle) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr) return KELVO_DISPLAY_FAILED;
  surface->lost = false;
  if (surface->backBuffer != nullptr) surface->backBuffer->lost = false;
  return KELVO_DISPLAY_OK;
}

// Gives a DC that works on the surface's own pixels, so no copy back is needed. It is remembered
// in the record for ReleaseDC to check.
KELVODISPLAYRESULT GetDC(KELVODISPLAYSURFACE handle, KELVODC* dc) {
  Surface* surface = Find(TheState().surfaces, handle);
  if (surface == nullptr || dc == nullptr) return KELVO_DISPLAY_FAILED;
  if (surface->lost) return KELVO_DISPLAY_SURFACE_LOST;
  if (surface->Busy()) return KELVO_DISPLAY_FAILED;
  SDL_Surface& s = *surface->sdl;
  // Indices show the grey ramp of the shared palette: copies between 8-bit
  // surfaces and DIB sections move indices, not colours.
  std::array<KELVOCOLOR, 256> colours{};
  // Entry i is the grey {i, i, i}, so each of the 256 indices has a colour of its own.
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    colours[static_cast<std::size_t>(i)] = {v, v, v, 0};
  }
  surface->dc = KelvoHostCreatePixelsDC(s.pixels, s.w, s.h, s.format->BitsPerPixel, s.pitch,
                                        colours.data());
  if (surface->dc == nullptr) return KELVO_DISPLAY_FAILED;
  *dc = surface->dc;
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT ReleaseDC(KELVODISPLAYSURFACE handle, KELVODC dc) {
  Surface* surface = Find(TheState().surfaces, handle);
  // The null test is needed apart from the comparison: a surface with no DC out holds null, and a
  // null dc would match it.
  if (surface == nullptr || dc == nullptr || surface->dc != dc) return KELVO_DISPLAY_FAILED;
  KelvoHostDeletePixelsDC(surface->dc);
  surface->dc = nullptr;
  return KELVO_DISPLAY_OK;
}

}  // namespace kelvo::sdl
