// Keeping a pattern's two pixel forms in step: runs rebuilt from DIB rows,
// DIB rows drawn from runs, DIB rows dropped.
#include <cstdint>

#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/own_storage.h"
#include "kelvo/pattern/sheet_runs.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/memory.h"

namespace {

// An archive pattern whose runs are rebuilt leaves its archive for source 0.
// Its name lies in the archive image: a file's image may be freed with the
// archive's last slot, so the pattern keeps no name; a resource stays.
void LeaveArchive(std::int32_t number, PATSLOT& slot) {
  const bool imageMayGo = PatSources[slot.source].kind == PatSrcFileDAR;
  PatReleaseSource(number);
  slot.source = 0;
  if (imageMayGo) slot.name = nullptr;
  ++PatSources[0].refCount;
  PatSources[0].kind = PatSrcOwn;
}

}  // namespace

extern "C" {

void PatRebuildDAR(int32_t number) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr || slot->dib == nullptr) return;
  switch (PatSources[slot->source].kind) {
    case PatSrcResBitmap:
    case PatSrcFileBitmap:
    case PatSrcOwn:
      // A cell's first runs lie in its sheet's block, which its source keeps.
      if (!kelvo::pattern::RunsInSheetBlock(*slot)) kelvo::platform::FreeBlock(slot->runs);
      slot->runs = nullptr;
      break;
    case PatSrcResDAR:
    case PatSrcFileDAR:
      LeaveArchive(number, *slot);
      break;
    default:
      break;
  }
  if (!PatBuildDAR(slot)) KelvoError(KELVO_ERR_OUT_OF_MEMORY, "PatRebuildDAR");
}

int32_t PatUnpack(int32_t number) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr) return 0;
  if (slot->dib != nullptr) return 1;
  // The master blitter draws one byte per pixel only.
  if (slot->pixelBytes > 1 || slot->runs == nullptr) return 0;
  const std::uint8_t kind = PatSources[slot->source].kind;
  // A bitmap pattern's `info` is its bitmap's, which storage of its own
  // would leave without its source.
  if (kind == PatSrcResBitmap || kind == PatSrcFileBitmap) return 0;
  void* oldInfo = kind == PatSrcOwn ? slot->info : nullptr;
  if (!PatMakeStorage(kelvo::pattern::ColourTable(*slot), number, slot->key, slot->rows, 0)) return 0;
  kelvo::platform::FreeBlock(oldInfo);

  KELVOSURFACE surface;
  PatDibSurface(&surface, static_cast<const KELVODIBHEADER*>(slot->info), slot->dib);
  // The rows outside the drawn window are the pattern's too: left on the
  // key, they would come back transparent from the next rebuild.
  const kelvo::pattern::EveryRowDrawn everyRow(*slot);
  PATDRAW request{};
  request.pattern = static_cast<std::uint32_t>(number);
  request.x = slot->hotX;
  KelvoDrawProc(&surface, &request);
  return 1;
}

int32_t PatDropDib(int32_t number) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr || slot->dib == nullptr) return 0;
  const PATSOURCE& source = PatSources[slot->source];
  switch (source.kind) {
    case PatSrcResDAR:
    case PatSrcFileDAR:
      kelvo::platform::FreeBlock(slot->info);
      slot->info = source.data + kelvo::pattern::kTableOffsetField;
      slot->dib = nullptr;
      return 1;
    case PatSrcOwn:
      // Shrinking cannot fail in practice; if it does, the longer block does no harm.
      if (void* shrunk = kelvo::platform::ResizeBlock(slot->info, kelvo::pattern::kInfoBytes)) {
        slot->info = shrunk;
      }
      slot->dib = nullptr;
      return 1;
    default:
      return 0;
  }
}

}  // extern "C"
