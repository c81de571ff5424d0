// Where a palette is read from: a registered pattern's colour table, or a
// context's own.
#pragma once

#include <cstdint>
#include <cstring>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/store.h"

namespace kelvo::surface {

struct PaletteSource {
  KELVOCOLOR* colors;
  bool writable;  // the system colours may be written back into it
};

// A pattern's table lies at its bitmap info plus the info's first word.
inline KELVOCOLOR* PatternColors(const PATSLOT& slot) {
  std::uint32_t offset;
  std::memcpy(&offset, slot.info, 4);
  return reinterpret_cast<KELVOCOLOR*>(static_cast<std::uint8_t*>(slot.info) + offset);
}

// Module resources are never written.
inline bool IsWritable(const PATSLOT& slot) {
  const std::uint8_t kind = PatSources[slot.source].kind;
  return kind != PatSrcResBitmap && kind != PatSrcResDAR;
}

// The pattern's palette when the number names a registered pattern, else the context's.
inline PaletteSource PaletteOf(std::int32_t pattern, KELVO* ctx) {
  if (const PATSLOT* slot = pattern::LiveSlot(pattern)) {
    return {PatternColors(*slot), IsWritable(*slot)};
  }
  return {ctx->colors, true};
}

}  // namespace kelvo::surface
