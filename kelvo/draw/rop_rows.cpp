/*
 * Draws unclipped rows through a lookup table by giving WalkWholeRows a lambda that applies RopRun
 * to each visible run.
 */
#include "kelvo/draw/rop_rows.h"

#include "kelvo/draw/run_kernels.h"
#include "kelvo/draw/whole_rows.h"

namespace kelvo::draw {

void RopWholeRows(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                  std::ptrdiff_t dstStep, std::int32_t rows, std::int32_t width,
                  const std::uint8_t* table) {
  WalkWholeRows(src, srcStep, dst, dstStep, rows, width,
                [table](std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) {
                  // `to` is read before it is written: source 3 over destination 5 stores
                  // table[773].
                  RopRun(to, from, n, table);
                });
}

}  // namespace kelvo::draw
