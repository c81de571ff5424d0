#include <immintrin.h>

#include "kelvo/draw/run_kernels.h"

namespace kelvo::draw {

void CopyRunMasked(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  for (; n > 64; n -= 64, to += 64, from += 64) {
    _mm512_storeu_si512(to, _mm512_loadu_si512(from));
  }
  const __mmask64 mask = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(n));
  _mm512_mask_storeu_epi8(to, mask, _mm512_maskz_loadu_epi8(mask, from));
}

}  // namespace kelvo::draw
