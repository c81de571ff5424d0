// The back-end operation table: the memory set, and the copies of the
// global-memory, WinG and DIB-section back-ends.
#include <algorithm>

#include "kelvo/platform/display.h"
#include "kelvo/surface/context.h"
#include "kelvo/surface/full_screen.h"
#include "kelvo/surface/memory_lock.h"

namespace kelvo::surface {

int32_t LockMemory(KELVO*) { return 1; }
void UnlockMemory(KELVO*) {}

namespace {

using platform::kColorOnColor;

// The source's zoom as a factor of two: 1 for half size, 2 for 1:1, 2n for n times.
int32_t ZoomTwice(const KELVO* src) { return src->zoom == 0 ? 1 : 2 * src->zoom; }
int32_t Zoomed(int32_t v, int32_t twice) { return v * twice / 2; }

KELVODC GetMemorySurfaceDC(KELVO* ctx) {
  platform::FlushDisplay();
  return ctx->dc;
}
void ReleaseMemorySurfaceDC(KELVO*) { platform::FlushDisplay(); }

int32_t MemDibToDC(KELVODC dc, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* src,
                   int32_t sx, int32_t sy) {
  const int32_t twice = ZoomTwice(src);
  if (twice == 2) {
    // Rows are stored bottom-up: the source rectangle is counted from the bottom.
    return platform::SetDibitsToDevice(dc, dx, dy, w, h, sx, src->height - sy - h, 0, src->height,
                                       src->bits, &src->header, src->colors);
  }
  return platform::StretchDibits(dc, Zoomed(dx, twice), Zoomed(dy, twice), Zoomed(w, twice),
                                 Zoomed(h, twice), sx, sy, w, h, src->bits, &src->header,
                                 src->colors);
}

int32_t WinGToDC(KELVODC dc, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* src, int32_t sx,
                 int32_t sy) {
  const int32_t twice = ZoomTwice(src);
  if (twice == 2) return Backend.wingBitBlt(dc, dx, dy, w, h, src->dc, sx, sy);
  return Backend.wingStretchBlt(dc, Zoomed(dx, twice), Zoomed(dy, twice), Zoomed(w, twice),
                                Zoomed(h, twice), src->dc, sx, sy, w, h);
}

int32_t DibSectionToDC(KELVODC dc, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* src,
                       int32_t sx, int32_t sy) {
  const int32_t twice = ZoomTwice(src);
  if (twice == 2) return platform::BitBlt(dc, dx, dy, w, h, src->dc, sx, sy);
  return platform::StretchBlt(dc, Zoomed(dx, twice), Zoomed(dy, twice), Zoomed(w, twice),
                              Zoomed(h, twice), src->dc, sx, sy, w, h);
}

// Cuts one axis of a copy to both surfaces: a cut at the start of one side
// moves the other side's start by as much. False when nothing is left.
bool ClipCopyAxis(int32_t& d, int32_t dLimit, int32_t& s, int32_t sLimit, int32_t& length) {
  const int64_t cut = std::max({int64_t{0}, -int64_t{d}, -int64_t{s}});
  const int64_t d0 = d + cut;
  const int64_t s0 = s + cut;
  const int64_t n = std::min({length - cut, dLimit - d0, sLimit - s0});
  if (n <= 0) return false;
  d = static_cast<int32_t>(d0);
  s = static_cast<int32_t>(s0);
  length = static_cast<int32_t>(n);
  return true;
}

void MemDibToSurface(KELVO* dst, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* src,
                     int32_t sx, int32_t sy) {
  if (src->zoom != 1) return;
  if (!ClipCopyAxis(dx, dst->width, sx, src->width, w)) return;
  if (!ClipCopyAxis(dy, dst->height, sy, src->height, h)) return;
  KELVOSURFACE to;
  KELVOSURFACE from;
  if (!KelvoLock(&to, dst)) return;
  if (KelvoLock(&from, src)) {
    const int32_t bpp = KelvoBytesPerPixel;
    CopyBytes(to.bits + to.topOffset + dy * to.pitch + dx * bpp, to.pitch,
              from.bits + from.topOffset + sy * from.pitch + sx * bpp, from.pitch, w * bpp, h);
    KelvoUnlock(src);
  }
  KelvoUnlock(dst);
}

// The WinG and DIB-section surfaces sit in device contexts: a copy between
// two is a copy into the destination's device context.
template <auto toDC>
void DeviceContextToSurface(KELVO* dst, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO* src,
                            int32_t sx, int32_t sy) {
  platform::SetStretchMode(dst->dc, kColorOnColor);
  toDC(dst->dc, dx, dy, w, h, src, sx, sy);
}

}  // namespace
}  // namespace kelvo::surface

extern "C" {

KELVOOPS KelvoOps = {kelvo::surface::LockMemory,           kelvo::surface::UnlockMemory,
                     kelvo::surface::GetMemorySurfaceDC,   kelvo::surface::ReleaseMemorySurfaceDC,
                     kelvo::surface::MemDibToDC,           kelvo::surface::MemDibToSurface};
uint8_t KelvoBackend = KELVO_MEMDIB;
int32_t KelvoNoPalette = 0;

}  // extern "C"

void KelvoSelectOps() {
  using namespace kelvo::surface;
  switch (KelvoBackend) {
    case KELVO_MEMDIB:
      KelvoOps.BltToDC = MemDibToDC;
      KelvoOps.BltToSurface = MemDibToSurface;
      break;
    case KELVO_WING:
      KelvoOps.BltToDC = WinGToDC;
      KelvoOps.BltToSurface = DeviceContextToSurface<WinGToDC>;
      break;
    case KELVO_DIBSECTION:
      KelvoOps.BltToDC = DibSectionToDC;
      KelvoOps.BltToSurface = DeviceContextToSurface<DibSectionToDC>;
      break;
    case KELVO_DIRECTDRAW:
      KelvoOps = DisplayDeviceOps;
      return;
    default:
      // An unknown back-end has no copies of its own: it keeps the ones it
      // had and addresses memory like the global-memory back-end.
      break;
  }
  KelvoOps.Lock = LockMemory;
  KelvoOps.Unlock = UnlockMemory;
  KelvoOps.GetSurfaceDC = GetMemorySurfaceDC;
  KelvoOps.ReleaseSurfaceDC = ReleaseMemorySurfaceDC;
}
