// Patterns kept as display-device surfaces, so that full-screen drawing can
// copy them with the device's colour-keyed copies.
#include <cstring>
#include <vector>

#include "kelvo/pattern/store.h"
#include "kelvo/surface/full_screen.h"
#include "kelvo/surface/palette_source.h"

using kelvo::platform::DisplayMemory;
using kelvo::platform::DisplayResult;

namespace {

// The pattern's palette as pixel values of the display's format.
const KelvoColorMap& PixelValuesOf(PATSLOT& slot, KelvoColorMap& scratch) {
  KelvoColorMap* map = slot.colorMap != nullptr ? slot.colorMap : &scratch;
  if (map == &scratch || map->state == 0) {
    KelvoBuildColorMap(map, 0, 256, kelvo::surface::PatternColors(slot));
  }
  return *map;
}

uint32_t PixelValue(const KelvoColorMap& map, int32_t index) {
  return KelvoBytesPerPixel == 2 ? map.value16[index] : map.value32[index];
}

// The master blitter draws indices, so a wider surface gets the pattern drawn
// into indices first and then each index as its pixel value; pixels the
// pattern leaves out hold the key. False, nothing drawn, without memory for
// the indices.
bool DrawAsPixelValues(KELVOSURFACE& target, const PATDRAW& request, PATSLOT& slot,
                       const KelvoColorMap& map, uint32_t keyValue) {
  const int32_t w = target.width;
  const int32_t h = target.height;
  std::vector<uint8_t> indices;
  try {
    indices.assign(static_cast<std::size_t>(w) * h,
                   static_cast<uint8_t>(slot.key >= 0 ? slot.key : 0));
  } catch (const std::bad_alloc&) {
    return false;
  }
  KELVOSURFACE scratch{w, h, indices.data(), 0, w, {0, 0, w, h}, 1};
  KelvoDrawProc(&scratch, &request);
  const int32_t bpp = target.bytesPerPixel;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = target.bits + static_cast<std::ptrdiff_t>(y) * target.pitch;
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t index = indices[static_cast<std::size_t>(y) * w + x];
      const uint32_t value = slot.key >= 0 && index == slot.key ? keyValue : PixelValue(map, index);
      std::memcpy(row + static_cast<std::ptrdiff_t>(x) * bpp, &value, bpp);
    }
  }
  return true;
}

}  // namespace

extern "C" {

int32_t PatCreateSurface(int32_t number) {
  using namespace kelvo::surface;
  PatReleaseSurface(number);
  const auto* ops = DisplayOps();
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (ops == nullptr || KelvoPrimary == nullptr || slot == nullptr) return 0;
  KELVODISPLAYSURFACE surface = nullptr;
  if (ops->createSurface(KelvoDirectDraw, slot->width, slot->visibleRows, KELVO_DISPLAY_VIDEO_MEMORY,
                         &surface) != KELVO_DISPLAY_OK &&
      (KelvoBytesPerPixel <= 1 ||
       ops->createSurface(KelvoDirectDraw, slot->width, slot->visibleRows, KELVO_DISPLAY_SYSTEM_MEMORY,
                          &surface) != KELVO_DISPLAY_OK)) {
    return 0;
  }
  KelvoColorMap scratchMap{};
  const KelvoColorMap* map = KelvoBytesPerPixel > 1 ? &PixelValuesOf(*slot, scratchMap) : nullptr;
  int64_t key = slot->key;
  if (map != nullptr && key != -1) key = PixelValue(*map, slot->key);
  if (key != -1) {
    const auto value = static_cast<uint32_t>(key);
    // Pixels the pattern leaves out must hold the key at every depth, or
    // they would be copied as colour.
    if (ops->setColourKey(surface, value) != KELVO_DISPLAY_OK ||
        WaitingFill(surface, KELVORECT{0, 0, slot->width, slot->visibleRows}, value) !=
            KELVO_DISPLAY_OK) {
      ops->releaseSurface(surface);
      return 0;
    }
  }
  kelvo::platform::DisplayLockedPixels locked{};
  if (WaitingLock(surface, &locked) != KELVO_DISPLAY_OK) {
    ops->releaseSurface(surface);
    return 0;
  }
  slot->ddSurface = surface;
  const int32_t bpp = locked.bitsPerPixel / 8 != 0 ? locked.bitsPerPixel / 8 : KelvoBytesPerPixel;
  KELVOSURFACE target{locked.width, locked.height, locked.pixels, 0,
                      static_cast<int32_t>(locked.pitch), {0, 0, locked.width, locked.height}, bpp};
  PATDRAW request{};
  request.pattern = static_cast<uint32_t>(number);
  request.x = slot->hotX;
  request.y = slot->hotY;
  bool drawn = true;
  if (bpp == 1 || map == nullptr) {
    KelvoDrawProc(&target, &request);
  } else {
    drawn = DrawAsPixelValues(target, request, *slot, *map, static_cast<uint32_t>(key));
  }
  ops->unlock(surface);
  // A surface without the pattern would make the fast path draw nothing.
  if (!drawn) PatReleaseSurface(number);
  return drawn ? 1 : 0;
}

void PatReleaseSurface(int32_t number) {
  if (static_cast<uint32_t>(number) >= PatCount) return;
  PATSLOT& slot = PatSlots[number];
  if (slot.ddSurface == nullptr) return;
  if (const auto* ops = kelvo::surface::DisplayOps()) ops->releaseSurface(slot.ddSurface);
  slot.ddSurface = nullptr;
}

}  // extern "C"
