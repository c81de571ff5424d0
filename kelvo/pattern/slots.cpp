// The slot table and its sources: freeing slots, finding them by name.
#include <cstring>
#include <string_view>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/sheet_runs.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/memory.h"
#include "kelvo/platform/text.h"

extern "C" {

PATSLOT PatSlots[PAT_SLOT_CAPACITY];
// PatMakeStorage refuses numbers from this limit up.
int32_t PatMax = PAT_SLOT_CAPACITY;
// One past the highest slot in use. Slots below it may still be free; a null info marks those.
uint32_t PatCount = 0;
// Source 0 is the one kept for slots that own their storage.
PATSOURCE PatSources[PAT_SOURCE_CAPACITY] = {{0, PatSrcOwn, nullptr, nullptr}};
// One past the highest source in use; it starts at 1 because source 0 is kept.
int32_t PatSourceEnd = 1;
KELVOMODULE KelvoResourceModule = nullptr;

// Gives the first unheld source below PatSourceEnd, or PatSourceEnd itself when all of those are
// held, and -1 when the table is full. It neither raises PatSourceEnd nor counts a hold.
int32_t PatFindSource(void) {
  int32_t s = 1;
  while (s < PatSourceEnd && PatSources[s].refCount != 0) ++s;
  return s < PAT_SOURCE_CAPACITY ? s : -1;
}

void PatReleaseSource(int32_t number) {
  if (static_cast<uint32_t>(number) >= PAT_SLOT_CAPACITY) return;
  PATSLOT& slot = PatSlots[number];
  const uint16_t s = slot.source;
  if (s >= PAT_SOURCE_CAPACITY) return;
  PATSOURCE& source = PatSources[s];
  const bool lastHold = --source.refCount == 0;
  if (lastHold && s == static_cast<uint16_t>(PatSourceEnd - 1) && s != 0) {
    --PatSourceEnd;
    while (PatSourceEnd - 1 > 0 && PatSources[PatSourceEnd - 1].refCount == 0) --PatSourceEnd;
  }
  const bool sheetRuns = kelvo::pattern::RunsInSheetBlock(slot);
  switch (source.kind) {
    case PatSrcResBitmap:
    case PatSrcFileBitmap:
      // Embedded resource data lives as long as the program; a file's image
      // and the block of its cells' runs (headed by a whole colour table
      // where a resource's was short) go with the last cell.
      if (lastHold && source.kind == PatSrcFileBitmap) kelvo::platform::FreeBlock(slot.info);
      if (lastHold) {
        kelvo::platform::FreeBlock(source.data);
        source.data = nullptr;
      }
      if (sheetRuns) slot.runs = nullptr;
      slot.dib = nullptr;
      break;
    case PatSrcResDAR:
      slot.runs = nullptr;
      break;
    case PatSrcFileDAR:
      if (lastHold) {
        kelvo::platform::FreeBlock(source.data);
        source.data = nullptr;
      }
      slot.runs = nullptr;
      break;
    default:
      break;
  }
}

void PatFree(int32_t number) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr) return;
  if (slot->ddSurface != nullptr) PatReleaseSurface(number);
  const uint8_t kind = PatSources[slot->source].kind;
  PatReleaseSource(number);
  if (slot->colorMap != nullptr) {
    KelvoColorMapRelease(slot->colorMap);
    slot->colorMap = nullptr;
  }
  if (slot->dib != nullptr || kind == PatSrcOwn) {
    kelvo::platform::FreeBlock(slot->info);
    slot->dib = nullptr;
  }
  if (slot->runs != nullptr) {
    kelvo::platform::FreeBlock(slot->runs);
    slot->runs = nullptr;
  }
  slot->info = nullptr;
  if (static_cast<uint32_t>(number) == PatCount - 1) {
    do {
      --PatCount;
    } while (PatCount != 0 && PatSlots[PatCount - 1].info == nullptr);
  }
}

// Works from the top down. The result can be lower than first: if slot 4 is free and slot 3 live,
// freeing from 5 ends with a count of 4.
uint32_t PatFreeAll(int32_t first) {
  const auto from = static_cast<uint32_t>(first < 0 ? 0 : first);
  // PatFree ignores a free slot, so a free top slot is stepped over here;
  // otherwise the loop would never end.
  while (PatCount > from) {
    if (PatSlots[PatCount - 1].info == nullptr) {
      --PatCount;
    } else {
      PatFree(static_cast<int32_t>(PatCount - 1));
    }
  }
  return PatCount;
}

// Passes over `skip` matches, so 0 gives the first and 2 the third. A null name looks for live
// slots without a name.
int32_t PatFindName(int32_t first, int32_t last, const char* name, int32_t skip) {
  // The 64-bit counter lets last be the largest 32-bit number without wrapping round.
  for (int64_t i = first; i <= last; ++i) {
    const PATSLOT* slot = kelvo::pattern::LiveSlot(static_cast<int32_t>(i));
    if (slot == nullptr) continue;
    const bool counts = name == nullptr
                            ? slot->name == nullptr
                            : slot->name != nullptr &&
                                  kelvo::platform::EqualCp932IgnoringCase(slot->name, name);
    if (counts && --skip < 0) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // extern "C"

namespace kelvo::pattern {

// Freeing comes first because PatFree may lower PatCount; the extension then marks each added slot
// free.
void PrepareSlots(std::int32_t first, std::int32_t end) {
  for (std::int32_t i = first; i < end; ++i) PatFree(i);
  while (PatCount < static_cast<std::uint32_t>(end)) PatSlots[PatCount++].info = nullptr;
}

// PatFree does this itself after a live top slot, but it ignores slots that were never filled.
void TrimFreeSlots() {
  while (PatCount != 0 && PatSlots[PatCount - 1].info == nullptr) --PatCount;
}

}  // namespace kelvo::pattern
