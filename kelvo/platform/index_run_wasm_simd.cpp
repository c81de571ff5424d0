// The run conversion for WebAssembly SIMD, which has no gather: eight
// table look-ups from two 32-bit loads of indices, stored four pixels at a
// time. Fewer index loads and stores than the portable loop, which is what
// the browser's frame spends its present on.
#include <wasm_simd128.h>

#include <cstring>

#include "kelvo/platform/index_run.h"

namespace kelvo::platform::display {
namespace {

void StoreFour(std::uint8_t* out, std::uint32_t indices, const std::uint32_t* table) {
  wasm_v128_store(out, wasm_u32x4_make(table[indices & 0xFF], table[(indices >> 8) & 0xFF],
                                       table[(indices >> 16) & 0xFF], table[indices >> 24]));
}

}  // namespace

void IndexRunToTrueColourWasmSimd(std::uint8_t* dst, const std::uint8_t* run, int n,
                                  const std::uint32_t* table) {
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    std::uint32_t indices[2];
    std::memcpy(indices, run + k, 8);
    StoreFour(dst + 4 * k, indices[0], table);
    StoreFour(dst + 4 * k + 16, indices[1], table);
  }
  for (; k < n; ++k) std::memcpy(dst + 4 * k, &table[run[k]], 4);
}

}  // namespace kelvo::platform::display
