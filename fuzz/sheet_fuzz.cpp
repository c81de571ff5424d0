// Feeds arbitrary BMP files to the sheet cutter with arbitrary cell sizes
// and keys: the first six bytes are the cell width and height (16 bits
// each), the key (a signed byte: -2 the corner, -1 none) and a key-colour
// switch; the rest is the file. Every registered cell must have well-formed
// runs inside the block of runs its source keeps for the sheet.
#include <cstddef>
#include <cstdint>

#include "fuzz/memory_file.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/runs.h"
#include "kelvo/platform/memory.h"

namespace {

constexpr std::size_t kPrefix = 6;

void CheckCell(const PATSLOT& cell) {
  if (cell.runs == nullptr || cell.pitch <= 0) __builtin_trap();
  const auto pitch = static_cast<std::size_t>(cell.pitch);
  const std::uint8_t* block = PatSources[cell.source].data;
  if (block == nullptr || cell.runs < block) __builtin_trap();
  const std::size_t blockSize = kelvo::platform::BlockSize(block);
  const auto offset = static_cast<std::size_t>(cell.runs - block);
  if (offset > blockSize || pitch * static_cast<std::size_t>(cell.rows) > blockSize - offset) {
    __builtin_trap();
  }
  for (std::int32_t r = 0; r < cell.rows; ++r) {
    if (!kelvo::pattern::RowIsWellFormed(cell.runs + static_cast<std::size_t>(r) * pitch, pitch,
                                         static_cast<std::uint32_t>(cell.width), 1)) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kPrefix) return 0;
  const std::int32_t cellWidth = data[0] | data[1] << 8;
  const std::int32_t cellHeight = data[2] | data[3] << 8;
  const std::int32_t key = static_cast<std::int8_t>(data[4]);
  const std::uint8_t keyColour[3] = {data[5], data[5], data[5]};
  static MemoryFile file;
  if (!file.Hold(data + kPrefix, size - kPrefix)) return 0;
  const std::int32_t n = PatEntryBitmap(0, PatMax, file.Path().c_str(), 0, cellWidth, cellHeight, key,
                                        data[5] & 1 ? keyColour : nullptr);
  if (n < 0 || static_cast<std::uint32_t>(n) != PatCount) __builtin_trap();
  for (std::int32_t i = 0; i < n; ++i) CheckCell(PatSlots[i]);
  PatFreeAll(0);
  return 0;
}
