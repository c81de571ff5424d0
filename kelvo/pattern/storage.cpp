// Own storage for a slot: DIB rows to draw into, or rows in the plain form.
#include <cstring>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/own_storage.h"
#include "kelvo/pattern/runs.h"
#include "kelvo/platform/memory.h"

namespace {

using kelvo::pattern::kInfoBytes;

// The block must have room for the header and 256 colours. The positive height means that the
// bottom row is stored first; header fields not set here stay zero.
void WriteInfo(std::uint8_t* block, std::int32_t width, std::int32_t rows, const KELVOCOLOR* colours) {
  KELVODIBHEADER header{};
  header.size = sizeof header;
  header.width = width;
  header.height = rows;
  header.planes = 1;
  header.bitCount = 8;
  std::memcpy(block, &header, sizeof header);
  auto* table = reinterpret_cast<KELVOCOLOR*>(block + sizeof header);
  if (colours != nullptr) {
    std::memcpy(table, colours, kelvo::pattern::kColourTableBytes);
    return;
  }
  // Without colours the pattern is still visible: a grey ramp.
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    table[i] = KELVOCOLOR{v, v, v, 0};
  }
}

}  // namespace

// The slot's width must be set beforehand, as the row size comes from it. The slot is changed only
// once all memory is there, so a return of 0 leaves it as it was.
extern "C" int32_t PatMakeStorage(const KELVOCOLOR* colours, int32_t number, int32_t fill,
                                  int32_t rows, int32_t plain) {
  if (number < 0 || number >= PatMax || rows <= 0) return 0;
  PATSLOT& slot = PatSlots[number];
  if (slot.width <= 0) return 0;
  const auto width = static_cast<std::uint32_t>(slot.width);
  // A plain row of width 5 takes (5 + 7) & ~3 = 12 bytes: the run word, 5 pixels and 3 bytes of
  // padding.
  const std::size_t rowBytes = plain ? kelvo::pattern::PlainPitch(width) : kelvo::pattern::DibRowBytes(width);
  const std::size_t rowsBytes = rowBytes * static_cast<std::size_t>(rows);
  // Rows not filled start zeroed, so nothing undefined ever reaches the runs.
  const auto rowFill = fill >= 0 ? kelvo::platform::BlockFill::Uninitialised : kelvo::platform::BlockFill::Zeroed;

  std::uint8_t* info;
  std::uint8_t* rowsArea;
  if (plain) {
    info = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(kInfoBytes));
    rowsArea = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(rowsBytes, rowFill));
    // One of the two may have been allocated, so both are given back.
    if (info == nullptr || rowsArea == nullptr) {
      kelvo::platform::FreeBlock(info);
      kelvo::platform::FreeBlock(rowsArea);
      return 0;
    }
  } else {
    // Info and rows share one block here, so PatFree releases both through info.
    info = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(kInfoBytes + rowsBytes, rowFill));
    if (info == nullptr) return 0;
    rowsArea = info + kInfoBytes;
  }
  WriteInfo(info, slot.width, rows, colours);
  slot.info = info;
  // Only the low byte of fill counts. In the plain form this also overwrites the places of the run
  // words, so they must be written afterwards.
  if (fill >= 0) std::memset(rowsArea, fill & 0xFF, rowsBytes);
  if (plain) {
    for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r) {
      // Skip 0 and copy the whole width: the row is a single run, with its pixels 4 bytes in.
      kelvo::pattern::WriteRunWord(rowsArea + r * rowBytes, 0, width);
    }
    slot.runs = rowsArea;
    slot.pitch = static_cast<std::int32_t>(rowBytes);
    slot.dib = nullptr;
  } else {
    slot.dib = rowsArea;
  }
  return 1;
}
