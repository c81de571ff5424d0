// The operation set of contexts on display-device surfaces: counted locks
// that restore lost surfaces, device contexts, and copies to the screen
// (a page flip where it can be) and between surfaces.
#include <algorithm>
#include <cstdint>

#include "kelvo/surface/full_screen.h"

namespace kelvo::surface {
namespace {

using platform::DisplayResult;

// Bounds the retries in LockDisplay: at most two restores, so three lock attempts in all.
constexpr int kRestoreRounds = 2;

// Locks are counted: the first takes the device's lock, and nested ones reuse the bits and pitch
// it left in the context. A failed lock leaves the count at 0, so it needs no unlock.
int32_t LockDisplay(KELVO* ctx) {
  if (ctx->lockCount != 0) {
    ++ctx->lockCount;
    return 1;
  }
  const auto* ops = DisplayOps();
  if (ctx->ddSurface == nullptr || ops == nullptr) return 0;
  platform::DisplayLockedPixels locked{};
  DisplayResult result = WaitingLock(ctx->ddSurface, &locked);
  for (int round = 0; result == KELVO_DISPLAY_SURFACE_LOST && round < kRestoreRounds; ++round) {
    // When either restore fails, the result is still "surface lost", so the check after the loop
    // reports the failed lock.
    if (KelvoPrimary != nullptr && ops->restore(KelvoPrimary) != KELVO_DISPLAY_OK) break;
    if (ops->restore(ctx->ddSurface) != KELVO_DISPLAY_OK) break;
    result = WaitingLock(ctx->ddSurface, &locked);
  }
  if (result != KELVO_DISPLAY_OK) {
    ctx->bits = nullptr;
    return 0;
  }
  ctx->topOffset = 0;
  ctx->bits = locked.pixels;
  ctx->stride = ctx->pitch = static_cast<int32_t>(locked.pitch);
  ++ctx->lockCount;
  return 1;
}

// The device is unlocked by the outermost unlock; one without a lock is ignored. Bits and pitch
// are cleared because they hold only during the device's lock.
void UnlockDisplay(KELVO* ctx) {
  if (ctx->lockCount <= 0) return;
  if (--ctx->lockCount != 0) return;
  if (const auto* ops = DisplayOps(); ops != nullptr && ctx->ddSurface != nullptr) {
    ops->unlock(ctx->ddSurface);
  }
  ctx->bits = nullptr;
  ctx->stride = ctx->pitch = 0;
}

// The device context is kept in the context and handed out again without counting, so a single
// release gives it back.
KELVODC GetDisplaySurfaceDC(KELVO* ctx) {
  if (ctx->dc != nullptr) return ctx->dc;
  KELVODC dc = nullptr;
  if (ctx->ddSurface != nullptr && DisplayOps() != nullptr &&
      WaitingGetDC(ctx->ddSurface, &dc) == KELVO_DISPLAY_OK) {
    ctx->dc = dc;
    return dc;
  }
  ctx->dc = nullptr;
  return nullptr;
}

void ReleaseDisplaySurfaceDC(KELVO* ctx) {
  if (ctx->dc == nullptr || ctx->ddSurface == nullptr) return;
  if (const auto* ops = DisplayOps()) ops->releaseDC(ctx->ddSurface, ctx->dc);
  ctx->dc = nullptr;
}

// The source rectangle cut to the source surface, and the destination that
// goes with it (scaled by the source's zoom); false when nothing is left.
bool PlaceCopy(const KELVO* src, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
               int32_t sy, KELVORECT* to, KELVORECT* from) {
  // Summed in 64 bits, so that a large sx + w cannot overflow before it is cut.
  const int64_t right = std::min<int64_t>(int64_t{sx} + w, src->width);
  const int64_t bottom = std::min<int64_t>(int64_t{sy} + h, src->height);
  int64_t left = sx;
  int64_t top = sy;
  int64_t x = dx;
  int64_t y = dy;
  // A cut on the left moves the destination along: sx = -5 with dx = 10 becomes left = 0 and x =
  // 15.
  if (left < 0) {
    x -= left;
    left = 0;
  }
  if (top < 0) {
    y -= top;
    top = 0;
  }
  if (left >= right || top >= bottom) return false;
  // Twice the zoom, so that half size stays whole: zoom 0 gives 1 (v / 2), zoom 3 gives 6 (3 * v).
  const int64_t twice = src->zoom == 0 ? 1 : 2 * int64_t{src->zoom};
  const auto scaled = [twice](int64_t v) { return v * twice / 2; };
  // Edges are scaled, not widths, so neighbouring copies meet: at half size x = 3, width 3 gives
  // edges 1 and 3.
  const int64_t edges[] = {scaled(x), scaled(y), scaled(x + right - left), scaled(y + bottom - top)};
  for (int64_t edge : edges) {
    if (edge < INT32_MIN || edge > INT32_MAX) return false;
  }
  *to = {static_cast<int32_t>(edges[0]), static_cast<int32_t>(edges[1]),
         static_cast<int32_t>(edges[2]), static_cast<int32_t>(edges[3])};
  *from = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
           static_cast<int32_t>(bottom)};
  return true;
}

int32_t CopyBetween(KELVODISPLAYSURFACE destination, int32_t dx, int32_t dy, int32_t w, int32_t h,
                    KELVO* src, int32_t sx, int32_t sy) {
  KELVORECT to;
  KELVORECT from;
  if (destination == nullptr || src->ddSurface == nullptr || DisplayOps() == nullptr ||
      !PlaceCopy(src, dx, dy, w, h, sx, sy, &to, &from)) {
    return 0;
  }
  return WaitingCopy(destination, to, src->ddSurface, from, KELVO_DISPLAY_COPY_PLAIN) ==
         KELVO_DISPLAY_OK;
}

// The device context is not used: the screen is the primary surface.
int32_t DisplayToScreen(KELVODC, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* src,
                        int32_t sx, int32_t sy) {
  // A flip can neither move nor scale the picture, hence the origin and 1:1 conditions; everything
  // else is copied.
  if (dx == 0 && dy == 0 && src->ddSurface != nullptr && src->ddSurface == KelvoBackBuffer &&
      src->zoom == 1) {
    return WaitingFlip(KelvoPrimary) == KELVO_DISPLAY_OK;
  }
  return CopyBetween(KelvoPrimary, dx, dy, w, h, src, sx, sy);
}

// The rectangle is cut to the source only; the destination's bounds are not checked here, and a
// failed copy goes unreported.
void DisplayToSurface(KELVO* dst, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* src,
                      int32_t sx, int32_t sy) {
  CopyBetween(dst->ddSurface, dx, dy, w, h, src, sx, sy);
}

}  // namespace

// The order must match KELVOOPS; KelvoSelectOps copies the whole table into KelvoOps.
const KELVOOPS DisplayDeviceOps = {LockDisplay,      UnlockDisplay,  GetDisplaySurfaceDC,
                                   ReleaseDisplaySurfaceDC, DisplayToScreen, DisplayToSurface};

}  // namespace kelvo::surface
