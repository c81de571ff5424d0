/*
 * Registers a sheet's picture file as cells in the pattern store, then describes a registered cell
 * to the archive writer. CellEntry reads the slots that RegisterCells filled, so it must run while
 * they are registered. Its entry points into the cell's pixels and copies none of them.
 */
#include "cli/sheet_cells.h"

#include "cli/exit_status.h"
#include "cli/library_reports.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {

std::int32_t RegisterCells(const IndexedImage& sheet, const std::string& path, std::int32_t cellWidth,
                           std::int32_t cellHeight, std::int32_t key, const Palette* mappedOnto) {
  const LibraryReports reports;
  const auto first = static_cast<std::int32_t>(PatCount);
  const std::int32_t count = PatEntryImageFile(first, PatMax - first, path.c_str(), cellWidth, cellHeight, key,
                                               mappedOnto != nullptr ? mappedOnto->data() : nullptr);
  reports.ThrowIfAny("cannot cut '" + path + "' into cells");
  const std::int64_t cells = std::int64_t{sheet.width / cellWidth} * (sheet.height / cellHeight);
  // A store without enough free slots takes fewer cells than the sheet holds. A 100 x 70 sheet in
  // 32 x 32 cells holds 3 * 2 = 6.
  if (count < cells) {
    throw RunError("the cells of '" + path + "' do not fit: the store holds " + std::to_string(PatMax) +
                   " patterns in all");
  }
  if (count == 0) {
    throw RunError("'" + path + "' (" + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
                   ") holds no whole cell of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight));
  }
  return count;
}

PATDARENTRY CellEntry(std::int32_t number, std::int32_t hotX, std::int32_t hotY, const char* name) {
  const PATSLOT& cell = PatSlots[number];
  const auto* header = static_cast<const KELVODIBHEADER*>(cell.info);
  // Rows are padded to four bytes, 130 pixels taking 132. From the top row, the last in memory,
  // the negative stride walks down the picture.
  const std::int32_t stride = (header->width + 3) & ~3;
  // A cell's DIB rows run bottom row first through the sheet's rows.
  const std::uint8_t* top = cell.dib + static_cast<std::ptrdiff_t>(cell.rows - 1) * stride;
  return PATDARENTRY{top, -stride, cell.width, cell.rows, cell.key, hotX, hotY, cell.rows, name};
}

}  // namespace kelvo::cli
