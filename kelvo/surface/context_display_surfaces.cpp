// The contexts' display surfaces in full-screen mode: making them, filling
// the screen, copying between them and the DIB sections, releasing them.
#include <algorithm>

#include "kelvo/platform/display.h"
#include "kelvo/surface/full_screen.h"

using kelvo::platform::DisplayMemory;
using kelvo::platform::DisplayResult;

namespace kelvo::surface {

// The result points into the registry table, which KelvoRegister and KelvoUnregister may move or
// free, so it must not be kept across either. Free entries hold a null context, so the argument
// must not be null.
KelvoContextEntry* EntryOf(const KELVO* ctx) {
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    if (KelvoContexts[i].context == ctx) return &KelvoContexts[i];
  }
  return nullptr;
}

namespace {

// Copies the context's picture between its DIB section and its display
// surface through the surface's device context.
bool CopyThroughSurfaceDC(KELVO* ctx, bool toSurface) {
  KELVODC surfaceDC = nullptr;
  // The DIB section's device context is tested first, so that no surface device context is taken
  // that would then need releasing.
  if (ctx->dibDC == nullptr || WaitingGetDC(ctx->ddSurface, &surfaceDC) != KELVO_DISPLAY_OK) {
    return false;
  }
  if (toSurface) {
    platform::BitBlt(surfaceDC, 0, 0, ctx->width, ctx->height, ctx->dibDC, 0, 0);
  } else {
    platform::BitBlt(ctx->dibDC, 0, 0, ctx->width, ctx->height, surfaceDC, 0, 0);
  }
  return DisplayOps()->releaseDC(ctx->ddSurface, surfaceDC) == KELVO_DISPLAY_OK;
}

}  // namespace

bool CopyDibToDisplaySurface(KELVO* ctx) { return CopyThroughSurfaceDC(ctx, true); }
bool CopyDisplaySurfaceToDib(KELVO* ctx) { return CopyThroughSurfaceDC(ctx, false); }

// The video memory mark is set beforehand because KelvoCreateSurface only ever clears it, when it
// has to do without video memory. Afterwards it tells where the surface ended up.
bool MakeDisplaySurface(KELVO* ctx) {
  if (KelvoContextEntry* entry = EntryOf(ctx)) entry->inVideoMemory = 1;
  return KelvoCreateSurface(ctx, KSM_VIDMEM | KSM_SYSMEM) != 0;
}

// Expects the new size in the context already. The old surface is set aside until its picture has
// been copied to the new one; if either step fails, it is put back together with its video memory
// mark, and the result is false. A context without a surface has nothing to resize and counts as
// success.
bool ResizeDisplaySurface(KELVO* ctx, int32_t oldWidth, int32_t oldHeight) {
  KELVODISPLAYSURFACE old = ctx->ddSurface;
  if (old == nullptr) return true;
  KelvoContextEntry* entry = EntryOf(ctx);
  const int32_t wasInVideoMemory = entry != nullptr ? entry->inVideoMemory : 0;
  const auto keepOld = [&] {
    ctx->ddSurface = old;
    if (entry != nullptr) entry->inVideoMemory = wasInVideoMemory;
    return false;
  };
  if (!MakeDisplaySurface(ctx)) return keepOld();
  // Only the area both sizes share is copied: going from 320x200 to 640x100 copies 320x100.
  const KELVORECT common{0, 0, std::min(oldWidth, ctx->width), std::min(oldHeight, ctx->height)};
  if (WaitingCopy(ctx->ddSurface, common, old, common, KELVO_DISPLAY_COPY_PLAIN) !=
      KELVO_DISPLAY_OK) {
    // A blank surface would be copied back over the picture on the leave.
    DisplayOps()->releaseSurface(ctx->ddSurface);
    return keepOld();
  }
  DisplayOps()->releaseSurface(old);
  return true;
}

// Takes one context off the display device. The screen context ends full-screen mode as a whole;
// another context gives up only its own surface and goes back to its DIB section.
void LeaveDisplayDevice(KELVO* ctx) {
  if (ctx == KelvoScreenContext) {
    KelvoScreenMode(ctx, 0);
    return;
  }
  if (KelvoBackend != KELVO_DIRECTDRAW) return;
  KelvoOps.ReleaseSurfaceDC(ctx);
  if (ctx->lockCount > 0) {
    // Nested locks are cut down to one, so that the single Unlock below counts as the last.
    ctx->lockCount = 1;
    KelvoOps.Unlock(ctx);
  }
  // The back buffer is not this context's to release; it goes when KelvoReleaseSurfaces releases
  // the primary surface.
  if (ctx->ddSurface != nullptr && ctx->ddSurface != KelvoBackBuffer) {
    DisplayOps()->releaseSurface(ctx->ddSurface);
  }
  ctx->ddSurface = nullptr;
  // KelvoEnd relies on these two: it frees the bitmap and device context only through bits and dc.
  ctx->bits = ctx->dibBits;
  ctx->dc = ctx->dibDC;
}

}  // namespace kelvo::surface

// Tries the kinds of memory named in flags, video memory first, and returns 1 with the surface in
// the context or 0 with it null. With KSM_VIDMEM alone there is no second attempt.
int32_t KelvoCreateSurface(KELVO* c, int32_t flags) {
  using namespace kelvo::surface;
  const auto* ops = DisplayOps();
  KelvoContextEntry* entry = EntryOf(c);
  if ((flags & KSM_VIDMEM) != 0 &&
      ops->createSurface(KelvoDirectDraw, c->width, c->height, KELVO_DISPLAY_VIDEO_MEMORY,
                         &c->ddSurface) == KELVO_DISPLAY_OK) {
    return 1;
  }
  c->ddSurface = nullptr;
  if (entry != nullptr) entry->inVideoMemory = 0;
  if ((flags & KSM_SYSMEM) == 0) return 0;
  if (ops->createSurface(KelvoDirectDraw, c->width, c->height, KELVO_DISPLAY_SYSTEM_MEMORY,
                         &c->ddSurface) == KELVO_DISPLAY_OK) {
    return 1;
  }
  c->ddSurface = nullptr;
  return 0;
}

void KelvoFillScreen(int32_t width, int32_t height, int32_t paletteMode) {
  uint32_t colour = 0;
  // In a palette mode a pixel is an index, so black has to be looked up: if entry 0 is white and
  // entry 1 black, the fill uses 1. Without a black entry it stays 0.
  if (paletteMode) {
    for (uint32_t i = 0; i < 256; ++i) {
      const KELVOPALETTEENTRY& e = KelvoLogPalette.entries[i];
      if (e.red == 0 && e.green == 0 && e.blue == 0) {
        colour = i;
        break;
      }
    }
  }
  const KELVORECT screen{0, 0, width, height};
  if (KelvoPrimary != nullptr) kelvo::surface::WaitingFill(KelvoPrimary, screen, colour);
  if (KelvoBackBuffer != nullptr) kelvo::surface::WaitingFill(KelvoBackBuffer, screen, colour);
}

// Leaves the contexts registered but without display surfaces or palettes. Pictures still wanted
// must be saved first with KelvoCopyBackToDIB, which skips contexts whose surface is null.
void KelvoReleaseSurfaces() {
  const auto* ops = kelvo::surface::DisplayOps();
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    KELVO* c = KelvoContexts[i].context;
    if (c == nullptr) continue;
    if (c->ddSurface != nullptr && c->ddSurface != KelvoBackBuffer) ops->releaseSurface(c->ddSurface);
    c->ddSurface = nullptr;
    if (c->ddPalette != nullptr) ops->releasePalette(c->ddPalette);
    c->ddPalette = nullptr;
    // A lock held on a released surface must not make the next one look locked.
    c->lockCount = 0;
  }
  if (KelvoPrimary != nullptr) ops->releaseSurface(KelvoPrimary);
  KelvoPrimary = nullptr;
  KelvoBackBuffer = nullptr;
}

void KelvoCopyBackToDIB() {
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    KELVO* c = KelvoContexts[i].context;
    if (c != nullptr && c->ddSurface != nullptr) kelvo::surface::CopyDisplaySurfaceToDib(c);
  }
}
