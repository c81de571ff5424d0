// Filling rows, rectangles and whole surfaces with one pixel value, and
// copying rectangles between locked surfaces.
#include <algorithm>
#include <cstring>

#include "kelvo/draw/device_fast_paths.h"
#include "kelvo/core/notice.h"
#include "kelvo/kelvo.h"

namespace {

// The rectangle cut by a clip rectangle; false when nothing is left.
bool Intersect(const KELVORECT& a, const KELVORECT& b, KELVORECT* out) {
  *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  // Edges are half-open, so rectangles that only touch share nothing: 0 to 10 against 10 to 20
  // gives left 10, right 10, and false. The output is written even then.
  return out->left < out->right && out->top < out->bottom;
}

uint8_t* PixelAt(uint8_t* bits, int32_t topOffset, int32_t pitch, int32_t x, int32_t y,
                 int32_t bytesPerPixel) {
  // The row offset is widened before multiplying so that a large surface cannot overflow 32 bits.
  // With pitch 640 and 2-byte pixels, x 3 on row 2 lies 1286 bytes past the top row.
  return bits + topOffset + static_cast<std::ptrdiff_t>(y) * pitch +
         static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
}

}  // namespace

extern "C" {

void FillBytes(uint8_t* dst, int32_t step, int32_t bytes, int32_t rows, uint8_t value) {
  // A negative count would turn into a huge size in the cast below.
  if (bytes <= 0) return;
  for (int32_t r = 0; r < rows; ++r, dst += step) std::memset(dst, value, static_cast<std::size_t>(bytes));
}

void FillPixels(uint8_t* dst, int32_t step, int32_t pixels, int32_t rows, uint32_t value,
                int32_t bytesPerPixel) {
  // One-byte pixels are refused here; callers send those to FillBytes.
  if (pixels <= 0 || bytesPerPixel < 2 || bytesPerPixel > 4) return;
  // The value's bytes in memory order: its low two bytes, then its third.
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  for (int32_t r = 0; r < rows; ++r, dst += step) {
    // Copying bytes needs no alignment and suits 3-byte pixels: 0x112233 is stored as 33 22 11.
    for (int32_t x = 0; x < pixels; ++x) std::memcpy(dst + x * bytesPerPixel, bytes, static_cast<std::size_t>(bytesPerPixel));
  }
}

uint32_t KelvoPixelValue(KELVO* ctx, uint8_t index) {
  KelvoColorMap* map = ctx->colorMap;
  if (KelvoBytesPerPixel == 1 || map == nullptr) return index;
  // A map in state 0 is built for all 256 indices before its first lookup.
  if (map->state == 0) KelvoBuildColorMap(map, 0, 256, ctx->colors);
  return KelvoBytesPerPixel == 2 ? map->value16[index] : map->value32[index];
}

void KelvoClear(KELVO* ctx, uint8_t index) {
  kelvo::NoticeIfNotInitialised("KelvoClear", ctx);
  // The whole surface is filled; the context's clip plays no part.
  if (kelvo::draw::FillOnDevice(ctx, KELVORECT{0, 0, ctx->width, ctx->height}, index)) return;
  if (!KelvoOps.Lock(ctx)) return;
  // The pixel pointer is read only under the lock, and a null one still reaches the unlock.
  if (ctx->bits != nullptr) {
    if (ctx->width == ctx->stride) {
      std::memset(ctx->bits, index, static_cast<std::size_t>(ctx->width) * ctx->height);
    } else {
      FillBytes(ctx->bits, ctx->stride, ctx->width * KelvoBytesPerPixel, ctx->height, index);
    }
  }
  KelvoOps.Unlock(ctx);
}

int32_t KelvoFillRect(KELVO* ctx, const KELVORECT* rect, uint8_t index) {
  kelvo::NoticeIfNotInitialised("KelvoFillRect", ctx);
  // The application may set a clip rectangle that reaches past the surface.
  KELVORECT clipped;
  KELVORECT area;
  // With a clip of -10 to 700 on a surface 640 wide, a rectangle from 600 to 690 is cut to 600 to
  // 640.
  if (rect == nullptr || !Intersect(*rect, ctx->clip, &clipped) ||
      !Intersect(clipped, KELVORECT{0, 0, ctx->width, ctx->height}, &area)) {
    return 0;
  }
  // The device is tried before locking and gets the rectangle already cut.
  if (kelvo::draw::FillOnDevice(ctx, area, index)) return 1;
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, ctx)) return 0;
  const int32_t bpp = KelvoBytesPerPixel;
  uint8_t* at = PixelAt(surface.bits, surface.topOffset, surface.pitch, area.left, area.top, bpp);
  if (bpp == 1) {
    FillBytes(at, surface.pitch, area.right - area.left, area.bottom - area.top, index);
  } else {
    FillPixels(at, surface.pitch, area.right - area.left, area.bottom - area.top,
               KelvoPixelValue(ctx, index), bpp);
  }
  KelvoUnlock(ctx);
  return 1;
}

// Takes a finished pixel value, not a colour index, and does no locking. The surface's clip is the
// only bound applied, so it must lie within the pixels.
int32_t SurfaceFillRect(KELVOSURFACE* surface, const KELVORECT* rect, uint32_t value) {
  KELVORECT area;
  if (rect == nullptr || !Intersect(*rect, surface->clip, &area)) return 0;
  const int32_t bpp = surface->bytesPerPixel;
  uint8_t* at = PixelAt(surface->bits, surface->topOffset, surface->pitch, area.left, area.top, bpp);
  if (bpp == 1) {
    FillBytes(at, surface->pitch, area.right - area.left, area.bottom - area.top,
              static_cast<uint8_t>(value));
  } else {
    FillPixels(at, surface->pitch, area.right - area.left, area.bottom - area.top, value, bpp);
  }
  return 1;
}

// Positions are in pixels but the row length is in bytes: 10 two-byte pixels need 20. Nothing is
// clipped here, so the caller must pass an area inside both surfaces.
void SurfaceCopyRect(KELVOSURFACE* dst, int32_t dx, int32_t dy, int32_t bytes, int32_t rows,
                     const KELVOSURFACE* src, int32_t sx, int32_t sy) {
  CopyBytes(PixelAt(dst->bits, dst->topOffset, dst->pitch, dx, dy, dst->bytesPerPixel), dst->pitch,
            PixelAt(src->bits, src->topOffset, src->pitch, sx, sy, src->bytesPerPixel), src->pitch,
            bytes, rows);
}

}  // extern "C"
