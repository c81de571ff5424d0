#include <immintrin.h>

#include "kelvo/pattern/key_runs.h"

namespace kelvo::pattern {

std::size_t KeyRunsAvx512(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t key,
                          std::uint32_t* runs) {
  const __m512i keys = _mm512_set1_epi8(static_cast<char>(key));
  // The masked load reads nothing past the row's last pixel.
  return KeyRuns(pixels, width, key, runs, [keys](const std::uint8_t* p, std::uint32_t n, std::uint8_t) {
    return static_cast<std::uint64_t>(
        _mm512_cmpeq_epi8_mask(_mm512_maskz_loadu_epi8(_bzhi_u64(~std::uint64_t{0}, n), p), keys));
  });
}

}  // namespace kelvo::pattern
