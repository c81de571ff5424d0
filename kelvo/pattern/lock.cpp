// Drawing on a pattern: a surface on its pixels, and bringing its other
// pixel form up to date when the drawing is done.
#include <cstdint>
#include <cstring>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/store.h"

namespace {

// Plain rows are the pattern's own block, or lie in a file archive's image;
// a resource archive's are read-only data.
bool PlainRowsAreWritable(const PATSLOT& slot) {
  return slot.runs != nullptr && PatSources[slot.source].kind != PatSrcResDAR;
}

// DIB rows may be drawn on when the pattern's header describes exactly them:
// a bitmap resource is read-only data, and a cell's header describes the
// whole sheet rather than its own rows.
bool DibRowsAreWritable(const PATSLOT& slot) {
  if (PatSources[slot.source].kind == PatSrcResBitmap) return false;
  const auto* header = static_cast<const KELVODIBHEADER*>(slot.info);
  return header->width == slot.width && header->height == slot.rows;
}

// After drawing on the plain rows, the DIB rows follow them. A bitmap's rows
// are its image: a file image takes the new pixels; a resource cannot, so
// the pattern lets go of its rows rather than keep a stale picture.
void DibRowsFollowPlainRows(std::int32_t number, PATSLOT& slot) {
  switch (PatSources[slot.source].kind) {
    case PatSrcFileBitmap: {
      const std::int64_t stride = kelvo::pattern::DibStride(slot.info);
      for (std::int32_t r = 0; r < slot.rows; ++r) {
        std::memcpy(slot.dib + r * stride, slot.runs + std::int64_t{r} * slot.pitch + 4,
                    static_cast<std::size_t>(slot.width));
      }
      break;
    }
    case PatSrcResBitmap:
      slot.dib = nullptr;
      break;
    default:
      PatDropDib(number);
      PatUnpack(number);
      break;
  }
}

}  // namespace

extern "C" {

int32_t PatLock(KELVOSURFACE* surface, int32_t number) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr || surface == nullptr) return 0;
  if (slot->key < 0) {
    // The plain form: one run word, then the row's pixels.
    if (!PlainRowsAreWritable(*slot)) return 0;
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
  if (!DibRowsAreWritable(*slot)) return 0;
  return PatDibSurface(surface, static_cast<const KELVODIBHEADER*>(slot->info), slot->dib);
}

int32_t PatUnlock(const KELVOSURFACE* surface, int32_t number) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr || surface == nullptr || surface->bits == nullptr) return 0;
  if (surface->bits == slot->runs) {
    if (slot->dib != nullptr) DibRowsFollowPlainRows(number, *slot);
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
