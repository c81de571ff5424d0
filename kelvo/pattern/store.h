// What the pattern store's own files share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::pattern {

// Offset of an archive image's colour-table offset field: the `info` of an
// archive pattern without DIB rows of its own.
constexpr std::size_t kTableOffsetField = 8;

// The live slot of a pattern number, or null: numbers are compared with
// PatCount as unsigned values, so negative ones name nothing.
inline PATSLOT* LiveSlot(std::int32_t number) {
  if (static_cast<std::uint32_t>(number) >= PatCount) return nullptr;
  PATSLOT& slot = PatSlots[number];
  return slot.info != nullptr ? &slot : nullptr;
}

// Frees slots first..end-1 and extends PatCount so that they can be filled.
void PrepareSlots(std::int32_t first, std::int32_t end);
// Lowers PatCount past free slots at the top, taking back an extension made
// by PrepareSlots for a registration that then failed.
void TrimFreeSlots();

}  // namespace kelvo::pattern
