#include "kelvo/pattern/sheet_runs.h"

#include <cstdio>
#include <cstring>

#include "kelvo/core/report.h"
#include "kelvo/pattern/picture_runs.h"
#include "kelvo/platform/memory.h"

namespace kelvo::pattern {
namespace {

// Where each source's block of sheet runs ends: a bitmap source's `data` is
// only ever such a block, and telling whether a slot's runs lie in it (asked
// for every slot freed) then needs no look-up in the block registry.
const std::uint8_t* sheetBlockEnds[PAT_SOURCE_CAPACITY];

DibRows CellRows(const PATSLOT& cell, std::ptrdiff_t stride) {
  return {cell.dib, stride, static_cast<std::uint32_t>(cell.width), static_cast<std::size_t>(cell.rows),
          cell.key};
}

// Reported as building one cell reports it: `format` names the run words'
// block ("PatBuildDAR %dx%d") or the block of runs ("PatBuildDAR:%dx%d").
bool OutOfMemory(const char* format, const PATSLOT& cell) {
  char subject[64];
  std::snprintf(subject, sizeof subject, format, cell.width, cell.rows);
  return Fail(KELVO_ERR_OUT_OF_MEMORY, subject, false);
}

// No cell keeps the marks of a build that failed.
bool ForgetRuns(PATSLOT* cells, std::int32_t count, const char* format) {
  for (std::int32_t i = 0; i < count; ++i) cells[i].runs = nullptr;
  return OutOfMemory(format, cells[0]);
}

}  // namespace

bool BuildSheetRuns(PATSLOT* cells, std::int32_t count, std::ptrdiff_t stride, PATSOURCE& source,
                    const void* head, std::size_t headBytes) {
  // The cells are all one size; their rows' words, and then their layouts, in order.
  const PATSLOT& first = cells[0];
  RunWords words(static_cast<std::uint32_t>(first.width),
                 static_cast<std::size_t>(first.rows) * static_cast<std::size_t>(count));
  if (!words.Held()) return OutOfMemory("PatBuildDAR %dx%d", first);
  std::size_t used = 0;
  std::size_t bytes = headBytes;
  for (std::int32_t i = 0; i < count; ++i) {
    RunLayout layout;
    if (!MakePictureRuns(CellRows(cells[i], stride), words, used, layout)) {
      return ForgetRuns(cells, count, "PatBuildDAR %dx%d");
    }
    cells[i].pitch = static_cast<std::int32_t>(layout.pitch);
    // Until the block is there, `runs` only marks the keyed cells.
    static std::uint8_t keyed;
    cells[i].runs = layout.keyed ? &keyed : nullptr;
    bytes += layout.pitch * static_cast<std::size_t>(cells[i].rows);
  }
  auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(bytes));
  if (block == nullptr) return ForgetRuns(cells, count, "PatBuildDAR:%dx%d");
  if (headBytes != 0) std::memcpy(block, head, headBytes);
  const std::uint32_t* next = words.words();
  std::size_t at = headBytes;
  for (std::int32_t i = 0; i < count; ++i) {
    PATSLOT& cell = cells[i];
    const RunLayout layout{static_cast<std::size_t>(cell.pitch), cell.runs != nullptr};
    next = WritePictureRuns(CellRows(cell, stride), layout, next, block + at);
    cell.runs = block + at;
    at += layout.pitch * static_cast<std::size_t>(cell.rows);
  }
  source.data = block;
  sheetBlockEnds[&source - PatSources] = block + bytes;
  return true;
}

bool RunsInSheetBlock(const PATSLOT& slot) {
  const PATSOURCE& source = PatSources[slot.source];
  if (source.data == nullptr || slot.runs == nullptr) return false;
  if (source.kind != PatSrcFileBitmap && source.kind != PatSrcResBitmap) return false;
  return slot.runs >= source.data && slot.runs < sheetBlockEnds[slot.source];
}

}  // namespace kelvo::pattern
