// The display modes the device offers, and the choice of one for a view.
#include <cstdint>

#include "kelvo/surface/full_screen.h"

extern "C" {

KELVOMODE KelvoModes[KELVO_MAX_MODES];
int32_t KelvoModeCount = 0;

}  // extern "C"

namespace {

// Every mode is reported; those beyond the table's end are left out.
void KelvoModeCallback(void*, const kelvo::platform::DisplayMode* mode) {
  if (KelvoModeCount >= KELVO_MAX_MODES) return;
  KelvoModes[KelvoModeCount++] = {static_cast<uint16_t>(mode->width),
                                  static_cast<uint16_t>(mode->height),
                                  static_cast<uint32_t>(mode->bitsPerPixel)};
}

uint64_t Area(const KELVOMODE& mode) { return uint64_t{mode.width} * mode.height; }

}  // namespace

void KelvoFillModes() {
  if (KelvoModeCount != 0 || KelvoDirectDraw == nullptr) return;
  KelvoDirectDraw->operations->listModes(KelvoDirectDraw, KelvoModeCallback, nullptr);
}

int32_t KelvoChooseMode(uint32_t w, uint32_t h, uint32_t bits, int32_t* zoom, int32_t exact) {
  int32_t holder = -1;
  for (int32_t i = 0; i < KelvoModeCount; ++i) {
    const KELVOMODE& mode = KelvoModes[i];
    if (mode.bitsPerPixel != bits) continue;
    if (mode.width == w && mode.height == h) {
      *zoom = 1;
      return i;
    }
    if (!exact && mode.width >= w && mode.height >= h &&
        (holder < 0 || Area(mode) < Area(KelvoModes[holder]))) {
      holder = i;
    }
  }
  if (*zoom == 1) return holder;
  // A zoomed view: the mode that fits the view at that zoom, and not much more.
  const uint64_t wantedW = *zoom == 0 ? w / 2 : uint64_t{w} * static_cast<uint32_t>(*zoom);
  const uint64_t wantedH = *zoom == 0 ? h / 2 : uint64_t{h} * static_cast<uint32_t>(*zoom);
  const uint64_t limit = 2 * wantedW * wantedH;
  int32_t chosen = -1;
  for (int32_t i = 0; i < KelvoModeCount; ++i) {
    const KELVOMODE& mode = KelvoModes[i];
    if (mode.bitsPerPixel != bits || mode.width < wantedW || mode.height < wantedH) continue;
    if (mode.width == wantedW && mode.height == wantedH) return i;
    if (!exact && Area(mode) < limit && (chosen < 0 || Area(mode) < Area(KelvoModes[chosen]))) {
      chosen = i;
    }
  }
  return chosen;
}
