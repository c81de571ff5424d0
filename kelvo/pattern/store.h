// What the pattern store's own files share.
#pragma once

#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::pattern {

// The live slot of a pattern number, or null: numbers are compared with
// PatCount as unsigned values, so negative ones name nothing.
inline PATSLOT* LiveSlot(std::int32_t number) {
  if (static_cast<std::uint32_t>(number) >= PatCount) return nullptr;
  PATSLOT& slot = PatSlots[number];
  return slot.info != nullptr ? &slot : nullptr;
}

// Frees slots first..end-1 and extends PatCount so that they can be filled.
void PrepareSlots(std::int32_t first, std::int32_t end);

}  // namespace kelvo::pattern
