/*
 * Expands the run list of each slot row into one number per pixel, so that tests can compare whole
 * pictures.
 */
#include "pattern/decode.h"

#include "kelvo/pattern/runs.h"

namespace kelvo::testing {

std::vector<std::vector<int>> DecodeRuns(const PATSLOT& slot) {
  std::vector<std::vector<int>> rows;
  // Row 0 in memory is the bottom of the picture, so counting down yields the top row first.
  for (int r = slot.rows - 1; r >= 0; --r) {
    const std::uint8_t* row = slot.runs + static_cast<std::ptrdiff_t>(r) * slot.pitch;
    std::vector<int> pixels;
    std::size_t offset = 0;
    while (pixels.size() < static_cast<std::size_t>(slot.width)) {
      const pattern::Run run = pattern::ReadRun(row, offset);
      pixels.insert(pixels.end(), run.skip, -1);
      for (std::uint32_t i = 0; i < run.copy; ++i) pixels.push_back(row[pattern::PixelsOffset(offset) + i]);
      offset = pattern::NextRunOffset(offset, run.copy, slot.pixelBytes);
    }
    rows.push_back(pixels);
  }
  return rows;
}

}  // namespace kelvo::testing
