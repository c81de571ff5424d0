// A slot's own storage: a bitmap info block (the 40-byte header and a
// 256-entry colour table) followed by DIB rows, or that block alone beside
// rows in the plain form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kelvo/kelvo.h"

namespace kelvo::pattern {

constexpr std::size_t kColourTableBytes = 256 * sizeof(KELVOCOLOR);
constexpr std::size_t kInfoBytes = sizeof(KELVODIBHEADER) + kColourTableBytes;

// Bytes per row of 8-bit DIB rows `width` pixels wide.
constexpr std::size_t DibRowBytes(std::uint32_t width) { return (std::size_t{width} + 3) & ~std::size_t{3}; }

// The colour table of any live slot: `info` plus the offset its first word holds.
inline const KELVOCOLOR* ColourTable(const PATSLOT& slot) {
  std::uint32_t offset;
  std::memcpy(&offset, slot.info, sizeof offset);
  return reinterpret_cast<const KELVOCOLOR*>(static_cast<const std::uint8_t*>(slot.info) + offset);
}

}  // namespace kelvo::pattern
