/*
 * Turns 8-bit indices into 32-bit pixels by table look-up. The first call of IndexRunToTrueColour
 * picks an implementation from what the build includes and, on x86 display builds, what the
 * processor reports; later calls go through the kept pointer.
 */
#include "kelvo/platform/index_run.h"

#include <cstring>

namespace kelvo::platform::display {

// Eight indices at a time, pixels stored in pairs: the look-ups and stores,
// not the arithmetic, bound the speed.
void IndexRunToTrueColourScalar(std::uint8_t* dst, const std::uint8_t* run, int n,
                                const std::uint32_t* table) {
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    std::uint64_t indices;
    std::memcpy(&indices, run + k, 8);
    for (int p = 0; p < 4; ++p, indices >>= 16) {
      // On a little-endian machine the low byte is the earlier index and the low half the earlier
      // pixel. With k = 8 and p = 1, indices 10 and 11 go to byte 4 * 8 + 8 * 1 = 40, where pixel
      // 10 starts.
      const std::uint64_t pair =
          table[indices & 0xFF] | (std::uint64_t{table[(indices >> 8) & 0xFF]} << 32);
      std::memcpy(dst + 4 * k + 8 * p, &pair, 8);
    }
  }
  for (; k < n; ++k) std::memcpy(dst + 4 * k, &table[run[k]], 4);
}

namespace {

using RunFunction = void (*)(std::uint8_t*, const std::uint8_t*, int, const std::uint32_t*);

RunFunction ChooseRunFunction() {
#ifdef KELVO_X86_DISPLAY
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw")) {
    return IndexRunToTrueColourAvx512;
  }
#endif
#ifdef __wasm_simd128__
  return IndexRunToTrueColourWasmSimd;
#else
  return IndexRunToTrueColourScalar;
#endif
}

}  // namespace

void IndexRunToTrueColour(std::uint8_t* dst, const std::uint8_t* run, int n,
                          const std::uint32_t* table) {
  static const RunFunction convert = ChooseRunFunction();
  convert(dst, run, n, table);
}

}  // namespace kelvo::platform::display
