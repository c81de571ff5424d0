// Blank patterns to draw into.
#include <array>
#include <cstdio>
#include <cstring>

#include "kelvo/core/report.h"
#include "kelvo/core/notice.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/own_storage.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/memory.h"

namespace {

// Makes a blank pattern in a slot of the store. PatAlloc2 settles the slot number, frees what the
// slot held, fills it in and has its storage built, then can leave a caller's surface attached for
// drawing. PatAlloc runs the same path with a surface of its own and detaches it at once. Both
// give the slot number, or -1 on failure.
std::int32_t OutOfMemory(const char* format, std::int32_t width, std::int32_t height) {
  char subject[64];
  std::snprintf(subject, sizeof subject, format, width, height);
  return kelvo::Fail(KELVO_ERR_OUT_OF_MEMORY, subject, -1);
}

// The colour table of the highest-numbered live pattern, copied into `out`.
bool CopyLatestColourTable(std::array<KELVOCOLOR, 256>& out) {
  // Tests before it decrements, so the unsigned index cannot wrap: a count of 3 tries 2, 1, 0 and
  // a count of 0 tries nothing.
  for (std::uint32_t n = PatCount; n-- > 0;) {
    if (const PATSLOT* slot = kelvo::pattern::LiveSlot(static_cast<std::int32_t>(n))) {
      std::memcpy(out.data(), kelvo::pattern::ColourTable(*slot), kelvo::pattern::kColourTableBytes);
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

int32_t PatAlloc2(KELVOSURFACE* surface, int32_t number, int32_t width, int32_t height,
                  const KELVOCOLOR* colours, int32_t fill, int32_t key) {
  // A negative number appends: with PatCount at 5 the pattern goes to slot 5, even when a lower
  // slot is free.
  if (number < 0) number = static_cast<int32_t>(PatCount);
  if (number >= PatMax) {
    kelvo::Notice("PatAlloc2", "the store is full: number %d is past its last slot, %d (PatFindFree finds free numbers)", number, PatMax - 1);
    return -1;
  }
  // The slot's sizes are signed 16-bit.
  if (width <= 0 || width > INT16_MAX || height <= 0 || height > INT16_MAX) {
    // Refused before PatFree, so the pattern already in the slot survives.
    return OutOfMemory("PatAlloc2 %dx%d", width, height);
  }
  // Copied aside: freeing the slot below may free the pattern it comes from.
  std::array<KELVOCOLOR, 256> latest;
  // With no live pattern to copy from, colours stays null and PatMakeStorage gets it that way.
  if (colours == nullptr && CopyLatestColourTable(latest)) colours = latest.data();

  PatFree(number);
  PATSLOT& slot = PatSlots[number];
  slot = PATSLOT{};
  slot.width = static_cast<int16_t>(width);
  slot.rows = static_cast<int16_t>(height);
  slot.visibleRows = static_cast<int16_t>(height);
  slot.key = key;
  slot.pixelBytes = 1;
  slot.colorMap = KelvoColorMapNew();
  const bool plain = key < 0;
  // The width is not passed, so the slot must be filled in before this call.
  const bool made = slot.colorMap != nullptr && PatMakeStorage(colours, number, fill, height, plain);
  if (!made) {
    // Released before the slot is cleared, which would lose the pointer.
    KelvoColorMapRelease(slot.colorMap);
    slot = PATSLOT{};
    return OutOfMemory("PatAlloc2:%dx%d", width, height);
  }
  // Slots between the old count and this one stay free.
  for (std::uint32_t n = PatCount; n < static_cast<std::uint32_t>(number); ++n) PatSlots[n].info = nullptr;
  // The count only grows here: from 5, number 8 makes it 9.
  if (PatCount <= static_cast<std::uint32_t>(number)) PatCount = static_cast<std::uint32_t>(number) + 1;
  ++PatSources[0].refCount;
  PatSources[0].kind = PatSrcOwn;
  if (surface != nullptr) {
    if (plain) {
      PatLock(surface, number);
    } else {
      PatDibSurface(surface, static_cast<const KELVODIBHEADER*>(slot.info), slot.dib);
    }
  }
  return number;
}

int32_t PatAlloc(int32_t number, int32_t width, int32_t height, int32_t fill, int32_t key) {
  KELVOSURFACE surface;
  const int32_t r = PatAlloc2(&surface, number, width, height, nullptr, fill, key);
  if (r < 0) return r;
  // A pattern that cannot be unlocked is freed, so the caller never has to clean up after -1.
  if (PatUnlock(&surface, r)) return r;
  PatFree(r);
  return -1;
}

}  // extern "C"
