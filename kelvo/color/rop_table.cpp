// ROP tables: their life, and the builders that set whole rows or a column.
#include <cstring>

#include "kelvo/color/rop_index.h"
#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"

using kelvo::Fail;
using kelvo::color::kRopSize;
using kelvo::color::RopIndex;

namespace {

// Both ends are inclusive, and first > last writes nothing. The int counter lets last = 255 end
// the loop, where a byte would wrap to 0.
void FillRows(std::uint8_t* table, int first, int last, auto valueOf) {
  for (int s = first; s <= last; ++s) std::memset(table + RopIndex(s, 0), valueOf(s), 256);
}

}  // namespace

extern "C" {

// The new table starts out as RopInit leaves it. The caller owns it and releases it with
// DeleteRop.
uint8_t* CreateRop(void) {
  auto* table = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(kRopSize));
  if (table == nullptr) return Fail(KELVO_ERR_OUT_OF_MEMORY, "CreateRop", table);
  RopInit(table);
  return table;
}

void DeleteRop(uint8_t* table) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "DeleteRop");
  kelvo::platform::FreeBlock(table);
}

void RopInit(uint8_t* table) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "RopInit");
  // Each row holds its own source index in all 256 columns, so the destination has no say in the
  // result.
  FillRows(table, 0, 255, [](int s) { return s; });
}

// tbl is indexed by the source itself, not by its offset from first: rows 10 to 12 read tbl[10] to
// tbl[12]. Other rows keep their contents.
void RopFromTbl(uint8_t* table, const uint8_t* tbl, uint8_t first, uint8_t last) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "RopFromTbl");
  if (tbl == nullptr) return Fail(KELVO_ERR_INVALID_HANDLE, "RopFromTbl");
  FillRows(table, first, last, [tbl](int s) { return tbl[s]; });
}

void TransparentRop(uint8_t* table, uint8_t index) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "TransparentRop");
  // Storing the column number makes the lookup return the destination unchanged.
  for (int d = 0; d < 256; ++d) table[RopIndex(index, d)] = static_cast<std::uint8_t>(d);
}

void VisibleRop(uint8_t* table, uint8_t index) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "VisibleRop");
  FillRows(table, index, index, [index](int) { return index; });
}

void ForwardBackgroundRop(uint8_t* table, uint8_t index) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "ForwardBackgroundRop");
  // This cuts across all rows, one byte every 256: index 3 writes offsets 3, 259 and so on up to
  // 65283. A row builder run afterwards overwrites its part of the column.
  for (int s = 0; s < 256; ++s) table[RopIndex(s, index)] = index;
}

void ChangeColorRop(uint8_t* table, uint8_t first, uint8_t last, uint8_t color) {
  if (table == nullptr) return Fail(KELVO_ERR_ROP_NOT_CREATED, "ChangeColorRop");
  FillRows(table, first, last, [color](int) { return color; });
}

}  // extern "C"
