// KelvoScreenMode: entering full-screen mode on the display device and
// leaving it, and rebuilding every surface around a display change.
#include <cstdio>

#include "kelvo/core/report.h"
#include "kelvo/platform/window.h"
#include "kelvo/surface/context.h"
#include "kelvo/surface/full_screen.h"

extern "C" {

// Full-screen state is shared by the whole process, and one context at a time holds it through
// KelvoScreenContext. KelvoScreenMode enters by preparing the device, choosing a mode and setting
// it; it leaves by moving every context back to DIB sections before the display surfaces go.
// KelvoRebuildAll wraps a resize of all contexts in such a leave and a fresh entry.
KELVODISPLAYSURFACE KelvoPrimary = nullptr;
KELVODISPLAYSURFACE KelvoBackBuffer = nullptr;
KELVO* KelvoScreenContext = nullptr;
uint16_t KelvoScreenFlags = 0;

}  // extern "C"

namespace kelvo::surface {

void UpdateEveryContext() {
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    if (KelvoContexts[i].context != nullptr) KelvoUpdateFields(KelvoContexts[i].context);
  }
}

namespace {

// Whatever failed before, every context ends with its DIB section and the
// back-end points at no released surface.
void Leave(KELVO* ctx, int32_t flags, int32_t viewWidth, int32_t viewHeight) {
  // The picture is copied first, while the display surface that holds it still exists.
  KelvoCopyBackToDIB();
  const auto* ops = DisplayOps();
  // With KSM_KEEPMODE the display mode and device outlive the leave, so the palette and screen are
  // left alone too.
  if ((flags & KSM_KEEPMODE) == 0) {
    if (ctx->ddPalette != nullptr && ops != nullptr) {
      ops->paletteEntries(ctx->ddPalette, 0, 256, KelvoLogPalette.entries);
    }
    KelvoFillScreen(viewWidth, viewHeight, ctx->ddPalette != nullptr);
  }
  for (uint32_t i = 0; i < PatCount; ++i) PatReleaseSurface(static_cast<int32_t>(i));
  // The back-end changes before the contexts are updated, and both come before
  // KelvoReleaseSurfaces, so no context still refers to a surface being released.
  KelvoBackend = KELVO_DIBSECTION;
  KelvoSelectOps();
  UpdateEveryContext();
  if (KelvoBytesPerPixel >= 3) KelvoSetPixelMasks(0xFF0000, 0xFF00, 0xFF);
  // DIB sections hold 16-bit pixels as 5-5-5, so masks taken from a 5-6-5 display must not survive
  // the leave.
  if (KelvoBytesPerPixel == 2) KelvoSetPixelMasks(0x7C00, 0x3E0, 0x1F);
  if (KelvoBackBuffer != nullptr && ops != nullptr) ops->flipToDesktop(KelvoDirectDraw);
  KelvoReleaseSurfaces();
  if ((flags & KSM_KEEPMODE) == 0) {
    if (ops != nullptr) ops->restoreMode(KelvoDirectDraw);
    KelvoReleaseDirectDraw(ctx);
  }
  KelvoScreenContext = nullptr;
  if (platform::Window* window = platform::WindowOf(ctx->window)) window->ConfineCursor(nullptr);
}

// Makes the device when there is none, and lists its modes once.
void PrepareDevice(KELVO* ctx, bool query) {
  bool madeNow = false;
  if (Backend.directDrawCreate != nullptr && KelvoDirectDraw == nullptr) {
    const auto create =
        reinterpret_cast<platform::DisplayDeviceCreateFunction>(Backend.directDrawCreate);
    KELVODISPLAYDEVICE device = nullptr;
    if (create(&device) == KELVO_DISPLAY_OK) {
      KelvoDirectDraw = device;
      if (device->operations->setExclusive(device, ctx->window) != KELVO_DISPLAY_OK) {
        KelvoReleaseDirectDraw(ctx);
      } else {
        madeNow = true;
      }
    }
  }
  if (KelvoDirectDraw != nullptr) {
    KelvoFillModes();
    // A query needs just the mode list, so a device made for it is given back; one that existed
    // before stays.
    if (query && madeNow) KelvoReleaseDirectDraw(ctx);
  }
}

}  // namespace
}  // namespace kelvo::surface

extern "C" {

// Returns 1 on success, and for a query whether a fitting mode exists. A leave for a context that
// is not full screen also gives 1.
int32_t KelvoScreenMode(KELVO* ctx, int32_t flags) {
  using namespace kelvo::surface;
  const int32_t low = flags & 0xFFFF;
  if (!IsInitialised(ctx)) {
    char subject[48];
    std::snprintf(subject, sizeof subject, "KelvoScreenMode(%d)", low);
    return kelvo::Fail(KELVO_ERR_NOT_INITIALISED, subject, 0);
  }
  if (ctx->window == nullptr) {
    if (low != 0) KelvoError(KELVO_ERR_INVALID_HANDLE, "KelvoInitExでhwndが指定されていません");
    return 0;
  }
  const int32_t vw = ctx->viewWidth != 0 ? ctx->viewWidth : ctx->width;
  const int32_t vh = ctx->viewHeight != 0 ? ctx->viewHeight : ctx->height;
  const bool query = (low & KSM_QUERY) != 0;
  const bool entering = (low & KSM_FULLSCREEN) != 0;
  // A leave for a context that is not full screen changes nothing: the
  // palette stays off while another context is full screen.
  const bool idleLeave = !entering && ctx != KelvoScreenContext;
  if (KelvoBytesPerPixel == 1 && !query && !idleLeave) KelvoNoPalette = 0;
  if (KelvoBytesPerPixel != 1) KelvoNoPalette = 1;

  if (!entering) {
    if (query) return 1;
    if (ctx == KelvoScreenContext) Leave(ctx, low, vw, vh);
    return 1;
  }

  if (KelvoScreenContext != nullptr) {
    if (!query) {
      // Leave clears KelvoScreenContext, so the repeated call takes the other branch and prepares
      // the device.
      KelvoScreenMode(KelvoScreenContext, 0);
      return KelvoScreenMode(ctx, flags);
    }
  } else if (!query || KelvoModeCount == 0) {
    PrepareDevice(ctx, query);
  }
  // KelvoChooseMode gets the zoom by address, so the value passed to KelvoSetDisplayMode may
  // differ from the context's own. The depth is in bits: 2 bytes per pixel ask for 16.
  int32_t zoom = (low & KSM_FLIP) != 0 ? 1 : ctx->zoom;
  const int32_t index = KelvoChooseMode(static_cast<uint32_t>(vw), static_cast<uint32_t>(vh),
                                        static_cast<uint32_t>(8 * KelvoBytesPerPixel), &zoom,
                                        (low & KSM_EXACT) != 0);
  if (query) return index >= 0 ? 1 : 0;
  if (KelvoDirectDraw == nullptr) {
    KelvoPrimary = nullptr;
    KelvoBackBuffer = nullptr;
    KelvoSelectOps();
    UpdateEveryContext();
    return 0;
  }
  KelvoNoPalette = 1;
  if (index >= 0 && KelvoSetDisplayMode(ctx, index, zoom, low)) {
    kelvo::platform::DisplayPixelFormat format{};
    // The masks follow the real display; if the format can't be read they stay as they were and
    // the entry still counts as done.
    if (DisplayOps()->pixelFormat(KelvoPrimary, &format) == KELVO_DISPLAY_OK) {
      KelvoSetPixelMasks(format.redMask, format.greenMask, format.blueMask);
    }
    return 1;
  }
  // A failed entry turns the palette back on for 8-bit pixels, undoing the setting made just
  // before the attempt.
  if (KelvoBytesPerPixel == 1) KelvoNoPalette = 0;
  KelvoReleaseDirectDraw(ctx);
  return 0;
}

KELVO* KelvoGetScreenContext(void) { return KelvoScreenContext; }

void KelvoRebuildAll(void) {
  KELVO* screen = KelvoScreenContext;
  const int32_t flags = KelvoScreenFlags;
  // Leaving first puts the back-end on DIB sections, where KelvoSize with 0 by 0 remakes the
  // surface at its present size; on another back-end it returns early if the bit depth is
  // unchanged.
  if (screen != nullptr) KelvoScreenMode(screen, KSM_KEEPMODE);
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    if (KELVO* c = KelvoContexts[i].context) KelvoSize(c, 0, 0, KELVO_NO_PATTERN, nullptr);
  }
  if (screen != nullptr) KelvoScreenMode(screen, flags);
}

}  // extern "C"
