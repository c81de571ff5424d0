// The display device the library holds: adopting one, releasing it, and
// device calls that wait while the device is still drawing.
#include "kelvo/platform/display_device.h"

#include "kelvo/surface/full_screen.h"

namespace kelvo::surface {

using platform::DisplayResult;

namespace {

template <class Call>
DisplayResult Waiting(Call call) {
  DisplayResult result;
  do {
    result = call();
  } while (result == KELVO_DISPLAY_STILL_DRAWING);
  return result;
}

}  // namespace

const platform::DisplayDeviceOperations* DisplayOps() {
  return KelvoDirectDraw != nullptr ? KelvoDirectDraw->operations : nullptr;
}

DisplayResult WaitingLock(KELVODISPLAYSURFACE surface, platform::DisplayLockedPixels* locked) {
  return Waiting([&] { return DisplayOps()->lock(surface, locked); });
}

DisplayResult WaitingGetDC(KELVODISPLAYSURFACE surface, KELVODC* dc) {
  return Waiting([&] { return DisplayOps()->getDC(surface, dc); });
}

DisplayResult WaitingFill(KELVODISPLAYSURFACE surface, const KELVORECT& rect, std::uint32_t value) {
  return Waiting([&] { return DisplayOps()->fill(surface, &rect, value); });
}

DisplayResult WaitingCopy(KELVODISPLAYSURFACE destination, const KELVORECT& to,
                          KELVODISPLAYSURFACE source, const KELVORECT& from,
                          platform::DisplayCopy how) {
  return Waiting([&] { return DisplayOps()->copy(destination, &to, source, &from, how); });
}

DisplayResult WaitingCopyFast(KELVODISPLAYSURFACE destination, int x, int y,
                              KELVODISPLAYSURFACE source, const KELVORECT& from) {
  return Waiting([&] {
    return DisplayOps()->copyFast(destination, x, y, source, &from,
                                  KELVO_DISPLAY_COPY_SOURCE_KEY);
  });
}

DisplayResult WaitingFlip(KELVODISPLAYSURFACE primary) {
  return Waiting([&] { return DisplayOps()->flip(primary); });
}

}  // namespace kelvo::surface

extern "C" {

KELVODISPLAYDEVICE KelvoDirectDraw = nullptr;
int32_t KelvoExternalDirectDraw = 0;

void KelvoGetDirectDraw(KELVODISPLAYDEVICE* device, KELVODISPLAYSURFACE* primary) {
  if (device != nullptr) *device = KelvoDirectDraw;
  if (primary != nullptr) *primary = KelvoPrimary;
}

// The flag marks the device as the application's, which keeps KelvoReleaseDirectDraw from
// releasing it. Passing null clears both.
int32_t KelvoSetDirectDraw(KELVODISPLAYDEVICE device) {
  KelvoDirectDraw = device;
  KelvoExternalDirectDraw = device != nullptr ? 1 : 0;
  return 1;
}

void KelvoWaitBlt(KELVO* ctx) {
  const auto* ops = kelvo::surface::DisplayOps();
  if (ctx->ddSurface == nullptr || ops == nullptr) return;
  while (ops->copyStatus(ctx->ddSurface) == KELVO_DISPLAY_STILL_DRAWING) {
  }
}

}  // extern "C"

// Normal sharing of the screen needs no window, so the context is not used.
void KelvoReleaseDirectDraw(KELVO*) {
  if (KelvoExternalDirectDraw || KelvoDirectDraw == nullptr) return;
  // Releasing the device takes its surfaces along: no pattern may keep one.
  for (uint32_t i = 0; i < PatCount; ++i) PatReleaseSurface(static_cast<int32_t>(i));
  const auto* ops = KelvoDirectDraw->operations;
  // A device kept over a temporary leave still holds the game's mode.
  ops->restoreMode(KelvoDirectDraw);
  ops->setExclusive(KelvoDirectDraw, nullptr);
  ops->releaseDevice(KelvoDirectDraw);
  KelvoDirectDraw = nullptr;
}
