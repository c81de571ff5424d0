// What the pattern store's own files share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Bytes per DIB row of the bitmap described by a BITMAPINFOHEADER, which
// need not lie aligned (a resource's).
inline std::int32_t DibStride(const void* info) {
  std::int32_t width;
  std::uint16_t bitCount;
  std::memcpy(&width, static_cast<const std::uint8_t*>(info) + 4, 4);
  std::memcpy(&bitCount, static_cast<const std::uint8_t*>(info) + 14, 2);
  return static_cast<std::int32_t>(((static_cast<std::int64_t>(width) * bitCount + 31) / 32) * 4);
}

// While it lives, a pattern's drawn window is every stored row, with the hot
// spot on the top row: the blitters draw only the window, and a copy of the
// whole pattern needs the rest too.
class EveryRowDrawn {
 public:
  explicit EveryRowDrawn(PATSLOT& slot)
      : slot_(slot), topSkip_(slot.topSkip), visibleRows_(slot.visibleRows), hotY_(slot.hotY) {
    slot.topSkip = 0;
    slot.visibleRows = slot.rows;
    slot.hotY = 0;
  }
  ~EveryRowDrawn() {
    slot_.topSkip = topSkip_;
    slot_.visibleRows = visibleRows_;
    slot_.hotY = hotY_;
  }
  EveryRowDrawn(const EveryRowDrawn&) = delete;
  EveryRowDrawn& operator=(const EveryRowDrawn&) = delete;

 private:
  PATSLOT& slot_;
  std::int16_t topSkip_;
  std::int16_t visibleRows_;
  std::int16_t hotY_;
};

// Frees slots first..end-1 and extends PatCount so that they can be filled.
void PrepareSlots(std::int32_t first, std::int32_t end);
// Lowers PatCount past free slots at the top, taking back an extension made
// by PrepareSlots for a registration that then failed.
void TrimFreeSlots();

}  // namespace kelvo::pattern
