// Saving a rectangle of a surface into memory and putting it back.
#include <algorithm>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"

extern "C" {

// Returns 1 when the pixels were saved, otherwise 0. A null rect takes the whole surface and
// ignores the clip; any other is cut to both, so left 10 to right 50 with clip 20 to 100 on a
// surface 40 wide saves columns 20 to 39.
int32_t KelvoBackupSave(KELVO* ctx, const KELVORECT* rect, KelvoBackup* backup) {
  KELVORECT area{0, 0, ctx->width, ctx->height};
  if (rect != nullptr) {
    // The application may set a clip rectangle that reaches past the surface.
    area = {std::max({rect->left, ctx->clip.left, 0}), std::max({rect->top, ctx->clip.top, 0}),
            std::min({rect->right, ctx->clip.right, ctx->width}),
            std::min({rect->bottom, ctx->clip.bottom, ctx->height})};
    if (area.left >= area.right || area.top >= area.bottom) return 0;
  }
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, ctx)) return 0;
  const int32_t bpp = KelvoBytesPerPixel;
  const int32_t bytes = (area.right - area.left) * bpp;
  // Rows are padded to a multiple of 4 bytes, so 10 bytes of pixels take 12. Restoring must step
  // by this size, not by the pixel bytes.
  const int32_t rowSize = (bytes + 3) & ~3;
  backup->rect = area;
  backup->rowBytes = rowSize;
  backup->bytesPerPixel = bpp;
  backup->buffer = static_cast<uint8_t*>(kelvo::platform::AllocateRecord(
      static_cast<std::size_t>(rowSize) * static_cast<std::size_t>(area.bottom - area.top)));
  if (backup->buffer == nullptr) {
    KelvoUnlock(ctx);
    return 0;
  }
  CopyBytes(backup->buffer, rowSize,
            surface.bits + surface.topOffset + area.top * surface.pitch + area.left * bpp,
            surface.pitch, bytes, area.bottom - area.top);
  KelvoUnlock(ctx);
  return 1;
}

// Bit 1 of `flags` draws the saved pixels and bit 0 frees them, so 3 does both. The result is 1
// even when nothing was left to draw.
int32_t KelvoBackupRestore(KELVO* ctx, KelvoBackup* backup, int32_t flags) {
  if (backup->buffer == nullptr) return 0;
  if ((flags & 2) != 0 && backup->bytesPerPixel == KelvoBytesPerPixel) {
    const KELVORECT& r = backup->rect;
    const int32_t left = std::max(r.left, 0);
    const int32_t top = std::max(r.top, 0);
    const int32_t right = std::min(r.right, ctx->width);
    const int32_t bottom = std::min(r.bottom, ctx->height);
    if (left < right && top < bottom) {
      KELVOSURFACE surface;
      // Leaving here skips the release below, so the backup keeps its buffer even with bit 0 set.
      if (!KelvoLock(&surface, ctx)) return 0;
      const int32_t bpp = KelvoBytesPerPixel;
      CopyBytes(surface.bits + surface.topOffset + top * surface.pitch + left * bpp, surface.pitch,
                backup->buffer, backup->rowBytes, (right - left) * bpp, bottom - top);
      KelvoUnlock(ctx);
    }
  }
  if ((flags & 1) != 0) {
    kelvo::platform::FreeRecord(backup->buffer);
    // Null marks the backup as spent: a later restore returns 0 at the top.
    backup->buffer = nullptr;
  }
  return 1;
}

}  // extern "C"
