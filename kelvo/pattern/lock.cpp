// Drawing on a pattern: a surface on its pixels, and bringing its other
// pixel form up to date when the drawing is done.
#include <cstdint>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/store.h"

namespace {

// Only rows the pattern owns may be drawn on: a bitmap resource and a
// resource archive are read-only data, and a cell's header describes the
// whole sheet rather than its own rows.
bool RowsAreWritable(const PATSLOT& slot) {
  const std::uint8_t kind = PatSources[slot.source].kind;
  if (kind == PatSrcResBitmap || (slot.key < 0 && kind == PatSrcResDAR)) return false;
  if (slot.dib == nullptr) return true;
  const auto* header = static_cast<const KELVODIBHEADER*>(slot.info);
  return header->width == slot.width && header->height == slot.rows;
}

}  // namespace

extern "C" {

int32_t PatLock(KELVOSURFACE* surface, int32_t number) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr || surface == nullptr) return 0;
  if (slot->key < 0) {
    // The plain form: one run word, then the row's pixels.
    if (slot->runs == nullptr || !RowsAreWritable(*slot)) return 0;
    surface->bits = slot->runs;
    surface->topOffset = (slot->rows - 1) * slot->pitch + 4;
    surface->pitch = -slot->pitch;
    surface->width = slot->width;
    surface->height = slot->rows;
    surface->clip = KELVORECT{0, 0, slot->width, slot->rows};
    surface->bytesPerPixel = slot->pixelBytes;
    return 1;
  }
  if (slot->dib == nullptr && !PatUnpack(number)) return 0;
  if (!RowsAreWritable(*slot)) return 0;
  return PatDibSurface(surface, static_cast<const KELVODIBHEADER*>(slot->info), slot->dib);
}

int32_t PatUnlock(const KELVOSURFACE* surface, int32_t number) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr || surface == nullptr || surface->bits == nullptr) return 0;
  if (surface->bits == slot->runs) {
    if (slot->dib != nullptr) {
      PatDropDib(number);
      PatUnpack(number);
    }
  } else if (surface->bits == slot->dib) {
    PatRebuildDAR(number);
  } else {
    return 0;
  }
  // The display copy of the pattern follows the change.
  if (slot->ddSurface != nullptr) PatCreateSurface(number);
  return 1;
}

int32_t PatDrawToPat(int32_t number, const PATDRAW* request) {
  KELVOSURFACE surface;
  if (!PatLock(&surface, number)) return 0;
  KelvoDrawProc(&surface, request);
  return PatUnlock(&surface, number);
}

}  // extern "C"
