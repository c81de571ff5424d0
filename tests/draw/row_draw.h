// One row drawn by a fast blitter and by the reference, for hand-worked cases.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/run_rows.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {

struct RowSetup {
  std::int32_t scaleX = 256;
  std::int32_t clipLeft = 0;
  std::int32_t clipRight = 0;
  std::int32_t x = 0;
  std::uint32_t stipple = 0xFF;
  const std::uint8_t* table = nullptr;
};

// Draws the row of `runs` with `blit` over `before`, the whole unclipped
// destination row, and returns that row afterwards. Fails the test when the
// reference draws something else or a byte beside the row changes.
std::vector<std::uint8_t> DrawRow(PATBLITTER blit, const std::vector<RunSpec>& runs,
                                  const RowSetup& setup, const std::vector<std::uint8_t>& before);

}  // namespace kelvo::testing
