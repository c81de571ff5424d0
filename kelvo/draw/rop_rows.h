// The 1:1 ROP blitter's whole rows (nothing clipped at either side): rows
// `srcStep` and `dstStep` apart, each its runs walked from its first word
// until they reach `width`, every pixel written as
// table[source * 256 + destination]. The lookups are inline in the walk: a
// call per run costs as much as a short run's lookups.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo::draw {

void RopWholeRows(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                  std::ptrdiff_t dstStep, std::int32_t rows, std::int32_t width,
                  const std::uint8_t* table);

}  // namespace kelvo::draw
