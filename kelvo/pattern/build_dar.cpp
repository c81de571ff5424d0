// Building a slot's DAR pixel form from its DIB rows.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/runs.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/memory.h"

namespace {

using kelvo::pattern::DibStride;
using kelvo::pattern::MakeRowRuns;
using kelvo::pattern::RowRunBytes;
using kelvo::pattern::RowRunCapacity;

// How many runs a row made by MakeRowRuns has: they end exactly where they
// cover its width, and there is always at least one. Counted again rather
// than kept, so that building needs no memory beyond its two blocks.
std::size_t RunCount(const std::uint32_t* runs, std::uint32_t width) {
  std::size_t count = 0;
  std::uint32_t covered = 0;
  do {
    covered += (runs[count] & 0xFFFF) + (runs[count] >> 16);
    ++count;
  } while (covered < width);
  return count;
}

std::int32_t OutOfMemory(const char* format, const PATSLOT* slot) {
  char subject[64];
  std::snprintf(subject, sizeof subject, format, slot->width, slot->rows);
  return kelvo::Fail(KELVO_ERR_OUT_OF_MEMORY, subject, 0);
}

}  // namespace

extern "C" int32_t PatBuildDAR(PATSLOT* slot) {
  const std::int32_t stride = DibStride(slot->info);
  slot->pitch = stride;
  const auto width = static_cast<std::uint32_t>(slot->width);
  const auto rows = static_cast<std::size_t>(slot->rows);
  if (slot->colorMap != nullptr) {
    KelvoColorMapRelease(slot->colorMap);
    slot->colorMap = nullptr;
  }
  auto sourceRow = [&](std::size_t r) { return slot->dib + static_cast<std::ptrdiff_t>(r) * stride; };

  // Run words of every row, made in one pass into a block sized for the worst
  // case; each row's follow the last row's, so only what is made is touched.
  const std::size_t capacity = RowRunCapacity(width);
  auto* scratch = slot->key >= 0 ? static_cast<std::uint32_t*>(kelvo::platform::AllocateBlock(
                                       capacity * 4 * rows))
                                 : nullptr;
  if (slot->key >= 0 && scratch == nullptr) return OutOfMemory("PatBuildDAR %dx%d", slot);
  std::size_t pitch = kelvo::pattern::PlainPitch(width);
  if (scratch != nullptr) {
    std::size_t longest = 0;
    bool keyFound = false;
    std::uint32_t* runs = scratch;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t count = MakeRowRuns(sourceRow(r), width, slot->key, runs);
      keyFound = keyFound || count > 1 || (runs[0] & 0xFFFF) != 0;
      longest = std::max(longest, RowRunBytes(runs, count));
      runs += count;
    }
    if (keyFound) {
      pitch = longest;
    } else {
      kelvo::platform::FreeBlock(scratch);
      scratch = nullptr;
    }
  }

  auto* out = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(rows * pitch, kelvo::platform::BlockFill::Zeroed));
  if (out == nullptr) {
    kelvo::platform::FreeBlock(scratch);
    return OutOfMemory("PatBuildDAR:%dx%d", slot);
  }
  const std::uint32_t* runs = scratch;
  for (std::size_t r = 0; r < rows; ++r) {
    std::uint8_t* row = out + r * pitch;
    if (scratch != nullptr) {
      const std::size_t count = RunCount(runs, width);
      kelvo::pattern::WriteRowRuns(runs, count, sourceRow(r), row);
      runs += count;
    } else {
      kelvo::pattern::WritePlainRow(sourceRow(r), width, row);
    }
  }
  kelvo::platform::FreeBlock(scratch);
  slot->pitch = static_cast<std::int32_t>(pitch);
  slot->runs = out;
  slot->colorMap = KelvoColorMapNew();
  return 1;
}
