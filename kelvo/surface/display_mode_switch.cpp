// Switching the display to a full-screen mode: the mode, the primary
// surface, and every context moved onto a display surface.
#include "kelvo/platform/display.h"
#include "kelvo/platform/window.h"
#include "kelvo/surface/context.h"
#include "kelvo/surface/full_screen.h"

using kelvo::platform::DisplayResult;

namespace {

// Takes the display into full screen in three nested steps: set the mode, create the primary
// surface, then give the contexts surfaces and switch the back-end. The back-end changes only once
// every context with a picture has a surface, so a failure before that leaves the previous one
// selected. KelvoCreatePrimary then releases what was made and restores the mode.
// KelvoScreenContext is set last, after everything has succeeded.
constexpr int32_t kAnyMemory = KSM_SYSMEM | KSM_VIDMEM;

// Undoes a switch that failed once the contexts were on their display
// surfaces: each is back on its DIB section and no surface stays.
void BackTo(uint8_t windowedBackend) {
  KelvoReleaseSurfaces();
  KelvoBackend = windowedBackend;
  KelvoSelectOps();
  kelvo::surface::UpdateEveryContext();
}

}  // namespace

int32_t KelvoSetDisplayMode(KELVO* ctx, int32_t index, int32_t zoom, int32_t flags) {
  kelvo::platform::Window* window = kelvo::platform::WindowOf(ctx->window);
  if (window != nullptr && !window->IsVisible()) window->Show(true);
  const KELVOMODE& mode = KelvoModes[index];
  const kelvo::platform::DisplayMode wanted{mode.width, mode.height,
                                            static_cast<int>(mode.bitsPerPixel)};
  if (kelvo::surface::DisplayOps()->setMode(KelvoDirectDraw, &wanted) != KELVO_DISPLAY_OK) return 0;
  ctx->zoom = zoom;
  if (window != nullptr) {
    if ((flags & KSM_CLIPPER) == 0) window->Validate();
    window->Update();
  }
  kelvo::platform::FlushDisplay();
  if (!KelvoCreatePrimary(ctx, mode.width, mode.height, flags)) return 0;
  KelvoScreenContext = ctx;
  KelvoScreenFlags = static_cast<uint16_t>(flags);
  if (window != nullptr) {
    const KELVORECT confinement{0, 0, ctx->width, ctx->height};
    window->ConfineCursor(&confinement);
  }
  return 1;
}

int32_t KelvoCreatePrimary(KELVO* ctx, int32_t modeWidth, int32_t modeHeight, int32_t flags) {
  const auto* ops = kelvo::surface::DisplayOps();
  KelvoBackBuffer = nullptr;
  KelvoPrimary = nullptr;
  if ((flags & KSM_FLIP) != 0) {
    if (ops->createPrimary(KelvoDirectDraw, 1, &KelvoPrimary) == KELVO_DISPLAY_OK) {
      flags &= ~kAnyMemory;
    } else {
      KelvoPrimary = nullptr;
      flags &= ~KSM_FLIP;
    }
  } else if ((flags & kAnyMemory) == 0) {
    flags |= kAnyMemory;
  }
  if ((flags & kAnyMemory) != 0 &&
      ops->createPrimary(KelvoDirectDraw, 0, &KelvoPrimary) != KELVO_DISPLAY_OK) {
    KelvoPrimary = nullptr;
  }
  if (KelvoPrimary != nullptr) {
    if ((flags & KSM_FLIP) != 0 &&
        ops->attachedBackBuffer(KelvoPrimary, &KelvoBackBuffer) != KELVO_DISPLAY_OK) {
      KelvoBackBuffer = nullptr;
    }
    if (KelvoSwitchToDirectDraw(ctx, modeWidth, modeHeight, flags)) return 1;
    KelvoReleaseSurfaces();
  }
  ops->restoreMode(KelvoDirectDraw);
  return 0;
}

int32_t KelvoSwitchToDirectDraw(KELVO* ctx, int32_t modeWidth, int32_t modeHeight, int32_t flags) {
  using namespace kelvo::surface;
  const auto* ops = DisplayOps();
  const uint8_t windowedBackend = KelvoBackend;
  const bool flipping = (flags & KSM_FLIP) != 0 && KelvoBackBuffer != nullptr;
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    KelvoContextEntry& entry = KelvoContexts[i];
    KELVO* c = entry.context;
    if (c == nullptr) continue;
    entry.inVideoMemory = 1;
    c->ddSurface = nullptr;
    c->ddPalette = nullptr;
    // A backup of an earlier full-screen session would be put back into the wrong surface.
    KelvoBackupRestore(c, &entry.backup, 1);
    if (c->width == 0) {
      entry.inVideoMemory = 0;
    } else if (c == ctx && flipping) {
      c->ddSurface = KelvoBackBuffer;
      // While the screen flips, the other contexts (and this one, without a
      // back buffer) take whatever memory there is.
    } else if (!KelvoCreateSurface(c, (flags & KSM_FLIP) != 0 ? flags | kAnyMemory : flags)) {
      KelvoReleaseSurfaces();
      return 0;
    }
  }
  KelvoBackend = KELVO_DIRECTDRAW;
  KelvoSelectOps();
  UpdateEveryContext();
  if (KelvoBytesPerPixel == 1) {
    KelvoBuildLogPalette(ctx->colors, 1);
    if (ops->createPalette(KelvoDirectDraw, KelvoLogPalette.entries, &ctx->ddPalette) ==
        KELVO_DISPLAY_OK) {
      ops->setPalette(KelvoPrimary, ctx->ddPalette);
    } else {
      ctx->ddPalette = nullptr;
    }
  }
  if ((flags & KSM_CLIPPER) != 0) {
    KELVODISPLAYCLIPPER clipper = nullptr;
    if (ops->createClipper(KelvoDirectDraw, ctx->window, &clipper) == KELVO_DISPLAY_OK) {
      ops->setClipper(KelvoPrimary, clipper);
      ops->releaseClipper(clipper);
    }
  }
  KelvoFillScreen(modeWidth, modeHeight, KelvoBytesPerPixel == 1);
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    KELVO* c = KelvoContexts[i].context;
    // A surface left without its picture, or with its device context still
    // out, would lose the picture on the leave or refuse every lock.
    if (c != nullptr && c->ddSurface != nullptr && !CopyDibToDisplaySurface(c)) {
      BackTo(windowedBackend);
      return 0;
    }
  }
  if (kelvo::platform::Window* window = kelvo::platform::WindowOf(ctx->window)) {
    window->Invalidate();
  }
  return 1;
}
