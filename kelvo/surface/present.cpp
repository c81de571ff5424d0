// Copying a context's view to a device context or into another context.
#include <algorithm>

#include "kelvo/platform/display.h"
#include "kelvo/surface/context.h"

extern "C" {

// Sends a context's view through the copies in KelvoOps, with the scroll position as the source
// origin. KelvoPresent treats the surface as endless and splits a view crossing its edges into as
// many as four copies. KelvoPresentRect and KelvoCopyRect just add the source's scroll offset and
// make one copy, without wrapping.
int32_t KelvoPresent(KELVO* ctx, KELVODC dc, int32_t x, int32_t y) {
  const int32_t W = ctx->width;
  const int32_t H = ctx->height;
  if (W <= 0 || H <= 0) return 0;
  const int32_t vw = ctx->viewWidth != 0 ? ctx->viewWidth : W;
  const int32_t vh = ctx->viewHeight != 0 ? ctx->viewHeight : H;
  int32_t sx = ctx->scrollX;
  int32_t sy = ctx->scrollY;
  kelvo::platform::SetStretchMode(dc, kelvo::platform::kColorOnColor);
  int32_t mainWidth = vw;
  int32_t mainHeight = vh;
  if (sx != 0 || sy != 0 || vw > W || vh > H) {
    // The view wraps around the surface: at most two tiles across and two down.
    while (sx < 0) sx += W;
    while (sx > W) sx -= W;
    while (sy < 0) sy += H;
    while (sy > H) sy -= H;
    // With W 640, sx 600 and vw 640, w1 is 40 and w2 is 600: the second tile starts at source
    // column 0 and lands at x + 40.
    const int32_t w1 = std::min(W - sx, vw);
    const int32_t w2 = std::min(vw - w1, W);
    const int32_t h1 = std::min(H - sy, vh);
    const int32_t h2 = std::min(vh - h1, H);
    if (w2 > 0) KelvoOps.BltToDC(dc, x + w1, y, w2, h1, ctx, 0, sy);
    if (h2 > 0) {
      KelvoOps.BltToDC(dc, x, y + h1, w1, h2, ctx, sx, 0);
      if (w2 > 0) KelvoOps.BltToDC(dc, x + w1, y + h1, w2, h2, ctx, 0, 0);
    }
    mainWidth = w1;
    mainHeight = h1;
  }
  // The result is that of the top-left tile alone; results of the wrapped tiles are dropped.
  return KelvoOps.BltToDC(dc, x, y, mainWidth, mainHeight, ctx, sx, sy);
}

int32_t KelvoPresentRect(KELVODC dc, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* ctx,
                         int32_t sx, int32_t sy) {
  kelvo::platform::SetStretchMode(dc, kelvo::platform::kColorOnColor);
  return KelvoOps.BltToDC(dc, dx, dy, w, h, ctx, sx + ctx->scrollX, sy + ctx->scrollY);
}

void KelvoCopyRect(KELVO* dst, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* src,
                   int32_t sx, int32_t sy) {
  KelvoOps.BltToSurface(dst, dx, dy, w, h, src, sx + src->scrollX, sy + src->scrollY);
}

}  // extern "C"
