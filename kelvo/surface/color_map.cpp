// Colour maps: palette index to pixel value for displays of more than one
// byte per pixel, shared by reference count among owners of one palette.
#include <algorithm>
#include <bit>
#include <new>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"

extern "C" {

KelvoColorMap* KelvoColorMapNew(void) {
  void* memory = kelvo::platform::AllocateRecord(sizeof(KelvoColorMap));
  if (memory == nullptr) return nullptr;
  auto* map = new (memory) KelvoColorMap{};
  map->refCount = 1;
  return map;
}

KelvoColorMap* KelvoColorMapAddRef(KelvoColorMap* map) {
  if (map != nullptr) ++map->refCount;
  return map;
}

void KelvoColorMapRelease(KelvoColorMap* map) {
  if (map == nullptr) return;
  if (--map->refCount <= 0) kelvo::platform::FreeRecord(map);
}

void KelvoMaskShift(uint32_t mask, int32_t* shift, int32_t* loss) {
  int32_t s = 0;
  int32_t l = 0;
  if (mask != 0) {
    const int low = std::countr_zero(mask);
    const int width = std::countr_one(mask >> low);
    const int high = low + width;
    // A narrow field keeps the colour byte's top bits; a wide one takes the
    // byte in its top eight bits.
    if (width <= 8) {
      s = low;
      l = 8 - width;
    } else {
      s = high - 8;
    }
  }
  if (shift != nullptr) *shift = s;
  if (loss != nullptr) *loss = l;
}

void KelvoBuildColorMap(KelvoColorMap* map, int32_t first, int32_t count,
                        const KELVOCOLOR* colors) {
  int32_t shift[3];
  int32_t loss[3];
  for (int c = 0; c < 3; ++c) KelvoMaskShift(KelvoPixelMasks[c], &shift[c], &loss[c]);
  first = std::max(first, 0);
  const auto end = static_cast<int32_t>(std::min<int64_t>(int64_t{first} + count, 256));
  for (int32_t i = first; i < end; ++i) {
    const KELVOCOLOR& c = colors[i];
    const uint32_t value = (uint32_t{c.red} >> loss[0] << shift[0]) |
                           (uint32_t{c.green} >> loss[1] << shift[1]) |
                           (uint32_t{c.blue} >> loss[2] << shift[2]);
    if (KelvoBytesPerPixel == 2) {
      map->value16[i] = static_cast<uint16_t>(value);
    } else {
      map->value32[i] = value;
    }
  }
  map->state = 1;
}

}  // extern "C"
