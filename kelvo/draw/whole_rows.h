// The walk of whole rows (nothing clipped at either side) shared by the 1:1
// blitters' own row loops: rows `srcStep` and `dstStep` apart, each its runs
// walked from its first word until they reach `width`. `run(to, from, n)`
// is called for each run's visible pixels and is inlined into the walk: a
// call per run costs as much as a short run's pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelvo::draw {

// The runs of one row.
template <class Run>
[[gnu::always_inline]] inline void WalkRowRuns(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t columns,
                                               Run run) {
  std::size_t offset = 0;
  for (std::uint32_t at = 0;;) {
    std::uint32_t word;
    std::memcpy(&word, src + offset, 4);
    at += word & 0xFFFF;
    if (at >= columns) break;
    const std::uint32_t copy = word >> 16;
    run(dst + at, src + offset + 4, std::min(copy, columns - at));
    at += copy;
    if (at >= columns) break;
    offset = (offset + 4 + copy + 3) & ~std::size_t{3};
  }
}

template <class Run>
[[gnu::always_inline]] inline void WalkWholeRows(const std::uint8_t* src, std::ptrdiff_t srcStep,
                                                 std::uint8_t* dst, std::ptrdiff_t dstStep,
                                                 std::int32_t rows, std::int32_t width, Run run) {
  const auto columns = static_cast<std::uint32_t>(width);
  for (; rows > 0; --rows, src += srcStep, dst += dstStep) WalkRowRuns(src, dst, columns, run);
}

}  // namespace kelvo::draw
